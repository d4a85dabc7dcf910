#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gfx/FrameRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"
#include "platform/window/GameWindow.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Rgba {
    int r, g, b, a;
};

// A camera 5 units in front of the origin looking at it, a white sun shining the same way, a
// red cube at the origin, and a pixel-exact canvas with a white image in the lower-left
// corner and a green label in the upper-right corner.
const char* const kScene = R"({"entities": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -5],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional"}]},
  {"name": "Cube", "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                  {"type": "MeshRenderer", "materials": [{"asset": "materials/Red"}]}]},
  {"name": "UI", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize", "scaleFactor": 1}],
   "children": [
     {"name": "Panel", "components": [
       {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [30, 20], "anchoredPosition": [8, 8]},
       {"type": "Image", "color": [1, 1, 1, 1]}]},
     {"name": "Label", "components": [
       {"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "sizeDelta": [60, 30], "anchoredPosition": [-4, -4]},
       {"type": "Text", "text": "Hi", "fontSize": 24, "color": [0, 1, 0, 1]}]}
   ]}
]})";

class FrameRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        window_ = GameWindow::Open(options, skipReason_);
        if (!window_) return;
        renderer_ = std::make_unique<FrameRenderer>();
        ASSERT_TRUE(renderer_->Initialize(&GameWindow::GetGlFunction, initError_)) << initError_;
    }
    static void TearDownTestSuite() {
        renderer_.reset();  // its GL objects go while the context still exists
        window_.reset();
    }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << skipReason_;
        ASSERT_TRUE(initError_.empty()) << initError_;
        RegisterRenderTypes();
        RegisterUiTypes();
        Screen::SetSize(kWidth, kHeight);
        Screen::SetSafeArea(0, 0, kWidth, kHeight);
        WriteMaterial("Red", R"({"colors": {"_BaseColor": [1, 0, 0, 1]}})");
        WriteMaterial("White", R"({"colors": {"_BaseColor": [1, 1, 1, 1]}})");
        WriteMaterial("GlassBlue",
                      R"({"shader": "Unlit", "colors": {"_BaseColor": [0, 0, 1, 0.5]}})");
        WriteMaterial("FlatWhite", R"({"shader": "Unlit", "colors": {"_BaseColor": "#ffffff"}})");
        WriteMaterial("SoftWhite", R"({"shader": "Unlit", "colors": {"_BaseColor": "#ffffff"},
                                       "floats": {"_SoftEdge": 0.3}})");
    }

    void WriteMaterial(const std::string& name, const std::string& body) {
        // body is a JSON object; the type goes in front of its fields.
        engine.GetAssets().Write("resources/materials/" + name + ".json",
                                 "{\"type\": \"Material\", " + body.substr(1));
    }

    Material* LoadMaterial(const std::string& name) {
        auto* m = dynamic_cast<Material*>(engine.Get().GetResources().Load("materials/" + name));
        EXPECT_NE(m, nullptr) << name;
        return m;
    }
    // Draws a frame and reads it back.
    void Draw() {
        renderer_->Render(kWidth, kHeight);
        pixels_ = renderer_->ReadPixels(kWidth, kHeight);
        ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    }
    // The pixel at x, y counted from the lower-left corner, as the UI counts.
    Rgba At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    Rgba Centre() const { return At(kWidth / 2, kHeight / 2); }
    // Pixels in the whole frame for which pick is true.
    template <class Pick>
    int Count(Pick pick) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) n += pick(At(x, y)) ? 1 : 0;
        }
        return n;
    }
    struct Box {
        int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
    };
    // Draws a frame and returns the bounds of the pixels for which pick is true.
    template <class Pick>
    Box DrawAndBound(Pick pick) {
        Draw();
        Box box;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!pick(At(x, y))) continue;
                box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
                       std::max(box.maxY, y)};
            }
        }
        return box;
    }
    Entity& Find(const std::string& path) {
        Entity* e = engine.Get().GetActiveScene().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }

    TestEngine engine;
    std::vector<std::uint8_t> pixels_;

    static inline std::unique_ptr<GameWindow> window_;
    static inline std::unique_ptr<FrameRenderer> renderer_;
    static inline std::string skipReason_;
    static inline std::string initError_;
};

TEST_F(FrameRendererTest, DrawsTheWorldThenTheCanvasOverTheClearColour) {
    engine.LoadScene(kScene);
    Draw();

    const Rgba centre = Centre();
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);

    // The image fills its rect exactly; the frame's rows come back top row first.
    for (auto [x, y] : {std::pair{9, 9}, {37, 27}, {20, 15}}) {
        const Rgba p = At(x, y);
        EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << x << "," << y;
    }
    EXPECT_LT(At(40, 15).r, 100);
    EXPECT_LT(At(20, 30).r, 100);

    // Away from everything: the dark blue-grey clear colour, opaque.
    const Rgba corner = At(0, kHeight - 1);
    EXPECT_LT(corner.r, 60);
    EXPECT_LT(corner.r, corner.b);
    EXPECT_EQ(corner.a, 255);

    // The label draws green glyph pixels inside its rect (x 96..156, y 86..116) only.
    int inside = 0;
    for (int y = 86; y < 116; ++y) {
        for (int x = 96; x < 156; ++x) inside += At(x, y).g > 150 && At(x, y).r < 80 ? 1 : 0;
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(Count([](Rgba p) { return p.g > 150 && p.r < 80; }), inside);
}

TEST_F(FrameRendererTest, TranslucentMaterialBlendsOverWhatIsBehindIt) {
    engine.LoadScene(kScene);
    Entity& glass = Entity::Create("Glass");
    glass.GetTransform().SetPosition(Vector3(0, 0, -1));
    glass.GetTransform().SetLocalScale(Vector3(0.5f));
    glass.AddComponent<MeshFilter>()->SetPrimitive(PrimitiveMesh::Cube);
    glass.AddComponent<MeshRenderer>()->SetSharedMaterial(LoadMaterial("GlassBlue"));
    Draw();

    // Half the blue glass, half the red cube behind it.
    const Rgba centre = Centre();
    EXPECT_NEAR(centre.r, 128, 30);
    EXPECT_NEAR(centre.b, 128, 30);
    EXPECT_LT(centre.g, 40);
}

TEST_F(FrameRendererTest, RuntimeMeshIsUploadedAgainWhenItChanges) {
    engine.LoadScene(kScene);
    Find("Cube").SetActive(false);
    auto mesh = std::make_unique<Mesh>();
    auto square = [&](float half) {
        mesh->SetVertices({{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}});
        ASSERT_TRUE(mesh->SetTriangles({0, 1, 2, 0, 2, 3}));
    };
    square(0.5f);
    Entity& sheet = Entity::Create("Sheet");
    sheet.AddComponent<MeshFilter>()->SetSharedMesh(mesh.get());
    sheet.AddComponent<MeshRenderer>()->SetSharedMaterial(LoadMaterial("FlatWhite"));
    auto white = [](Rgba p) { return p.r == 255 && p.g == 255 && p.b == 255; };
    const int imagePixels = 30 * 20;

    Draw();
    const int small = Count(white) - imagePixels;
    EXPECT_GT(small, 100);

    square(1.0f);
    Draw();
    const int large = Count(white) - imagePixels;
    EXPECT_NEAR(static_cast<float>(large) / static_cast<float>(small), 4.0f, 0.6f);

    // Emptied, it draws nothing.
    mesh->Clear();
    Draw();
    EXPECT_EQ(Count(white), imagePixels);
}

TEST_F(FrameRendererTest, SoftEdgedFanFadesAtItsRimAndSidesOnly) {
    engine.LoadScene(kScene);
    Find("Cube").SetActive(false);
    // A vision cone's shape: a 90-degree fan of 20 steps in its local XZ plane, 2.5 units long,
    // turned to face the camera (local +Z up the screen) with its apex below the centre.
    auto mesh = std::make_unique<Mesh>();
    std::vector<Vector3> vertices{Vector3(0)};
    std::vector<int> triangles;
    for (int i = 0; i <= 20; ++i) {
        const float theta = glm::radians(-45.0f + 4.5f * static_cast<float>(i));
        vertices.emplace_back(2.5f * std::sin(theta), 0.0f, 2.5f * std::cos(theta));
        if (i < 20) triangles.insert(triangles.end(), {0, i + 1, i + 2});
    }
    mesh->SetVertices(vertices);
    ASSERT_TRUE(mesh->SetTriangles(triangles));
    Entity& fan = Entity::Create("Fan");
    fan.GetTransform().SetPosition(Vector3(0, -1.5f, 0));
    fan.GetTransform().SetEulerAngles(Vector3(-90, 0, 0));
    fan.AddComponent<MeshFilter>()->SetSharedMesh(mesh.get());
    auto* renderer = fan.AddComponent<MeshRenderer>();

    // The pixel of a point of the fan at distance r from its apex, angle degrees off its axis.
    constexpr float kPixelsPerUnit = kHeight / (2 * 5 * 0.57735f);  // 5 units away, 60 degrees
    auto pixel = [&](float r, float angle) {
        const float a = glm::radians(angle);
        return At(
            kWidth / 2 + static_cast<int>(std::lround(r * std::sin(a) * kPixelsPerUnit)),
            kHeight / 2 + static_cast<int>(std::lround((r * std::cos(a) - 1.5f) * kPixelsPerUnit)));
    };
    struct Point {
        float r, angle;
    };
    const std::vector<Point> inner{{1.0f, 0}, {1.2f, 20}, {1.2f, -20}};
    const std::vector<Point> edge{{2.4f, 0}, {1.6f, 43}, {1.6f, -43}};

    // Hard-edged, every point of the fan is fully white.
    renderer->SetSharedMaterial(LoadMaterial("FlatWhite"));
    Draw();
    for (const Point& p : inner) EXPECT_EQ(pixel(p.r, p.angle).g, 255) << p.r << "," << p.angle;
    for (const Point& p : edge) EXPECT_EQ(pixel(p.r, p.angle).g, 255) << p.r << "," << p.angle;

    // Soft-edged, the inside keeps its colour while the rim and both sides fade to the
    // background.
    renderer->SetSharedMaterial(LoadMaterial("SoftWhite"));
    Draw();
    for (const Point& p : inner) EXPECT_GT(pixel(p.r, p.angle).g, 245) << p.r << "," << p.angle;
    for (const Point& p : edge) EXPECT_LT(pixel(p.r, p.angle).g, 90) << p.r << "," << p.angle;

    // A mesh without a vertex at its origin is no fan: a square under the same material (a
    // camera's spot) draws whole, without a wedge cut out behind its centre.
    mesh->SetVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2, 0, 2, 3}));
    fan.GetTransform().SetPosition(Vector3(0));
    Draw();
    for (auto [x, z] : {std::pair{0.0f, -0.8f}, {0.0f, 0.0f}, {0.8f, 0.8f}, {-0.8f, -0.8f}}) {
        const Rgba p = At(kWidth / 2 + static_cast<int>(std::lround(x * kPixelsPerUnit)),
                          kHeight / 2 + static_cast<int>(std::lround(z * kPixelsPerUnit)));
        EXPECT_EQ(p.g, 255) << x << "," << z;
    }
}

TEST_F(FrameRendererTest, SunColourTintsLitSurfaces) {
    engine.LoadScene(kScene);
    Find("Cube").GetComponent<MeshRenderer>()->SetSharedMaterial(LoadMaterial("White"));
    Draw();
    const Rgba lit = Centre();
    EXPECT_GT(lit.g, 200);
    EXPECT_GT(lit.b, 200);

    // The alarm turns the level's light red.
    Find("Sun").GetComponent<Light>()->SetColor(Color{1, 0.1f, 0.1f, 1});
    Draw();
    const Rgba alarm = Centre();
    EXPECT_GT(alarm.r, 200);
    EXPECT_LT(alarm.g, lit.g / 2);
    EXPECT_LT(alarm.b, lit.b / 2);
}

TEST_F(FrameRendererTest, LocalLightsLightWhatTheirRangeReachesAndNothingBeyond) {
    engine.LoadScene(kScene);
    Find("Cube").GetComponent<MeshRenderer>()->SetSharedMaterial(LoadMaterial("White"));
    Find("Sun").GetComponent<Light>()->SetColor(Color{0, 0, 0, 1});
    auto point = [](const char* name, Vector3 at, Color color) {
        Entity& e = Entity::Create(name);
        e.GetTransform().SetPosition(at);
        auto* light = e.AddComponent<Light>();
        light->SetType(LightType::Point);
        light->SetColor(color);
        light->SetRange(3);
        return light;
    };
    // A red light out of the cube's reach, listed before a green one in front of it.
    Light* red = point("Red", Vector3(-6, 0, -1), Color{1, 0, 0, 1});
    point("Green", Vector3(0, 0, -1.5f), Color{0, 1, 0, 1});
    Draw();
    const Rgba green = Centre();
    EXPECT_GT(green.g, green.r + 80);
    EXPECT_NEAR(green.r, green.b, 3) << "the red light reached past its range";

    // Moved within range, the red light adds to the green one.
    red->GetEntity().GetTransform().SetPosition(Vector3(0, 0.5f, -1.5f));
    Draw();
    const Rgba both = Centre();
    EXPECT_GT(both.r, green.r + 60);
    EXPECT_NEAR(both.g, green.g, 40);
}

TEST_F(FrameRendererTest, ParticlesDrawAsCameraFacingDiscs) {
    engine.LoadScene(kScene);
    Find("Cube").SetActive(false);
    Entity& fx = Entity::Create("Flash");
    fx.GetTransform().SetPosition(Vector3(0, 0, -2));
    auto* particles = fx.AddComponent<ParticleSystem>();
    particles->SetPlayOnAwake(false);
    particles->SetStartSpeed(0);
    particles->SetShapeRadius(0);
    particles->SetStartSize(1);
    particles->SetStartLifetime(5);
    particles->SetStartColor(Color{1, 0.8f, 0, 1});
    particles->Emit(1);
    Draw();

    auto yellow = [](Rgba p) { return p.r > 200 && p.g > 150 && p.b < 60; };
    EXPECT_TRUE(yellow(Centre()));
    // Round: the centre row reaches further out than the diagonal through the quad's corner.
    int row = 0;
    int diagonal = 0;
    for (int d = 0; d < kHeight / 2; ++d) {
        row += yellow(At(kWidth / 2 + d, kHeight / 2)) ? 1 : 0;
        diagonal += yellow(At(kWidth / 2 + d, kHeight / 2 + d)) ? 1 : 0;
    }
    EXPECT_GT(row, 6);
    EXPECT_LT(static_cast<float>(diagonal), static_cast<float>(row) * 0.85f);
}

TEST_F(FrameRendererTest, PressedButtonsTintAndHiddenElementsVanish) {
    engine.LoadScene(kScene);
    Entity& panel = Find("UI/Panel");
    auto* button = panel.AddComponent<Button>();
    Draw();
    EXPECT_EQ(At(20, 15).r, 255);

    button->SetPressedState(true);
    Draw();
    EXPECT_NEAR(At(20, 15).r, 199, 3);  // the pressed tint, 0.78
    button->SetPressedState(false);

    // A faded-out element hides everything below it, the label included.
    auto* element = Find("UI").AddComponent<UIElement>();
    element->disableWhenHidden = false;
    element->Hide(true);
    engine.RunFrames(1);
    Draw();
    EXPECT_LT(At(20, 15).r, 60);
    EXPECT_EQ(Count([](Rgba p) { return p.g > 150 && p.r < 80; }), 0);
}

// The panel (x 8..38, y 8..28) holds a larger blue rect; as a scroll view it shows that rect
// only inside itself.
TEST_F(FrameRendererTest, AScrollViewDrawsItsContentOnlyInsideItsViewport) {
    engine.LoadScene(kScene);
    Find("Cube").SetActive(false);
    Entity& panel = Find("UI/Panel");
    Entity& content = Entity::Create("Content", &panel);
    content.AddComponent<UIRect>()->SetSizeDelta(Vector2(80, 60));
    content.AddComponent<Image>()->SetColor(Color{0, 0, 1, 1});
    auto blue = [](Rgba p) { return p.b > 200 && p.r < 50; };
    Draw();
    EXPECT_GT(Count(blue), 30 * 20);
    panel.AddComponent<ScrollRect>();
    Draw();
    EXPECT_EQ(Count(blue), 30 * 20);
    EXPECT_TRUE(blue(At(8, 8)));
    EXPECT_TRUE(blue(At(37, 27)));
    EXPECT_FALSE(blue(At(40, 15)));
    // The label outside the scroll view is drawn as before.
    EXPECT_GT(Count([](Rgba p) { return p.g > 150 && p.r < 80; }), 0);
}

TEST_F(FrameRendererTest, TextSitsWhereItsAlignmentPutsItAndWrapsInNarrowRects) {
    engine.LoadScene(kScene);
    Find("Cube").SetActive(false);
    Entity& label = Find("UI/Label");
    auto* text = label.GetComponent<Text>();
    auto* rect = label.GetComponent<UIRect>();
    // The label's rect becomes x 36..156, y 56..116.
    rect->SetSizeDelta(Vector2(120, 60));
    auto glyphBox = [&] { return DrawAndBound([](Rgba p) { return p.g >= 150 && p.r <= 80; }); };

    text->SetAlignment(TextAlignment::UpperLeft);
    Box b = glyphBox();
    EXPECT_NEAR(b.minX, 36, 4);
    EXPECT_NEAR(b.maxY, 115, 4);

    text->SetAlignment(TextAlignment::LowerRight);
    b = glyphBox();
    EXPECT_NEAR(b.maxX, 155, 4);
    EXPECT_GE(b.minY, 56);  // the line's descent stays inside the rect
    EXPECT_LE(b.minY, 64);

    text->SetAlignment(TextAlignment::MiddleCenter);
    b = glyphBox();
    EXPECT_NEAR((b.minX + b.maxX) / 2.0, 96, 3);
    EXPECT_NEAR((b.minY + b.maxY) / 2.0, 86, 4);
    const int lineHeight = b.maxY - b.minY;

    // Too wide for its rect (now x 96..156): broken at spaces into lines that stay inside it.
    rect->SetSizeDelta(Vector2(60, 60));
    text->SetText("Hi Hi Hi Hi");
    b = glyphBox();
    EXPECT_GT(b.maxY - b.minY, 2 * lineHeight);
    EXPECT_GE(b.minX, 96);
    EXPECT_LE(b.maxX, 156);
}

TEST_F(FrameRendererTest, WorldLabelsDrawAtTheirProjectedPositionSizedByDistance) {
    engine.LoadScene(kScene);
    Entity& e = Entity::Create("Label");
    e.GetTransform().SetPosition(Vector3(1, 0, 0));
    auto* label = e.AddComponent<TextMesh>();
    label->SetText("Hi");
    label->SetColor(Color{1, 1, 0, 1});
    label->SetCharacterSize(1);
    auto yellow = [](Rgba p) { return p.r > 150 && p.g > 150 && p.b < 100; };
    auto yellowBox = [&] { return DrawAndBound(yellow); };
    // One unit right of the cube at 5 units' distance with a 60 degree view at 4:3: 80 +
    // 80 * 1 / (5 tan 30 * 4 / 3) = 101 pixels across, a line about 21 pixels tall.
    Box near = yellowBox();
    ASSERT_GE(near.maxX, 0);
    EXPECT_NEAR((near.minX + near.maxX) / 2.0, 101, 3);
    EXPECT_NEAR((near.minY + near.maxY) / 2.0, 60, 5);
    const int nearHeight = near.maxY - near.minY;
    EXPECT_GT(nearHeight, 8);

    // Twice as far away it is about half as tall.
    e.GetTransform().SetPosition(Vector3(2, 0, 5));
    Box far = yellowBox();
    EXPECT_NEAR(far.maxY - far.minY, nearHeight / 2.0, 3);

    // Behind the camera, disabled or empty: nothing.
    e.GetTransform().SetPosition(Vector3(0, 0, -8));
    Draw();
    EXPECT_EQ(Count(yellow), 0);
    e.GetTransform().SetPosition(Vector3(1, 0, 0));
    label->SetEnabled(false);
    Draw();
    EXPECT_EQ(Count(yellow), 0);
}

}  // namespace
}  // namespace nw::test
