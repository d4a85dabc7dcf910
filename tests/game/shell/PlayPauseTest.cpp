#include <gtest/gtest.h>

#include "game/shell/PlayPause.h"
#include "platform/core/Time.h"

namespace nw {
namespace {

// The title, the pause panel and the catch's beat hold play independently: play runs again
// only once the last of them lets go.
TEST(PlayPauseTest, PlayRunsOnlyOnceEveryHolderHasLetGo) {
    PlayPause::Reset();
    int title = 0, pause = 0, stranger = 0;
    struct Step {
        int* holder;
        bool hold;
        bool pausedAfter;
    };
    for (const Step& s :
         {Step{&title, true, true}, Step{&pause, true, true}, Step{&title, true, true},
          Step{&title, false, true}, Step{&stranger, false, true}, Step{&pause, false, false},
          Step{&pause, false, false}}) {
        if (s.hold) {
            PlayPause::Hold(s.holder);
        } else {
            PlayPause::Release(s.holder);
        }
        EXPECT_EQ(PlayPause::IsPaused(), s.pausedAfter);
        EXPECT_EQ(Time::GetTimeScale(), s.pausedAfter ? 0 : 1);
    }
    PlayPause::Hold(&title);
    PlayPause::Reset();
    EXPECT_FALSE(PlayPause::IsPaused());
    EXPECT_EQ(Time::GetTimeScale(), 1);
}

}  // namespace
}  // namespace nw
