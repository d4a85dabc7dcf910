// The analytics adapter of the casual kit's tutorial cycles: each step's start and completion
// reach the reporter's tutorial events under the adapter's prefix and the cycle's id.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/AnalyticsReporter.h"
#include "game/tutorial/GameTutorialTypes.h"
#include "kit/casual/GuideBox.h"
#include "kit/casual/Highlighter.h"
#include "kit/core/ProgressManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdk/ApplicationFocus.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/Sdks.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Appends each design event name to a vector owned by the test. Sdks takes ownership of this
// object, so the reference lets the test read the names without keeping a pointer to it.
class RecordingAnalytics : public IAnalyticsSdk {
public:
    explicit RecordingAnalytics(std::vector<std::string>& names) : names_(names) {}
    const char* GetName() const override { return "analytics"; }
    bool IsInitialized() const override { return true; }
    void NewDesignEvent(const std::string& eventName) override { names_.push_back(eventName); }
    void NewAdEvent(AdAction, AdType, const std::string&, const std::string&) override {}
    void SetCustomDimension01(const std::string& d) override { dimension_ = d; }
    const std::string& GetCustomDimension01() const override { return dimension_; }

private:
    std::vector<std::string>& names_;
    std::string dimension_;
};

class TutorialCycleAnalyticsTest : public ::testing::Test {
protected:
    TutorialCycleAnalyticsTest() : prefs(PrefsStore::Open(":memory:")) {
        RegisterGameTutorialTypes();
        Prefs::SetCurrent(prefs.get());
        // The recorder goes in after Reset, because Reset also resets Sdks, where it is installed.
        Reset();
        Sdks::SetAnalytics(std::make_unique<RecordingAnalytics>(names));
    }
    ~TutorialCycleAnalyticsTest() override {
        // Runs while names is still alive, as the installed recorder refers to it, and before the
        // preference store is detached.
        Reset();
        Prefs::SetCurrent(nullptr);
    }
    // These services keep static state that outlives a fixture, so it is reset both before and
    // after each test.
    static void Reset() {
        AnalyticsReporter::Instance.Reset();
        Highlighter::ResetForTesting();
        GuideBox::ResetForTesting();
        ApplicationFocus::ResetForTesting();
        Sdks::ResetForTesting();
        SdkSettings::ResetForTesting();
    }

    std::unique_ptr<PrefsStore> prefs;
    TestEngine engine;
    std::vector<std::string> names;
};

TEST_F(TutorialCycleAnalyticsTest, StepStartsAndCompletionsAreReportedInOrder) {
    // The level number appears in the event names padded to three digits: 6 becomes "level006".
    ProgressManager::curLevelNumber = 6;
    engine.LoadScene(R"({"entities": [
        {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]},
        {"name": "Tutorial", "components": [
          {"type": "TutorialCycle", "cycleID": "hack", "activateByDefault": true,
           "steps": [{"autoCompleteAfter": 0.1}, {"autoCompleteAfter": 0.1}]},
          {"type": "TutorialCycleAnalytics", "prefix": "hacking"}]}]})");
    // Drops whatever was recorded while the scene loaded, so that the comparison below covers only
    // events from the frames that follow.
    names.clear();
    // The two steps complete themselves after 0.1 s each, about 0.2 s together, so one second
    // leaves ample room for both.
    engine.RunSeconds(1);
    // Comparing whole vectors checks the order and also that no further event arrived. Each name
    // joins the phase, the prefix "hacking", the level, the cycle id "hack" and the step index,
    // counted from 00.
    EXPECT_EQ(names, (std::vector<std::string>{"start:tutorial_hacking:level006:hack:step00",
                                               "complete:tutorial_hacking:level006:hack:step00",
                                               "start:tutorial_hacking:level006:hack:step01",
                                               "complete:tutorial_hacking:level006:hack:step01"}));
}

}  // namespace
}  // namespace nw::test
