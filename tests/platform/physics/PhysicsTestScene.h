/*
 * Builds collider descriptions and expected trigger events in one line each, and gives tests a
 * fixture with a fresh world. Descriptions are plain values that tests wrap, adjust and then hand
 * to a world. The fixture also collects error lines from the log while it lives, so tests can
 * check refused input.
 */
#pragma once
// Small scene-building helpers shared by the physics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace nw::test {

// Seconds per step, so 50 steps make one second.
constexpr float Dt = 0.02f;

// The size is in full edge lengths. With the empty default handle the collider is static and the
// position is in world space; with a body it is relative to that body.
inline ColliderDesc Box(std::uint64_t id, const Vector3& position, const Vector3& size,
                        BodyHandle body = {}) {
    ColliderDesc d;
    d.shape = ColliderDesc::Shape::Box;
    d.size = size;
    d.userId = id;
    d.body = body;
    d.pose.position = position;
    return d;
}

inline ColliderDesc Sphere(std::uint64_t id, const Vector3& position, float radius,
                           BodyHandle body = {}) {
    ColliderDesc d;
    d.shape = ColliderDesc::Shape::Sphere;
    d.radius = radius;
    d.userId = id;
    d.body = body;
    d.pose.position = position;
    return d;
}

// Works on its own copy and returns it, so wrappers nest, as in OnLayer(Trigger(Box(...)), 4).
inline ColliderDesc Trigger(ColliderDesc d) {
    d.isTrigger = true;
    return d;
}

inline ColliderDesc OnLayer(ColliderDesc d, int layer) {
    d.layer = layer;
    return d;
}

inline TriggerEvent Enter(std::uint64_t t, std::uint64_t o) {
    return {TriggerEvent::Kind::Enter, t, o};
}
inline TriggerEvent Stay(std::uint64_t t, std::uint64_t o) {
    return {TriggerEvent::Kind::Stay, t, o};
}
inline TriggerEvent Exit(std::uint64_t t, std::uint64_t o) {
    return {TriggerEvent::Kind::Exit, t, o};
}

// A world, a kinematic-sphere builder, a stepping helper and a catcher of error lines.
class PhysicsScene : public ::testing::Test {
protected:
    // The sink captures this and writes into errors, so it must be removed before the fixture's
    // members go.
    PhysicsScene() {
        Log::SetConsoleEnabled(false);
        sink = Log::AddSink([this](LogChannel channel, const std::string& line) {
            if (channel == LogChannel::Error) errors.push_back(line);
        });
    }
    // A destructor's body runs before members are destroyed, so errors still exists until the sink
    // is gone.
    ~PhysicsScene() override { Log::RemoveSink(sink); }

    // The body starts without colliders; callers attach them with the returned handle.
    BodyHandle Body(const Vector3& position, bool kinematic = false, bool gravity = true) {
        BodyDesc d;
        d.pose.position = position;
        d.isKinematic = kinematic;
        d.useGravity = gravity;
        return world.AddBody(d);
    }

    // A kinematic body carrying one solid sphere collider with the given id.
    BodyHandle KinematicSphere(std::uint64_t id, const Vector3& position, float radius) {
        BodyHandle body = Body(position, true);
        world.AddCollider(Sphere(id, {0, 0, 0}, radius, body));
        return body;
    }

    // Returns a copy of the events after exactly one step, so the caller can keep it across later
    // steps.
    std::vector<TriggerEvent> StepEvents() {
        world.Step(Dt);
        return world.GetTriggerEvents();
    }

    PhysicsWorld world;
    std::vector<std::string> errors;

private:
    std::uint64_t sink = 0;
};

// Gives text such as Enter(100,1), with the trigger's id first.
inline std::string ToString(const TriggerEvent& e) {
    const char* kind = e.kind == TriggerEvent::Kind::Enter  ? "Enter"
                       : e.kind == TriggerEvent::Kind::Stay ? "Stay"
                                                            : "Exit";
    return std::string(kind) + "(" + std::to_string(e.triggerId) + "," + std::to_string(e.otherId) +
           ")";
}

}  // namespace nw::test

namespace nw {
// Lets GoogleTest print events readably in failure messages.
inline void PrintTo(const TriggerEvent& e, std::ostream* os) {
    *os << test::ToString(e);
}
}  // namespace nw
