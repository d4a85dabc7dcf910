/*
 * Drives a 3D pointer hover system with simulated pointer moves and checks which enter and exit
 * calls reach the objects under the pointer, and in what order. A test places boxes, adds the
 * system, then points at world positions; each move is turned into a screen point, pushed to the
 * input source and followed by one frame. Probes on the boxes append to one shared log, so the
 * order of calls across different objects can be compared as a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/camera_ui/IZPointerEnter.h"
#include "kit/camera_ui/IZPointerExit.h"
#include "kit/camera_ui/KitCameraUiTypes.h"
#include "kit/camera_ui/ZPointerEventSystem3D.h"
#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/PointerSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Notes the pointer's enter and exit.
class HoverProbe : public Component, public IZPointerEnter, public IZPointerExit {
public:
    void OnZPointerEnter() override { log->push_back(GetEntity().GetName() + " enter"); }
    void OnZPointerExit() override { log->push_back(GetEntity().GetName() + " exit"); }
    // Must be set before the first frame that can hover this entity, because both handlers
    // dereference it unchecked.
    std::vector<std::string>* log = nullptr;
};

// A main camera at the origin looking along +Z; unit boxes are placed in front of it.
class ZPointerEventSystem3DTest : public ::testing::Test {
protected:
    ZPointerEventSystem3DTest() {
        RegisterKitCameraUiTypes();
        RegisterPhysicsTypes();
        Screen::SetSize(1080, 1920);
        InstallPhysics(engine.Get());
        auto& input = engine.Get().AddSubsystem(std::make_unique<InputSubsystem>());
        // The input subsystem takes the source as a unique_ptr, so the fixture keeps only a raw
        // pointer for pushing moves.
        pointer = static_cast<PointerSource*>(input.SetProvider(std::make_unique<PointerSource>()));
        Entity& cam = Entity::Create("Cam");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
    }
    void Box(const std::string& name, const Vector3& position, bool probe = true) {
        Entity& e = Entity::Create(name);
        e.GetTransform().SetPosition(position);
        e.AddComponent<BoxCollider>();
        if (probe) e.AddComponent<HoverProbe>()->log = &log;
    }
    ZPointerEventSystem3D& System(bool multiple, int max = 2) {
        auto* s = Entity::Create("Pointer3D").AddComponent<ZPointerEventSystem3D>();
        s->detectMultipleObjects = multiple;
        s->maxMultipleObjects = max;
        return *s;
    }
    // Moves the pointer to a screen point over the world point p and runs a frame.
    void PointAt(const Vector3& p) {
        // Depth is dropped, so only the direction from the camera counts: (0, 0, 10) gives the
        // same pixel as (0, 0, 5).
        const Vector3 screen = Camera::GetMain()->WorldToScreenPoint(p);
        pointer->PushMove(Vector2(screen.x, screen.y));
        engine.RunFrames(1);
    }

    TestEngine engine;
    PointerSource* pointer = nullptr;
    std::vector<std::string> log;
};

TEST_F(ZPointerEventSystem3DTest, SingleModeExitsTheOldObjectBeforeEnteringTheNew) {
    Box("A", Vector3(-2, 0, 10));
    Box("B", Vector3(2, 0, 10));
    Box("Plain", Vector3(0, 3, 10), false);  // tracked, told nothing
    System(false);
    PointAt(Vector3(-2, 0, 10));
    PointAt(Vector3(-2, 0.2f, 10));  // still on A: nothing new
    PointAt(Vector3(2, 0, 10));
    PointAt(Vector3(0, 3, 10));
    PointAt(Vector3(0, -5, 10));  // nothing there
    PointAt(Vector3(2, 0, 10));
    // Moving from B to Plain logs only B's exit, and leaving Plain logs nothing. B then enters
    // again because its earlier hover has ended.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A exit", "B enter", "B exit", "B enter"}));
}

TEST_F(ZPointerEventSystem3DTest, MultipleModeHoversUpToTheCapAlongTheRay) {
    Box("Near", Vector3(0, 0, 5));
    Box("Mid", Vector3(0, 0, 10));
    Box("Far", Vector3(0, 0, 15));
    Box("Aside", Vector3(3, 0, 10));
    ZPointerEventSystem3D& s = System(true, 2);
    PointAt(Vector3(0, 0, 10));
    // The ray passes through Near, Mid and Far, but the cap of 2 leaves out Far.
    EXPECT_EQ(log, (std::vector<std::string>{"Near enter", "Mid enter"}));
    EXPECT_EQ(s.curHoveredObjects.size(), 2u);
    log.clear();
    // At depth 5 this ray is at x = 1.5 and at depth 15 at x = 4.5, so it misses the boxes centred
    // on x = 0.
    PointAt(Vector3(3, 0, 10));  // only Aside: both leave in the order they entered
    // Unlike single mode, the new object enters before the old ones exit.
    EXPECT_EQ(log, (std::vector<std::string>{"Aside enter", "Near exit", "Mid exit"}));
    log.clear();
    PointAt(Vector3(0, -5, 10));  // nothing hit
    EXPECT_EQ(log, (std::vector<std::string>{"Aside exit"}));
    EXPECT_TRUE(s.curHoveredObjects.empty());
    // Disabled, it freezes: no exit for what it hovers.
    log.clear();
    PointAt(Vector3(0, 0, 10));
    s.SetEnabled(false);
    PointAt(Vector3(0, -5, 10));
    // The log was not cleared after the hover, so an exit sent while disabled would show up here
    // as an extra entry.
    EXPECT_EQ(log, (std::vector<std::string>{"Near enter", "Mid enter"}));
}

}  // namespace
}  // namespace nw::test
