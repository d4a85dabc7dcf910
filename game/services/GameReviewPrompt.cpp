/*
 * Runs the review prompt as two routines driven by level events. A level start requests a token
 * and a level completion spends it, so the two meet only through reviewToken. Awake reads the
 * stored flag before Start decides whether to listen at all. Both routines poll their operation
 * through WaitUntil, and promptShown turns the handlers into no-ops after a successful launch.
 */
#include "game/services/GameReviewPrompt.h"

#include "kit/core/ProgressManager.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/IReviewManager.h"
#include "platform/sdk/Sdks.h"

namespace nw {

namespace {
// Names the service every line is about.
constexpr const char* kPrefix = "Store In-App Review";
}  // namespace

GameReviewPrompt::GameReviewPrompt() = default;
GameReviewPrompt::~GameReviewPrompt() = default;

void GameReviewPrompt::Write(const char* tail) {
    Write(std::string(tail), false);
}

void GameReviewPrompt::Write(const std::string& tail, bool error) {
    const std::string line = std::string(kPrefix) + " - " + tail;
    if (error) {
        Log::Warning(line, this);
    } else {
        Log::Info(line, this);
    }
}

void GameReviewPrompt::Awake() {
    reviewManager = Sdks::CreateReviewManager();
    promptShown = Prefs::GetInt(PromptShownKey, 0) == 1;
}

void GameReviewPrompt::Start() {
    if (promptShown) return;
    ProgressManager::OnLevelStarted.AddListener(this, [this] { OnLevelStarted(); });
    ProgressManager::OnLevelCompleted.AddListener(this, [this] { OnLevelCompleted(); });
}

void GameReviewPrompt::OnLevelStarted() {
    // With displayPromptOnLevel at 5, a start of level 4 is ignored and a start of level 5 or
    // later passes.
    if (promptShown || gettingReviewInfo ||
        ProgressManager::GetCurrentLevelNumber() < displayPromptOnLevel) {
        return;
    }
    // Stays set once the fetch has ended, so later level starts request no second token.
    gettingReviewInfo = true;
    StartRoutine(GettingReviewInfo(), "GettingReviewInfo");
    Write("Target level started.");
}

Routine GameReviewPrompt::GettingReviewInfo() {
    Write("Fetching the review info token.");
    std::shared_ptr<const ReviewOperation> request = reviewManager->RequestReviewFlow();
    // The awaitable is a named local: g++ 12 destroys a capturing lambda written inside a
    // co_await expression twice, which frees the captured operation under the routine.
    WaitUntil fetched([request] { return request->IsDone(); });
    co_await fetched;
    if (request->GetError() != ReviewErrorCode::NoError) {
        Write(std::string("Error fetching the review info token: ") + ToString(request->GetError()),
              true);
        co_return;
    }
    Write("Fetched the review info token successfully.");
    reviewToken = request->GetResult();
}

void GameReviewPrompt::OnLevelCompleted() {
    if (promptShown || ProgressManager::GetCurrentLevelNumber() < displayPromptOnLevel) return;
    Write("Target level completed.");
    ShowPrompt();
}

void GameReviewPrompt::ShowPrompt() {
    // While the fetch is pending or after it has failed there is no token and the completion
    // passes quietly; a token that arrives late waits for the next qualifying completion.
    if (reviewToken) StartRoutine(LaunchReview(), "LaunchReview");
}

Routine GameReviewPrompt::LaunchReview() {
    Write("Attempting to Launch Review Flow.");
    std::shared_ptr<const ReviewOperation> launch = reviewManager->LaunchReviewFlow(*reviewToken);
    WaitUntil launched([launch] { return launch->IsDone(); });
    co_await launched;
    // Dropped before the result is checked, so a failed launch leaves nothing for a later
    // completion to launch.
    reviewToken.reset();
    if (launch->GetError() != ReviewErrorCode::NoError) {
        Write(std::string("Error: Launching Review Flow ") + ToString(launch->GetError()), true);
        co_return;
    }
    Prefs::SetInt(PromptShownKey, 1);
    // The listeners stay attached after a success, and this flag is what makes them return early.
    promptShown = true;
    Write("End Launching Review Flow.");
}

}  // namespace nw
