#pragma once
// Fixture of the tutorial tests: an engine with the UI subsystem over a 1080 x 1920 screen, an
// in-memory preference store and a tutorial UI: a pixel-sized root canvas "UI" holding a button
// "UI/Target", the dimming "UI/Dim" (full screen, its own canvas), the hand "UI/Hand" (its own
// canvas), a Highlighter on "UI" over them and a GuideBox "UI/Guide" whose box "UI/Guide/Box"
// moves between two positions, "UI/Top" and "UI/Bottom".
// Tests add their own entities after the UI with extraEntities.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kit/casual/GuideBox.h"
#include "kit/casual/Highlighter.h"
#include "kit/casual/KitCasualTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UISubsystem.h"
#include "tests/support/TestEngine.h"

namespace nw::test {

class TutorialFixture : public ::testing::Test {
protected:
    TutorialFixture() : prefs(PrefsStore::Open(":memory:")) {
        Screen::SetSize(1080, 1920);
        RegisterKitCasualTypes();
        Highlighter::ResetForTesting();
        GuideBox::ResetForTesting();
        Prefs::SetCurrent(prefs.get());
        ui = &engine.Get().AddSubsystem(std::make_unique<UISubsystem>());
    }
    ~TutorialFixture() override {
        Highlighter::ResetForTesting();
        GuideBox::ResetForTesting();
        Prefs::SetCurrent(nullptr);
    }

    // Loads the tutorial UI followed by extraEntities (JSON array members, with a leading comma).
    void LoadUi(const std::string& extraEntities = "") {
        engine.LoadScene(R"({"entities": [
          {"name": "UI", "components": [
             {"type": "Canvas", "scaleMode": "ConstantPixelSize"}, {"type": "UIRect"},
             {"type": "Highlighter", "highlightLayerOrder": 20,
              "bgUIE": {"ref": "UI/Dim"}, "bgCanvas": {"ref": "UI/Dim"},
              "pointingHandUIE": {"ref": "UI/Hand"}, "pointingCanvas": {"ref": "UI/Hand"}}],
           "children": [
             {"name": "Target", "components": [
                {"type": "UIRect", "sizeDelta": [200, 100], "anchoredPosition": [-300, 500]},
                {"type": "Image"}, {"type": "Button"}]},
             {"name": "Dim", "components": [
                {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Canvas"}, {"type": "Image", "color": [0, 0, 0, 0.7]},
                {"type": "UIElement", "hideDelay": 0.1, "hideDuration": 0.25,
                 "startVisible": false}]},
             {"name": "Hand", "components": [
                {"type": "UIRect", "sizeDelta": [80, 80]}, {"type": "Canvas"},
                {"type": "Image", "raycastTarget": false},
                {"type": "UIElement", "startVisible": false}]},
             {"name": "Guide", "components": [
                {"type": "UIRect"},
                {"type": "GuideBox", "boxUIE": {"ref": "UI/Guide/Box"},
                 "guideTXT": {"ref": "UI/Guide/Box/Text"},
                 "positions": [{"ref": "UI/Top"}, {"ref": "UI/Bottom"}]}],
              "children": [
                {"name": "Box", "components": [
                   {"type": "UIRect", "sizeDelta": [800, 120]},
                   {"type": "UIElement", "startVisible": false}],
                 "children": [
                   {"name": "Text", "components": [{"type": "UIRect"}, {"type": "Text"}]}]}]},
             {"name": "Top", "components": [
                {"type": "UIRect", "anchoredPosition": [0, 700]}]},
             {"name": "Bottom", "components": [
                {"type": "UIRect", "anchoredPosition": [0, -700]}]}]})" +
                         extraEntities + "]}");
    }

    Entity& Find(const std::string& path) {
        Entity* e = engine.Get().GetActiveScene().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    Vector2 CentreOf(const std::string& path) { return Get<UIRect>(path).GetScreenCenter(); }

    std::unique_ptr<PrefsStore> prefs;
    TestEngine engine;
    UISubsystem* ui = nullptr;
};

}  // namespace nw::test
