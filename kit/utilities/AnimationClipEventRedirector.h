#pragma once
// Relays the calls of animation clip events ("Event1" .. "Event10") to ten level-data events,
// so that a clip can trigger behaviour anywhere in the scene.

#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"

namespace nw {

class AnimationClipEventRedirector : public Component {
public:
    GameEvent OnEvent1;
    GameEvent OnEvent2;
    GameEvent OnEvent3;
    GameEvent OnEvent4;
    GameEvent OnEvent5;
    GameEvent OnEvent6;
    GameEvent OnEvent7;
    GameEvent OnEvent8;
    GameEvent OnEvent9;
    GameEvent OnEvent10;

    // Fills the name table "Event1" -> OnEvent1 .. "Event10" -> OnEvent10.
    AnimationClipEventRedirector();

    // Each invokes the event of its number (nothing happens when it has no listeners).
    void Event1();
    void Event2();
    void Event3();
    void Event4();
    void Event5();
    void Event6();
    void Event7();
    void Event8();
    void Event9();
    void Event10();

    // The event registered under eventName (exact, case-sensitive), or nullptr. The pointer
    // lives as long as this component.
    GameEvent* GetEvent(const std::string& eventName);

private:
    std::unordered_map<std::string, GameEvent*> eventsDic;
};

}  // namespace nw
