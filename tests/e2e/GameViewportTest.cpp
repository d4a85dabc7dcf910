#include <gtest/gtest.h>

#include "app/GameViewport.h"

namespace nw {
namespace {

// Portrait windows show the game whole; wide ones show the portrait view centred between
// black bars.
TEST(GameViewportTest, WideWindowsShowThePortraitViewPillarBoxed) {
    struct Case {
        int w, h;
        GameViewport view;
    };
    for (const Case& c :
         {Case{540, 960, {0, 0, 540, 960}}, Case{1080, 1920, {0, 0, 1080, 1920}},
          Case{1000, 1000, {0, 0, 1000, 1000}}, Case{1920, 1080, {656, 0, 608, 1080}},
          Case{1280, 720, {437, 0, 405, 720}}, Case{0, 0, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const GameViewport v = GameViewport::ForWindow(c.w, c.h);
        EXPECT_EQ(v.x, c.view.x);
        EXPECT_EQ(v.y, c.view.y);
        EXPECT_EQ(v.width, c.view.width);
        EXPECT_EQ(v.height, c.view.height);
    }
}

}  // namespace
}  // namespace nw
