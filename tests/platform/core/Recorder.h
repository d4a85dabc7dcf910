/*
 * Turns the calls a component receives into lines of text. Life-cycle hooks and most operations go
 * through Note, which puts the component's label in front and appends the line to one list shared
 * by the whole process, so a test can read back what ran and in which order. RegisterRecorder
 * makes the type, its fields and its operations known by name, and has to run before anything
 * looks them up that way.
 */
#pragma once
// A component that records its life-cycle calls into a shared journal, for order tests.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace nw::test {

// An enumeration that operations take by name.
enum class Mood { Calm = 0, Angry = 1 };

// The static local of an inline function is one object across all test sources. Nothing here
// empties it, so a test that counts entries clears it first.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    std::string label = "r";
    int count = 0;
    float speed = 1;
    Ref<Entity> target;
    Ref<Recorder> buddy;
    std::vector<Ref<Entity>> items;
    GameEvent OnPing;
    IntEvent OnNumber;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { Note("Ping"); }
    void Add(int n) {
        count += n;
        Note("Add " + std::to_string(n));
    }
    // Writes no line itself; later lines carry the new label.
    void SetLabel(std::string s) { label = s; }
    // Operations of several arguments, and overloads told apart by their arguments.
    void Move(int steps, bool fast) {
        Note("Move " + std::to_string(steps) + (fast ? " fast" : " slow"));
    }
    // A null next is written as "-", and std::to_string gives the height six decimals: ("door",
    // 1.5, null) notes "Place door 1.500000 -".
    void Place(const std::string& where, float height, Recorder* next) {
        Note("Place " + where + " " + std::to_string(height) + " " + (next ? next->label : "-"));
    }
    void Feel(Mood mood, int strength) {
        Note(std::string("Feel ") + (mood == Mood::Angry ? "Angry " : "Calm ") +
             std::to_string(strength));
    }
    void Say(const std::string& what) { Note("Say " + what); }
    void Say(const std::string& what, int times) {
        Note("Say " + what + " x" + std::to_string(times));
    }
    void Say(const std::string& what, const std::string& to) { Note("Say " + what + " to " + to); }
    // With the default label, Add(3) ends up as "r.Add 3".
    void Note(const std::string& what) {
        if (quiet) return;
        Journal().push_back(label + "." + what);
    }
    // Silences the journal only: Add still changes count.
    bool quiet = false;
};

// Every fixture may call this; the flag keeps the registration to one per process.
inline void RegisterRecorder() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEnum<Mood>("Mood", {{"Calm", 0}, {"Angry", 1}});
    // Say goes in three times under one name. Its bare address would be ambiguous, so each cast
    // picks one overload.
    RegisterType<Recorder, Component>("Recorder")
        .Field("label", &Recorder::label)
        .Field("count", &Recorder::count)
        .Field("speed", &Recorder::speed)
        .Field("target", &Recorder::target)
        .Field("buddy", &Recorder::buddy)
        .Field("items", &Recorder::items)
        .Field("OnPing", &Recorder::OnPing)
        .Field("OnNumber", &Recorder::OnNumber)
        .Op("Ping", &Recorder::Ping)
        .Op("Add", &Recorder::Add)
        .Op("SetLabel", &Recorder::SetLabel)
        .Op("Move", &Recorder::Move)
        .Op("Place", &Recorder::Place)
        .Op("Feel", &Recorder::Feel)
        .Op("Say", static_cast<void (Recorder::*)(const std::string&)>(&Recorder::Say))
        .Op("Say", static_cast<void (Recorder::*)(const std::string&, int)>(&Recorder::Say))
        .Op("Say", static_cast<void (Recorder::*)(const std::string&, const std::string&)>(
                       &Recorder::Say));
}

}  // namespace nw::test
