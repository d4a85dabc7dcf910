#pragma once
// Fixture of the tween and motion tests: a fresh engine (60 frames a second, seeded), a
// fresh tween player, a 1080 x 1920 screen and helpers that build entities, a canvas and
// rects, and that record values frame by frame.

#include <string>

#include <gtest/gtest.h>

#include "kit/motion/KitMotionTypes.h"
#include "kit/motion/ZTweener.h"
#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "tests/support/TestEngine.h"

namespace nw::test {

class MotionFixture : public ::testing::Test {
protected:
    MotionFixture() {
        Screen::SetSize(1080, 1920);
        RegisterKitMotionTypes();
        ZTweener::ResetForTesting();
        engine.RunFrames(1);  // start from inside a running game clock
    }
    ~MotionFixture() override { ZTweener::ResetForTesting(); }

    Transform& MakeTransform(const std::string& name) {
        return Entity::Create(name).GetTransform();
    }
    Canvas& MakeCanvas() { return *Entity::Create("Canvas").AddComponent<Canvas>(); }
    // A rect with point anchors at the parent's centre.
    UIRect& MakeRect(const std::string& name, Entity& parent, Vector2 size, Vector2 position,
                     Vector2 pivot = Vector2(0.5f)) {
        auto* r = Entity::Create(name, &parent).AddComponent<UIRect>();
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return *r;
    }

    TestEngine engine;
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace nw::test
