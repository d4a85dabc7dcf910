#pragma once
// An engine with the input and UI subsystems, a pointer pushed by the test, a 1080 x 1920
// screen and helpers that build canvases and rects.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/PointerSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISubsystem.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/TestEngine.h"

namespace nw::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(0, 0, 1080, 1920);
        RegisterUiTypes();
        input = &engine.Get().AddSubsystem(std::make_unique<InputSubsystem>());
        pointer =
            static_cast<PointerSource*>(input->SetProvider(std::make_unique<PointerSource>()));
        ui = &engine.Get().AddSubsystem(std::make_unique<UISubsystem>());
    }
    ~UiFixture() override { Screen::SetSize(1080, 1920); }

    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        Entity& e = Entity::Create(name);
        auto* c = e.AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return *c;
    }
    // A rect with point anchors at the parent's centre, placed by its anchored position.
    UIRect& MakeRect(const std::string& name, Entity& parent, Vector2 size, Vector2 position) {
        Entity& e = Entity::Create(name, &parent);
        auto* r = e.AddComponent<UIRect>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return *r;
    }
    Image& MakeImage(const std::string& name, Entity& parent, Vector2 size, Vector2 position) {
        return *MakeRect(name, parent, size, position).GetEntity().AddComponent<Image>();
    }
    // One frame with a press, held frames or a release pushed first.
    void Press(Vector2 p) {
        pointer->PushDown(p);
        engine.RunFrames(1);
    }
    void MoveTo(Vector2 p) {
        pointer->PushMove(p);
        engine.RunFrames(1);
    }
    void Release(Vector2 p) {
        pointer->PushUp(p);
        engine.RunFrames(1);
    }

    TestEngine engine;
    InputSubsystem* input = nullptr;
    PointerSource* pointer = nullptr;
    UISubsystem* ui = nullptr;
};

}  // namespace nw::test
