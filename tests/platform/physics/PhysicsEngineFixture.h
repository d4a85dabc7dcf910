#pragma once
// An engine with the physics subsystem installed (over the shipped physics settings), plus
// small test components that record trigger call-backs and move entities in physics steps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSubsystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestEngine.h"

namespace nw::test {

inline std::vector<std::string>& TriggerJournal() {
    static std::vector<std::string> journal;
    return journal;
}

// Records "label.Enter(OtherEntity)" and friends; may destroy its own entity or disable the
// other collider on entering, as a game script would.
class TriggerProbe : public Component {
public:
    std::string label = "probe";
    bool destroySelfOnEnter = false;
    bool disableOtherOnEnter = false;
    // Destroys the other collider's entity at once, as a loader or a level reset would.
    bool destroyOtherNowOnEnter = false;
    // Layer and attached body of the last collider that entered.
    int lastLayer = -1;
    std::string lastBody;

    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        lastLayer = other.GetEntity().GetLayer();
        Rigidbody* body = other.GetAttachedRigidbody();
        lastBody = body ? body->GetEntity().GetName() : "";
        if (disableOtherOnEnter) other.SetEnabled(false);
        if (destroySelfOnEnter) Destroy(&GetEntity());
        if (destroyOtherNowOnEnter) DestroyImmediate(&other.GetEntity());
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* what, Collider& other) {
        TriggerJournal().push_back(label + "." + what + "(" + other.GetEntity().GetName() + ")");
    }
};

// Moves its entity's transform by velocity in every physics step.
class Slider : public Component {
public:
    Vector3 velocity{0.0f};
    void FixedUpdate() override {
        Transform& t = GetTransform();
        t.SetPosition(t.GetPosition() + velocity * 0.02f);
    }
};

inline void RegisterPhysicsTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPhysicsTypes();
    RegisterType<TriggerProbe, Component>("TriggerProbe")
        .Field("label", &TriggerProbe::label)
        .Field("destroySelfOnEnter", &TriggerProbe::destroySelfOnEnter)
        .Field("disableOtherOnEnter", &TriggerProbe::disableOtherOnEnter);
    RegisterType<Slider, Component>("Slider").Field("velocity", &Slider::velocity);
}

// The physics settings shipped with the game, as text.
inline std::string ShippedPhysicsSettings() {
    const auto file = std::filesystem::path(__FILE__).parent_path() /
                      "../../../assets/resources/ProjectSettings/PhysicsSettings.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PhysicsEngineTest : public ::testing::Test {
protected:
    PhysicsEngineTest() {
        RegisterPhysicsTestTypes();
        TriggerJournal().clear();
        engine.GetAssets().Write("resources/ProjectSettings/PhysicsSettings.json",
                                 ShippedPhysicsSettings());
        physics = &InstallPhysics(engine.Get());
    }

    // A root entity at position on layer.
    static Entity& Make(const std::string& name, const Vector3& position, int layer = 0,
                        Entity* parent = nullptr) {
        Entity& e = Entity::Create(name, parent);
        e.GetTransform().SetPosition(position);
        e.SetLayer(layer);
        return e;
    }

    TestEngine engine;
    PhysicsSubsystem* physics = nullptr;
};

}  // namespace nw::test
