#pragma once
// Asks the store's in-app review service for its rating dialog once per install, after the
// player has reached displayPromptOnLevel: the review-info token is requested when a level
// at or beyond it starts, and the dialog is launched when such a level is completed, so that
// it never interrupts play. A successful launch is stored under "REVIEW_PROMPT_SHOWN" and the
// prompt never runs again. A failed request or launch is logged and not retried while this
// component lives (it sits in the persistent managers group: until the next run).

#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/sdk/ReviewInfo.h"

namespace nw {

class IReviewManager;

class GameReviewPrompt : public Component {
public:
    // Preference key (int) of a successful launch: 1 means the dialog was shown.
    static inline const char* const PromptShownKey = "REVIEW_PROMPT_SHOWN";

    GameReviewPrompt();
    ~GameReviewPrompt() override;

    // The dialog was launched successfully on this install.
    bool IsPromptShown() const { return promptShown; }
    // A review-info token is held for the next launch.
    bool HasReviewToken() const { return reviewToken.has_value(); }

    // Creates the review manager and reads whether the prompt was shown.
    void Awake() override;
    // Unless the prompt was shown, listens to the progression's level starts and
    // completions.
    void Start() override;

private:
    friend void RegisterGameServicesTypes();

    void OnLevelStarted();
    void OnLevelCompleted();
    void ShowPrompt();
    Routine GettingReviewInfo();
    Routine LaunchReview();
    void Write(const char* tail);
    void Write(const std::string& tail, bool error);

    // The first level number at which the prompt may run.
    int displayPromptOnLevel = 5;
    bool promptShown = false;
    std::unique_ptr<IReviewManager> reviewManager;
    // Obtained in advance; used by one launch.
    std::optional<ReviewInfo> reviewToken;
    // A token request was started by this component.
    bool gettingReviewInfo = false;
};

}  // namespace nw
