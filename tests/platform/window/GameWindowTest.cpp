#include <gtest/gtest.h>

#include "platform/window/DrawableMapping.h"
#include "platform/window/GameWindow.h"

namespace nw {
namespace {

TEST(GameWindowTest, HiddenWindowHasDrawableOfTheAskedSizeOrAClearReason) {
    WindowOptions options;
    options.width = 320;
    options.height = 200;
    options.hidden = true;
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open(options, error);
    if (!window) {
        ASSERT_FALSE(error.empty());
        GTEST_SKIP() << error;
    }
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(window->GetDrawableWidth(), 320);
    EXPECT_EQ(window->GetDrawableHeight(), 200);

    std::vector<WindowEvent> events;
    window->PollEvents(events);  // whatever the display sends first, it must not be a quit
    for (const WindowEvent& e : events) EXPECT_NE(e.type, WindowEvent::Type::Quit);
    window->SwapBuffers();

    // A second window after the first one closed works as well (SDL is shut down and reopened).
    window.reset();
    window = GameWindow::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
}

TEST(DrawableMappingTest, PointerPositionsBecomeDrawablePixelsWithYUp) {
    struct Case {
        Vector2 window, drawable, point, expected;
        bool normalized;
    };
    const Case cases[] = {
        // Same size: only the y axis flips.
        {{540, 960}, {540, 960}, {0, 0}, {0, 960}, false},
        {{540, 960}, {540, 960}, {100, 900}, {100, 60}, false},
        // High DPI: points are scaled to pixels, then flipped.
        {{540, 960}, {1080, 1920}, {100, 900}, {200, 120}, false},
        // Touches come normalised over the window.
        {{540, 960}, {1080, 1920}, {0.25f, 0.75f}, {270, 480}, true},
        {{540, 960}, {1080, 1920}, {1, 0}, {1080, 1920}, true},
    };
    for (const Case& c : cases) {
        DrawableMapping mapping{c.window, c.drawable};
        Vector2 got = c.normalized ? mapping.FromNormalized(c.point.x, c.point.y)
                                   : mapping.FromWindowPoint(c.point.x, c.point.y);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
    // A minimised window (zero size) gives finite positions.
    Vector2 got = DrawableMapping{{0, 0}, {0, 0}}.FromWindowPoint(5, 5);
    EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y));
}

}  // namespace
}  // namespace nw
