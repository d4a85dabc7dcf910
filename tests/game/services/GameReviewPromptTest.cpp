#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/services/GameReviewPrompt.h"
#include "game/services/GameServicesTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/Sdks.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

using Steps = std::vector<std::string>;

// A review prompt with the default target level 5 over the local review stand-in (requests and
// launches take 0.5 s); the journal holds the prompt's log tails and the stand-in's record.
class GameReviewPromptTest : public KitCoreFixture {
protected:
    GameReviewPromptTest() {
        RegisterGameServicesTypes();
        Sdks::ResetForTesting();
        SdkSettings::ResetForTesting();
        SdkSettings::SetDataFolder(data.GetPath());
        SdkSettings::SetReviewDelay(0.5f);
    }
    ~GameReviewPromptTest() override {
        Sdks::ResetForTesting();
        SdkSettings::ResetForTesting();
    }
    // A new run of the game: a fresh prompt component, started.
    void NewRun() {
        engine.LoadScene(R"({"entities": [
            {"name": "Review", "components": [{"type": "GameReviewPrompt"}]}]})");
        engine.RunFrames(1);
    }
    GameReviewPrompt& Prompt() {
        return *engine.Get().GetActiveScene().Find("Review")->GetComponent<GameReviewPrompt>();
    }
    static void Start(int level) {
        ProgressManager::curLevelNumber = level;
        ProgressManager::OnLevelStarted.Invoke();
    }
    static void Complete(int level) {
        ProgressManager::curLevelNumber = level;
        ProgressManager::OnLevelCompleted.Invoke();
    }
    // What happened over the next seconds: the prompt's log tails in order, then the
    // stand-in's new records ("record <name> <error>") in order.
    Steps Journal(float seconds = 0.6f) {
        engine.RunSeconds(seconds);
        Steps out;
        const std::string prefix = "Store In-App Review - ";
        for (const std::string& l : Lines()) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
        }
        log.Clear();
        std::ifstream in(data.GetPath() + "/analytics.jsonl");
        std::size_t n = 0;
        for (std::string line; std::getline(in, line); ++n) {
            if (n < recordsSeen_) continue;
            const auto name = line.find("\"name\":\"") + 8;
            const auto error = line.find("\"error\":\"") + 9;
            out.push_back("record " + line.substr(name, line.find('"', name) - name) + " " +
                          line.substr(error, line.find('"', error) - error));
        }
        recordsSeen_ = n;
        return out;
    }

    TempDir data;

private:
    std::size_t recordsSeen_ = 0;
};

const char* const kFetching = "Fetching the review info token.";
const char* const kFetched = "Fetched the review info token successfully.";

TEST_F(GameReviewPromptTest, TheTargetLevelRequestsOnStartAndLaunchesOnCompletionOnce) {
    NewRun();
    for (int level = 1; level <= 4; ++level) {
        Start(level);
        Complete(level);
    }
    EXPECT_EQ(Journal(), Steps{});

    Start(5);
    // The routine's first line comes before the start line.
    EXPECT_EQ(Journal(), (Steps{kFetching, "Target level started.", kFetched,
                                "record RequestReviewFlow NoError"}));
    EXPECT_TRUE(Prompt().HasReviewToken());
    Complete(5);
    EXPECT_EQ(Journal(), (Steps{"Target level completed.", "Attempting to Launch Review Flow.",
                                "End Launching Review Flow.", "record LaunchReviewFlow NoError"}));
    EXPECT_EQ(Prefs::GetInt(GameReviewPrompt::PromptShownKey), 1);
    EXPECT_FALSE(Prompt().HasReviewToken());

    Start(6);
    Complete(6);
    EXPECT_EQ(Journal(), Steps{});
    // A later run reads the flag and listens to nothing.
    NewRun();
    EXPECT_TRUE(Prompt().IsPromptShown());
    Start(7);
    Complete(7);
    EXPECT_EQ(Journal(), Steps{});
}

TEST_F(GameReviewPromptTest, AFailedLevelKeepsTheTokenAndAPendingRequestWaitsForALaterWin) {
    NewRun();
    Start(5);
    // Completed while the request is still pending: nothing to launch yet.
    engine.RunSeconds(0.2f);
    Complete(5);
    EXPECT_EQ(Journal(), (Steps{kFetching, "Target level started.", "Target level completed.",
                                kFetched, "record RequestReviewFlow NoError"}));
    // The next level fails and is replayed: no launch, no second request.
    Start(6);
    ProgressManager::OnLevelFailed.Invoke();
    Start(6);
    EXPECT_EQ(Journal(), Steps{});
    EXPECT_TRUE(Prompt().HasReviewToken());
    Complete(6);
    EXPECT_EQ(Journal(), (Steps{"Target level completed.", "Attempting to Launch Review Flow.",
                                "End Launching Review Flow.", "record LaunchReviewFlow NoError"}));
}

TEST_F(GameReviewPromptTest, ASavePastTheTargetRequestsAtTheFirstLevelItStarts) {
    NewRun();
    Start(7);
    EXPECT_EQ(Journal(), (Steps{kFetching, "Target level started.", kFetched,
                                "record RequestReviewFlow NoError"}));
}

TEST_F(GameReviewPromptTest, ServiceErrorsAreLoggedAndNotRetriedUntilTheNextRun) {
    SdkSettings::SetReviewRequestError(ReviewErrorCode::ErrorRequestingFlow);
    NewRun();
    Start(5);
    EXPECT_EQ(Journal(), (Steps{kFetching, "Target level started.",
                                "Error fetching the review info token: ErrorRequestingFlow",
                                "record RequestReviewFlow ErrorRequestingFlow"}));
    Complete(5);
    Start(6);
    EXPECT_EQ(Journal(), Steps{"Target level completed."});

    // The next run asks again; this time the launch fails, once.
    SdkSettings::SetReviewRequestError(ReviewErrorCode::NoError);
    SdkSettings::SetReviewLaunchError(ReviewErrorCode::ErrorLaunchingFlow);
    NewRun();
    Start(6);
    Journal();
    Complete(6);
    EXPECT_EQ(Journal(), (Steps{"Target level completed.", "Attempting to Launch Review Flow.",
                                "Error: Launching Review Flow ErrorLaunchingFlow",
                                "record LaunchReviewFlow ErrorLaunchingFlow"}));
    EXPECT_FALSE(Prefs::HasKey(GameReviewPrompt::PromptShownKey));
    Start(7);
    Complete(7);
    EXPECT_EQ(Journal(), Steps{"Target level completed."});
}

TEST_F(GameReviewPromptTest, OnlyAStoredOneCountsAsShown) {
    for (int stored : {0, 2, -1}) {
        Prefs::SetInt(GameReviewPrompt::PromptShownKey, stored);
        NewRun();
        EXPECT_FALSE(Prompt().IsPromptShown()) << stored;
    }
    Start(5);
    EXPECT_EQ(Journal().size(), 4u);
}

}  // namespace
}  // namespace nw::test
