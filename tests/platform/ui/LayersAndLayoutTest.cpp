#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRaycaster.h"
#include "platform/ui/UISoundManager.h"
#include "tests/platform/ui/UiFixture.h"

namespace nw::test {
namespace {

// A panel canvas (order 0) with a button-sized image off centre, and a dimming canvas
// (order 10) covering the whole screen above it.
class NestedCanvasTest : public UiFixture {
protected:
    NestedCanvasTest() {
        panel = &MakeCanvas("Panel", 0);
        Image& frame = MakeImage("Frame", panel->GetEntity(), Vector2(600, 600), Vector2(0, 300));
        lifted = &MakeImage("Lifted", frame.GetEntity(), Vector2(200, 100), Vector2(100, -50));
        dim = &MakeCanvas("Dim", 10);
        dimImage = &MakeImage("Dimming", dim->GetEntity(), Vector2(1080, 1920), Vector2(0));
        engine.RunFrames(1);
        liftedRect = lifted->GetRect()->GetScreenRect();
    }
    Vector2 LiftedCentre() const {
        return Vector2(liftedRect.x + liftedRect.width / 2, liftedRect.y + liftedRect.height / 2);
    }
    Canvas* Lift(int order) {
        auto* c = lifted->GetEntity().AddComponent<Canvas>();
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
        return c;
    }

    Canvas* panel = nullptr;
    Canvas* dim = nullptr;
    Image* lifted = nullptr;
    Image* dimImage = nullptr;
    Rect2D liftedRect;
};

TEST_F(NestedCanvasTest, ALiftedEntityKeepsItsLayoutAndIsHitAtItsOwnOrder) {
    ASSERT_EQ(ui->Raycast(LiftedCentre()), dimImage);
    Canvas* own = Lift(11);
    engine.RunFrames(2);
    // Still where its layout put it: a nested canvas is not moved to the screen centre.
    const Rect2D now = lifted->GetRect()->GetScreenRect();
    EXPECT_FLOAT_EQ(now.x, liftedRect.x);
    EXPECT_FLOAT_EQ(now.y, liftedRect.y);
    EXPECT_FLOAT_EQ(now.width, 200);
    EXPECT_EQ(Canvas::GetSortedLayers(), (std::vector<Canvas*>{panel, dim, own}));
    // Drawn above the dimming but not yet touchable: hits need a raycaster.
    EXPECT_EQ(ui->Raycast(LiftedCentre()), dimImage);
    lifted->GetEntity().AddComponent<UIRaycaster>();
    EXPECT_EQ(ui->Raycast(LiftedCentre()), lifted);
    // Its parent stays below the dimming.
    EXPECT_EQ(ui->Raycast(Vector2(540, 1260 + 250)), dimImage);

    // An order below the dimming's puts it back under it.
    own->SetSortingOrder(5);
    EXPECT_EQ(ui->Raycast(LiftedCentre()), dimImage);
    own->SetSortingOrder(11);
    // A hidden element above it still keeps the pointer off.
    auto* element = panel->GetEntity().AddComponent<UIElement>();
    element->Hide(true);
    EXPECT_EQ(ui->Raycast(LiftedCentre()), dimImage);
    element->Show(true);
    EXPECT_EQ(ui->Raycast(LiftedCentre()), lifted);

    // Removing the canvas and the raycaster returns it to its parent's layer.
    DestroyImmediate(lifted->GetEntity().GetComponent<UIRaycaster>());
    DestroyImmediate(own);
    engine.RunFrames(1);
    EXPECT_EQ(ui->Raycast(LiftedCentre()), dimImage);
    EXPECT_EQ(Canvas::GetSortedLayers(), (std::vector<Canvas*>{panel, dim}));
}

TEST_F(NestedCanvasTest, ANestedCanvasWithoutOverrideStaysInItsParentsLayer) {
    Lift(50)->SetOverrideSorting(false);
    lifted->GetEntity().AddComponent<UIRaycaster>();
    engine.RunFrames(1);
    EXPECT_EQ(Canvas::GetSortedLayers(), (std::vector<Canvas*>{panel, dim}));
    EXPECT_EQ(ui->Raycast(LiftedCentre()), dimImage);
    dim->GetEntity().SetActive(false);
    EXPECT_EQ(ui->Raycast(LiftedCentre()), lifted);
}

class LayoutElementTest : public UiFixture {};

TEST_F(LayoutElementTest, LayoutGroupsSizeChildrenByTheirLayoutElements) {
    struct Case {
        const char* name;
        float minW, minH, prefW, prefH;
        Vector2 size;
    };
    // The child's own size is 100 x 50.
    const Case cases[] = {
        {"nothing set keeps the own size", -1, -1, -1, -1, {100, 50}},
        {"preferred sizes win", -1, -1, 140, 70, {140, 70}},
        {"a minimum alone sets the size, up or down", 30, 80, -1, -1, {30, 80}},
        {"a minimum is never undercut", 160, 10, 120, 40, {160, 40}},
        {"mixed, as a chain cell uses it", -1, 66, 120, -1, {120, 66}},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    UIRect& row = MakeRect("Row", canvas.GetEntity(), Vector2(1000, 200), Vector2(0));
    auto* group = row.GetEntity().AddComponent<LayoutGroup>();
    group->direction = LayoutDirection::Horizontal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIRect& cell = MakeRect("Cell", row.GetEntity(), Vector2(100, 50), Vector2(0));
        UIRect& next = MakeRect("Next", row.GetEntity(), Vector2(10, 10), Vector2(0));
        auto* le = cell.GetEntity().AddComponent<LayoutElement>();
        le->minWidth = c.minW;
        le->minHeight = c.minH;
        le->preferredWidth = c.prefW;
        le->preferredHeight = c.prefH;
        engine.RunFrames(1);
        EXPECT_FLOAT_EQ(cell.GetSize().x, c.size.x);
        EXPECT_FLOAT_EQ(cell.GetSize().y, c.size.y);
        // The next child is placed after the resized one.
        EXPECT_NEAR(next.GetScreenRect().x - cell.GetScreenRect().x, c.size.x, 1e-3);
        DestroyImmediate(&cell.GetEntity());
        DestroyImmediate(&next.GetEntity());
    }
}

TEST_F(LayoutElementTest, UiSoundsAreRequestedAndPlayedOnceAtTheirVolume) {
    auto& audio = engine.Get().AddSubsystem(std::make_unique<AudioSubsystem>());
    std::vector<std::int16_t> samples(4410, 1000);  // 0.1 s
    AudioClip clip(std::make_shared<AudioClipData>(
                       *AudioClipData::FromSamples(std::move(samples), 1, 44100, "tick")),
                   "tick");
    std::vector<std::pair<AudioClip*, float>> asked;
    ListenerToken token = UISoundManager::GetSoundRequested().AddListener(
        [&](AudioClip* c, float v) { asked.emplace_back(c, v); });
    UISoundManager::PlaySound(&clip, 0.4f);
    UISoundManager::PlaySound(nullptr, 1);
    UISoundManager::GetSoundRequested().RemoveListener(token);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, &clip);
    EXPECT_FLOAT_EQ(asked[0].second, 0.4f);
    EXPECT_EQ(audio.GetFlatVoiceCount(), 1);
    EXPECT_EQ(audio.GetDevice().GetVoiceCount(), 1);
    // The voice is freed once the clip has played out.
    engine.RunSeconds(0.3f);
    EXPECT_EQ(audio.GetFlatVoiceCount(), 0);
    EXPECT_EQ(audio.GetDevice().GetVoiceCount(), 0);
}

}  // namespace
}  // namespace nw::test
