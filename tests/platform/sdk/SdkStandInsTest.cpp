/*
 * Checks the local replacements for outside SDKs, which record calls as JSON lines and take their
 * delays, errors and remote variables from settings or files. Settings, SDK objects and focus
 * state are global, so the fixture resets them before and after each test and points the data
 * folder at a temporary one. Tests that involve a delay advance engine time and then look at the
 * outcome. Bad input files are checked both for the message they cause and for what still applies
 * afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/sdk/ApplicationFocus.h"
#include "platform/sdk/IAdMediationSdk.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/IReviewManager.h"
#include "platform/sdk/SdkEventLog.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SdkSubsystem.h"
#include "platform/sdk/Sdks.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// A fresh engine with the SDK subsystem and the stand-ins recording into a temporary data
// folder.
class SdkTest : public ::testing::Test {
protected:
    // The folder is set last, since resetting the settings after it could undo it.
    SdkTest() {
        SdkSettings::ResetForTesting();
        Sdks::ResetForTesting();
        ApplicationFocus::ResetForTesting();
        SdkSettings::SetDataFolder(data.GetPath());
    }
    // This body runs before the members are destroyed, so the trace is closed while the temporary
    // folder still exists, and the SDKs are reset while the engine is still there.
    ~SdkTest() override {
        Trace::Close();
        Sdks::ResetForTesting();
        SdkSettings::ResetForTesting();
        ApplicationFocus::ResetForTesting();
    }
    // Left to each test rather than done in the constructor, so that a test can set its delays or
    // open a trace first.
    void Install() { InstallSdks(engine.Get()); }
    // A file that cannot be opened gives an empty list, so a missing record and an empty one look
    // the same to the caller.
    static std::vector<std::string> ReadLines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Reads from the temporary folder, whatever folder the settings name at the moment.
    std::vector<std::string> Record() const {
        return ReadLines(data.GetPath() + "/analytics.jsonl");
    }

    // Declared first and so destroyed last, after the engine and the log.
    TempDir data;
    LogCapture log;
    TestEngine engine;
};

TEST_F(SdkTest, EveryCallIsAppendedAsOneJsonLineAndTraced) {
    const std::string trace = data.GetPath() + "/trace.jsonl";
    ASSERT_TRUE(Trace::Open(trace));
    Install();
    // The quotes in the name check that it is escaped when written as JSON.
    Sdks::GetAnalytics().NewDesignEvent("gameplay:hacked:level1:Door \"A\"");
    Sdks::GetAnalytics().NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "mediation",
                                    "shop");
    Sdks::GetAnalytics().SetCustomDimension01("monetizationStrategy04");
    Sdks::GetPublisher().GameStarted();
    // An absent last argument leaves its field out of the record altogether instead of writing a
    // null.
    Sdks::GetPublisher().LevelStarted(3, 1, std::nullopt);
    Sdks::GetPublisher().LevelCompleted(3, 1, 250, std::nullopt);
    // The argument does not say whether to show the overlay. It is recorded as
    // "installModeOverride", and the overlay is shown even though false is passed.
    Sdks::GetPublisher().ShowDebugOverlay(false);
    EXPECT_TRUE(Sdks::GetPublisher().IsDebugOverlayShown());

    // One entry per call, in call order; adjacent literals join into one line. The ad entry's name
    // is built from action, type and placement, while the SDK name appears only among its fields.
    // The dimension's slot 1 comes from the method called, not from an argument.
    const std::vector<std::string> expected = {
        R"({"kind":"design","name":"gameplay:hacked:level1:Door \"A\"","fields":{}})",
        R"({"kind":"ad","name":"RewardReceived:RewardedVideo:shop","fields":{"adAction":)"
        R"("RewardReceived","adType":"RewardedVideo","adSdkName":"mediation",)"
        R"("placement":"shop"}})",
        R"({"kind":"dimension","name":"monetizationStrategy04","fields":{"slot":1}})",
        R"({"kind":"publisher","name":"GameStarted","fields":{}})",
        R"({"kind":"publisher","name":"LevelStarted","fields":{"level":3,"attempt":1}})",
        R"({"kind":"publisher","name":"LevelCompleted","fields":{"level":3,"attempt":1,)"
        R"("score":250}})",
        R"({"kind":"publisher","name":"ShowDebugOverlay","fields":{"installModeOverride":false}})",
    };
    EXPECT_EQ(Record(), expected);

    // Closed before it is read, so that what was traced is in the file.
    Trace::Close();
    std::vector<std::string> traced;
    for (const std::string& line : ReadLines(trace)) {
        // The trace may hold other events too, so only the analytics ones are kept. They stand in
        // the same order as the record, which makes index 4 the LevelStarted call.
        if (line.find("\"event\":\"analytics\"") != std::string::npos) traced.push_back(line);
    }
    ASSERT_EQ(traced.size(), expected.size());
    EXPECT_NE(traced[0].find(R"("name":"gameplay:hacked:level1:Door \"A\"")"), std::string::npos);
    EXPECT_NE(traced[4].find(R"("name":"LevelStarted")"), std::string::npos);
}

TEST_F(SdkTest, WithoutADataFolderNothingIsWrittenAndAnUnwritableFolderIsReportedOnce) {
    SdkSettings::SetDataFolder("");
    Sdks::GetAnalytics().NewDesignEvent("a");
    EXPECT_TRUE(Record().empty());

    SdkSettings::SetDataFolder(data.GetPath() + "/missing/folder");
    Sdks::GetAnalytics().NewDesignEvent("a");
    Sdks::GetAnalytics().NewDesignEvent("b");
    // Two calls fail on the same path but only one log line may name it, so a lasting failure does
    // not flood the log.
    int reports = 0;
    for (const std::string& l : log.GetLines()) {
        if (l.find(data.GetPath() + "/missing/folder/analytics.jsonl") != std::string::npos) {
            ++reports;
        }
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(SdkTest, SdksReportInitialisedOnlyAfterTheirDelays) {
    // The general delay is set first and the one for a single SDK after it, both before
    // installing. Attribution therefore waits 2 seconds and the others 1.
    SdkSettings::SetInitializationDelay(1.0f);
    SdkSettings::SetInitializationDelay(SdkId::Attribution, 2.0f);
    Install();
    IPublisherSdk& suite = Sdks::GetPublisher();
    int announced = 0;
    std::string announcedName;
    Sdks::GetAdMediation().AddInitializedListener(nullptr, [&](const AdSdkConfiguration& c) {
        ++announced;
        announcedName = c.sdkName;
    });

    // Just short of the 1 second delay, so none of the four may be ready and the listener must not
    // have been called.
    engine.RunSeconds(0.9f);
    for (SdkId id : {SdkId::AdMediation, SdkId::Social, SdkId::Analytics, SdkId::Attribution}) {
        EXPECT_FALSE(suite.GetSdk(id).IsInitialized()) << ToString(id);
    }
    EXPECT_EQ(announced, 0);

    // The total is now 1.1 seconds: past the general delay, but short of Attribution's 2. The last
    // run below takes it to 2.1.
    engine.RunSeconds(0.2f);
    EXPECT_TRUE(suite.GetSdk(SdkId::AdMediation).IsInitialized());
    EXPECT_TRUE(suite.GetSdk(SdkId::Social).IsInitialized());
    EXPECT_TRUE(suite.GetSdk(SdkId::Analytics).IsInitialized());
    EXPECT_FALSE(suite.GetSdk(SdkId::Attribution).IsInitialized());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(announcedName, "mediation");
    // The suite's handles are the SDKs themselves, so every caller sees one state.
    EXPECT_EQ(&suite.GetSdk(SdkId::AdMediation), &Sdks::GetAdMediation());

    engine.RunSeconds(1.0f);
    EXPECT_TRUE(suite.GetSdk(SdkId::Attribution).IsInitialized());
    EXPECT_EQ(announced, 1);
    // Too late: the call-back has been delivered.
    Sdks::GetAdMediation().AddInitializedListener(nullptr,
                                                  [&](const AdSdkConfiguration&) { ++announced; });
    // Two frames give the late listener a chance to be called, and the count must still stay at 1.
    // Code that may arrive late has to ask IsInitialized instead of waiting for the call.
    engine.RunFrames(2);
    EXPECT_EQ(announced, 1);
}

TEST_F(SdkTest, RemoteVariablesComeFromTheLocalFile) {
    // Written before the service is first asked for, under a name it finds in the data folder
    // without being told.
    data.Write("remote_variables.json", R"({
        // comments are allowed
        "monetization_strategy": "2", "ratio": 2.5, "count": 7, "flag": true, "gone": null})");
    IRemoteVariableService& vars = Sdks::GetAdMediation().GetRemoteVariables();
    // Numbers and flags come back as text, so 2.5 reads as "2.5" and true as "true". A null counts
    // as absent and yields the caller's default, just like an unknown name.
    const std::pair<const char*, const char*> cases[] = {
        {"monetization_strategy", "2"},
        {"ratio", "2.5"},
        {"count", "7"},
        {"flag", "true"},
        {"gone", "dflt"},
        {"unknown", "dflt"},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(vars.GetString(name, "dflt"), value) << name;
}

TEST_F(SdkTest, ABadRemoteVariablesFileIsReportedWithItsPathAndSuppliesNothing) {
    // Covers broken syntax, a top level that is not an object, and a value that is neither text,
    // number nor flag. The third case has to stay last, because the check after the loop reads "c"
    // from its file.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a": "1",)", "parse error"},
        {R"(["a"])", "expected an object"},
        {R"({"a": {"b": 1}, "c": "3"})", "variable \"a\""},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        log.Clear();
        const std::string path = data.Write("vars.json", text);
        SdkSettings::SetRemoteVariablesFile(path);
        // Drops the SDK objects after the path has changed, so that the next lookup reads the new
        // file and not values kept from the previous case.
        Sdks::ResetForTesting();
        EXPECT_EQ(Sdks::GetAdMediation().GetRemoteVariables().GetString("a", "d"), "d");
        EXPECT_TRUE(log.Contains("Remote variables \"" + path + "\"")) << message;
        EXPECT_TRUE(log.Contains(message));
    }
    // The good entries beside a bad one still count.
    EXPECT_EQ(Sdks::GetAdMediation().GetRemoteVariables().GetString("c", "d"), "3");
}

TEST_F(SdkTest, ReviewRequestsAndLaunchesCompleteLaterWithTheConfiguredOutcome) {
    // With a delay of 0.5 seconds, the request is still pending after 0.4 and done after 0.6.
    SdkSettings::SetReviewDelay(0.5f);
    std::unique_ptr<IReviewManager> manager = Sdks::CreateReviewManager();
    auto request = manager->RequestReviewFlow();
    engine.RunSeconds(0.4f);
    EXPECT_FALSE(request->IsDone());
    engine.RunSeconds(0.2f);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), ReviewErrorCode::NoError);
    ASSERT_TRUE(request->GetResult().IsValid());

    // The launch takes the token that the request produced, and it too completes only as engine
    // time passes.
    auto launch = manager->LaunchReviewFlow(request->GetResult());
    engine.RunSeconds(0.6f);
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->GetError(), ReviewErrorCode::NoError);
    // A token serves one launch; none at all is refused too.
    auto again = manager->LaunchReviewFlow(request->GetResult());
    auto none = manager->LaunchReviewFlow(ReviewInfo{});
    engine.RunSeconds(0.6f);
    EXPECT_EQ(again->GetError(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(none->GetError(), ReviewErrorCode::InvalidRequest);

    // Set between requests on the same manager, so it affects the next one. A failing request
    // still completes, but its result is not a valid token, and the error goes into the last line
    // of the record.
    SdkSettings::SetReviewRequestError(ReviewErrorCode::ErrorRequestingFlow);
    auto failed = manager->RequestReviewFlow();
    engine.RunSeconds(0.6f);
    EXPECT_EQ(failed->GetError(), ReviewErrorCode::ErrorRequestingFlow);
    EXPECT_FALSE(failed->GetResult().IsValid());
    EXPECT_EQ(Record().back(), R"({"kind":"review","name":"RequestReviewFlow","fields":{"error":)"
                               R"("ErrorRequestingFlow"}})");
}

TEST_F(SdkTest, TheStandInFileSetsDelaysAndErrorsOrNamesWhatIsWrongAndAppliesNothing) {
    std::string error;
    // No file: nothing changes.
    EXPECT_TRUE(SdkSettings::LoadStandInFile(SdkSettings::GetStandInFile(), error)) << error;
    EXPECT_EQ(SdkSettings::GetInitializationDelay(SdkId::Social),
              SdkSettings::kDefaultInitializationDelay);

    // The object form sets a delay for the SDKs it names and leaves the rest alone, so AdMediation
    // keeps its default. Zero is accepted as a delay.
    const std::string file = data.Write("sdk_stand_ins.json", R"({
        // every SDK, then one of them
        "initializationDelay": {"social": 2.5, "attribution": 0},
        "reviewDelay": 0.25, "reviewRequestError": "StoreNotFound"})");
    EXPECT_EQ(SdkSettings::GetStandInFile(), file);
    ASSERT_TRUE(SdkSettings::LoadStandInFile(file, error)) << error;
    EXPECT_EQ(SdkSettings::GetInitializationDelay(SdkId::Social), 2.5f);
    EXPECT_EQ(SdkSettings::GetInitializationDelay(SdkId::Attribution), 0.0f);
    EXPECT_EQ(SdkSettings::GetInitializationDelay(SdkId::AdMediation),
              SdkSettings::kDefaultInitializationDelay);
    EXPECT_EQ(SdkSettings::GetReviewDelay(), 0.25f);
    EXPECT_EQ(SdkSettings::GetReviewRequestError(), ReviewErrorCode::StoreNotFound);
    // A setting that the file leaves out keeps its earlier value.
    EXPECT_EQ(SdkSettings::GetReviewLaunchError(), ReviewErrorCode::NoError);

    // Pairs a bad file with a part of the message it must cause. The good key stands before the
    // bad one in the first case and after it in the fourth, so neither order may let a value
    // through. A delay can be refused for being negative or for being too large, and the misspelt
    // key is deliberate.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"initializationDelay": 1, "reviewDelay": -1})", "reviewDelay: expected"},
        {R"({"initializationDelay": {"ads": 1}})", "unknown SDK \"ads\""},
        {R"({"initializationDelay": "soon"})", "initializationDelay: expected"},
        {R"({"reviewLaunchError": "Oops", "reviewDelay": 3})", "reviewLaunchError: expected"},
        {R"({"reviewDelay": 1e30})", "reviewDelay: expected"},
        {R"({"reveiwDelay": 1})", "unknown setting \"reveiwDelay\""},
        {R"([1, 2])", "expected an object"},
        {R"({"reviewDelay": )", "parse error"},
    };
    for (const auto& [text, expected] : bad) {
        SCOPED_TRACE(text);
        // Overwrites the good file loaded above. Its values, 0.25 for the review delay and 2.5 for
        // Social, stay in force and are the baseline for the checks below.
        data.Write("sdk_stand_ins.json", text);
        error.clear();
        EXPECT_FALSE(SdkSettings::LoadStandInFile(file, error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // Nothing of a bad file is applied, not even its good keys.
        EXPECT_EQ(SdkSettings::GetReviewDelay(), 0.25f);
        EXPECT_EQ(SdkSettings::GetInitializationDelay(SdkId::Social), 2.5f);
    }
}

TEST_F(SdkTest, FocusChangesAreRaisedOnlyWhenTheStateChanges) {
    std::vector<bool> seen;
    // Four calls follow but only two are heard. The application starts out focused, so the first
    // call changes nothing, and the second false repeats the state already set.
    ApplicationFocus::OnFocusChanged.AddListener([&](bool f) { seen.push_back(f); });
    EXPECT_TRUE(ApplicationFocus::IsFocused());
    ApplicationFocus::SetFocused(true);
    ApplicationFocus::SetFocused(false);
    ApplicationFocus::SetFocused(false);
    ApplicationFocus::SetFocused(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace nw::test
