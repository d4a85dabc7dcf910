#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/services/GameServicesStartup.h"
#include "game/services/GameServicesTypes.h"
#include "game/services/InitializationWaiter.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigFetcher.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/sdk/IAdMediationSdk.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SdkSubsystem.h"
#include "platform/sdk/Sdks.h"
#include "platform/ui/Text.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

using Declared = RemoteConfig::RemoteConfigValuesClass;
using VarType = Declared::myEnum;

// SDK stand-ins over a temporary data folder whose remote_variables.json a test writes.
class RemoteConfigTest : public KitCoreFixture {
protected:
    RemoteConfigTest() {
        RegisterGameServicesTypes();
        Reset();
        // The data folder is set after Reset, because Reset also resets SdkSettings.
        SdkSettings::SetDataFolder(data.GetPath());
    }
    ~RemoteConfigTest() override { Reset(); }
    // This state outlives a fixture object, so it is cleared in both the constructor and the
    // destructor: a test neither inherits values from an earlier one nor leaves its own behind.
    static void Reset() {
        RemoteConfig::ResetForTesting();
        RemoteConfigFetcher::Instance.Reset();
        Sdks::ResetForTesting();
        SdkSettings::ResetForTesting();
    }
    // Writes the server's values and starts the SDKs; with delay 0 they are ready at once.
    void Serve(const std::string& json, float delay = 0) {
        // The file and the delay must be in place before InstallSdks, since with delay 0 the SDKs
        // are ready as soon as they are installed.
        data.Write("remote_variables.json", json);
        SdkSettings::SetInitializationDelay(delay);
        InstallSdks(engine.Get());
    }
    static void Declare(std::vector<Declared> entries) {
        RemoteConfig::ApplySettings(RemoteConfig::RemoteConfigSettings{std::move(entries)});
    }
    // Matches a whole log line, not a part of it, so the expected text must include any prefix and
    // value.
    bool Logged(const std::string& line) const {
        for (const std::string& l : Lines()) {
            if (l == line) return true;
        }
        return false;
    }

    TempDir data;
};

TEST_F(RemoteConfigTest, ServerValuesAreReadAsTheFirstTypeThatParsesThenConverted) {
    Serve(R"({"one": "1", "zero": "0", "t": "true", "T": "TRUE", "f": "False",
              "half": "2.5", "half3": "3.5", "neg": "-2.5", "abc": "abc", "seven": "7",
              "tenth": "0.1", "big": "3000000001", "huge": "1e40", "spaced": " 12 "})");
    using Opt = std::optional<std::string>;
    EXPECT_TRUE(RemoteConfig::LoadremoteData<bool>(Opt("one")));
    EXPECT_FALSE(RemoteConfig::LoadremoteData<bool>(Opt("zero")));
    EXPECT_TRUE(RemoteConfig::LoadremoteData<bool>(Opt("T")));
    // "true" reads as a bool first and is then converted, which gives 1 for an integer target.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("t")), 1);
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("f")), 0);
    // Fractions round to the nearest integer, halves to even.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("half")), 2);
    // The pair 2.5 and 3.5 tells the rounding rules apart: halves to even gives 2 and 4, while
    // rounding halves up would give 3 and 4.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("half3")), 4);
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int64_t>(Opt("neg")), -2);
    EXPECT_FLOAT_EQ(RemoteConfig::LoadremoteData<float>(Opt("half")), 2.5f);
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::string>(Opt("abc")), "abc");
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("abc")), 0);
    EXPECT_FALSE(RemoteConfig::LoadremoteData<bool>(Opt("abc")));
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::string>(Opt("seven")), "7");
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::string>(Opt("f")), "False");
    // Spaces around a number do not stop it from parsing.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("spaced")), 12);
    // Fractions are read at double precision and big integers as int64, so neither loses
    // digits on the way.
    EXPECT_EQ(RemoteConfig::LoadremoteData<double>(Opt("tenth")), 0.1);
    // 3000000001 is above the int32 maximum of 2147483647, and a float would round it to
    // 3000000000, so the exact result shows that neither type was used on the way.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int64_t>(Opt("big")), 3000000001LL);
    // Out of the target's range: the default.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("big")), 0);
    // 1e40 is beyond the largest float, about 3.4e38; the read gives 0 instead of infinity.
    EXPECT_EQ(RemoteConfig::LoadremoteData<float>(Opt("huge")), 0.0f);
    EXPECT_TRUE(Logged("Remote Variable found from server! : remoteValStr = 2.5"));
}

TEST_F(RemoteConfigTest, WithoutAServerValueTheFirstDefaultDeclaredAsTheTypeApplies) {
    Serve("{}");
    // The list covers the search rules: an empty entry that must be skipped, "count" declared
    // twice with different types, and "broken", whose text is not an integer. The "wide" value of
    // 5000000000 fits only a 64-bit integer.
    Declare({
        {},
        {"", "ratio", VarType::Float_, "0.5"},
        {"", "count", VarType::Float_, "1.5"},
        {"", "count", VarType::Int_, "4"},
        {"", "broken", VarType::Int_, "four"},
        {"", "name", VarType::String_, "night"},
        {"", "flag", VarType::Bool_, "true"},
        {"", "wide", VarType::Long_, "5000000000"},
        {"", "exact", VarType::Double_, "0.25"},
    });
    using Opt = std::optional<std::string>;
    EXPECT_FLOAT_EQ(RemoteConfig::LoadremoteData<float>(Opt("ratio")), 0.5f);
    // Declared as a float only: an int32 read passes over it and ends silently in 0.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("ratio")), 0);
    // No line is logged when the name is declared only with another type, so a caller gets no hint
    // beyond the 0.
    EXPECT_EQ(Lines().size(), 0u);
    // A mismatched entry is passed over and the search goes on.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("count")), 4);
    // The same name answers by requested type: the float read stops at the first "count" entry,
    // the int32 read above went on to the second.
    EXPECT_FLOAT_EQ(RemoteConfig::LoadremoteData<float>(Opt("count")), 1.5f);
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::string>(Opt("name")), "night");
    EXPECT_TRUE(RemoteConfig::LoadremoteData<bool>(Opt("flag")));
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int64_t>(Opt("wide")), 5000000000LL);
    EXPECT_EQ(RemoteConfig::LoadremoteData<double>(Opt("exact")), 0.25);
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("missing")), 0);
    // Still no lines here, which proves that the message checked below comes from the "broken"
    // read alone.
    EXPECT_EQ(Lines().size(), 0u);
    // A matching default that does not read as its type.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(Opt("broken")), 0);
    EXPECT_TRUE(Logged("VARIABLE NOT FOUND IN SETTINGS WINDOW"));
}

TEST_F(RemoteConfigTest, ANullNameOrAnUninitialisedAdSdkGivesTheDefaultWithALine) {
    // A delay of one second leaves the ad SDK uninitialised for the first reads.
    Serve(R"({"level": "7"})", 1.0f);
    Declare({{"", "level", VarType::Int_, "3"}});
    // The result is 0, neither the served 7 nor the declared 3: before initialisation the declared
    // defaults are not consulted either.
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(std::string("level")), 0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("before the ad SDK finished initialising"), std::string::npos);
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::string>(std::nullopt), "");
    EXPECT_TRUE(Logged("Aborting - Attempting to load remote data for a null object."));
    // 1.1 s passes the 1 s delay, and the same call now returns the served value.
    engine.RunSeconds(1.1f);
    EXPECT_EQ(RemoteConfig::LoadremoteData<std::int32_t>(std::string("level")), 7);
}

TEST_F(RemoteConfigTest, TheShippedSettingsDeclareTheStrategyAtStartUp) {
    // The settings asset and the start-up registration both have to come before Boot, which is
    // when the settings are applied.
    engine.GetAssets().Write("resources/Publisher Settings/RemoteConfigSettings.json",
                             R"({"type": "RemoteConfigSettings", "remoteValArray": [
            {"AppVariableName": "monetization_strategy", "varType": "Int_",
             "defaultValue": "3"}]})");
    RegisterGameServicesStartup();
    WriteScenes({"Splash"});
    Boot();
    const RemoteConfig::RemoteConfigSettings& s = RemoteConfig::GetSettings();
    ASSERT_EQ(s.remoteValArray.size(), 1u);
    EXPECT_EQ(s.remoteValArray[0].AppVariableName, "monetization_strategy");
    EXPECT_EQ(s.remoteValArray[0].varType, VarType::Int_);
    // A new settings record holds ten empty entries.
    EXPECT_EQ(RemoteConfig::RemoteConfigSettings{}.remoteValArray.size(), 10u);
}

// A fetcher in a scene with a label; the strategy it reports for each server answer.
TEST_F(RemoteConfigTest, TheStrategyBecomesTheDimensionAndTheLabelOfStrategyPlusOne) {
    // The strategy is zero-based while the shown number is one higher: 3 becomes
    // "monetizationStrategy04" and "Strategy #4". The dimension pads to two digits but does not
    // cut longer numbers, so 99 gives 100. Missing, empty, non-numeric and fractional answers all
    // end in 3, as the scene sets no default of its own. Note that "2.5" is refused here, whereas
    // a direct int32 read would round it to 2.
    struct Case {
        const char* served;  // the remote_variables.json text
        int strategy;
        const char* dimension;
        const char* label;
    };
    const Case cases[] = {
        {"{}", 3, "monetizationStrategy04", "Strategy #4"},
        {R"({"monetization_strategy": "2"})", 2, "monetizationStrategy03", "Strategy #3"},
        {R"({"monetization_strategy": 9})", 9, "monetizationStrategy10", "Strategy #10"},
        {R"({"monetization_strategy": "99"})", 99, "monetizationStrategy100", "Strategy #100"},
        {R"({"monetization_strategy": "abc"})", 3, "monetizationStrategy04", "Strategy #4"},
        {R"({"monetization_strategy": "2.5"})", 3, "monetizationStrategy04", "Strategy #4"},
        {R"({"monetization_strategy": ""})", 3, "monetizationStrategy04", "Strategy #4"},
    };
    // Each case is a fresh start in one test body, so it repeats the fixture's set-up: reset, data
    // folder, served file, delay, SDK start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        Reset();
        SdkSettings::SetDataFolder(data.GetPath());
        data.Write("remote_variables.json", c.served);
        SdkSettings::SetInitializationDelay(0);
        Sdks::Start();
        // Several cases expect the same strategy lines, so lines from the previous case must go or
        // they would satisfy this one.
        log.Clear();
        engine.LoadScene(R"({"entities": [
            {"name": "Label", "components": [{"type": "UIRect"}, {"type": "Text"}]},
            {"name": "Fetcher", "components": [{"type": "RemoteConfigFetcher",
                "strategyTXT": {"ref": "Label"}}]}]})");
        Scene& scene = engine.Get().GetActiveScene();
        auto* fetcher = scene.Find("Fetcher")->GetComponent<RemoteConfigFetcher>();
        // The SDKs were ready before the scene loaded, so the fetch is complete without running a
        // frame.
        ASSERT_TRUE(fetcher->IsFetched());
        EXPECT_EQ(fetcher->GetMonetizationStrategy(), c.strategy);
        EXPECT_EQ(Sdks::GetAnalytics().GetCustomDimension01(), c.dimension);
        EXPECT_EQ(scene.Find("Label")->GetComponent<Text>()->GetText(), c.label);
        EXPECT_TRUE(Logged("Monetization Strategy is: " + std::to_string(c.strategy)));
        EXPECT_TRUE(Logged(std::string("Dimension: ") + c.dimension));
    }
}

TEST_F(RemoteConfigTest, TheFetcherWaitsForTheAdSdkAndASecondFetcherDoesNothing) {
    Serve(R"({"monetization_strategy": "1"})", 0.5f);
    engine.LoadScene(R"({"entities": [
        {"name": "Fetcher", "components": [{"type": "RemoteConfigFetcher",
            "defaultMonetizationStrategy": "5"}]},
        {"name": "Second", "components": [{"type": "RemoteConfigFetcher"}]}]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* first = scene.Find("Fetcher")->GetComponent<RemoteConfigFetcher>();
    auto* second = scene.Find("Second")->GetComponent<RemoteConfigFetcher>();
    int fetchedEvents = 0;
    // Adding the listener after the scene has loaded is early enough, because the 0.5 s delay
    // holds the fetch back.
    first->OnConfigFetched.AddListener([&] { ++fetchedEvents; });
    EXPECT_EQ(RemoteConfigFetcher::Instance.Get(), first);

    // At 0.3 s the SDK is still starting: the fetcher reports the scene's default of 5 and has not
    // touched the analytics dimension.
    engine.RunSeconds(0.3f);
    EXPECT_FALSE(first->IsFetched());
    EXPECT_EQ(first->GetMonetizationStrategy(), 5);
    EXPECT_EQ(Sdks::GetAnalytics().GetCustomDimension01(), "");

    // Now 0.6 s have passed, and the served 1 replaces the default.
    engine.RunSeconds(0.3f);
    EXPECT_TRUE(first->IsFetched());
    EXPECT_EQ(first->GetMonetizationStrategy(), 1);
    EXPECT_EQ(fetchedEvents, 1);
    EXPECT_FALSE(second->IsFetched());
    int dimensions = 0;
    // Each comparison adds 1 for a line that starts with the prefix. One line in total means the
    // second fetcher set no dimension.
    for (const std::string& l : Lines()) dimensions += l.rfind("Dimension: ", 0) == 0;
    EXPECT_EQ(dimensions, 1);
}

// A splash scene holding the waiter and one level scene; progression leaves the splash to it.
class InitializationWaiterTest : public RemoteConfigTest {
protected:
    // Boot takes an index into the build list, so "Splash" is 0 and "Other" is 2. Both scenes hold
    // a waiter, which lets the tests compare the same component inside and outside the splash.
    void StartGame(const std::string& firstScene) {
        engine.WriteBuildList({"Splash", "Level1", "Other"});
        const std::string waiter = R"({"entities": [
            {"name": "Waiter", "components": [{"type": "InitializationWaiter"}]}]})";
        engine.WriteScene("Splash", waiter);
        engine.WriteScene("Level1", R"({"entities": []})");
        engine.WriteScene("Other", waiter);
        // With automatic loading off, leaving the splash can only come from the waiter.
        WriteModule("Progress",
                    R"({"type": "ProgressManagerSettings", "AutoLoadAtSplash": false})");
        SdkSettings::SetInitializationDelay(0.2f);
        // One SDK is slower than the rest, 0.6 s against 0.2 s, so a waiter that fired on the
        // first ready SDK would be caught.
        SdkSettings::SetInitializationDelay(SdkId::Attribution, 0.6f);
        InstallSdks(engine.Get());
        Boot(firstScene == "Splash" ? 0 : 2);
    }
    static std::string Active() { return SceneManager::GetActiveSceneName(); }
    int AllInitializedLines() const {
        int n = 0;
        for (const std::string& l : Lines()) n += l == "All initialized";
        return n;
    }
};

TEST_F(InitializationWaiterTest, TheSplashWaitsForEverySdkThenLoadsTheCurrentLevelOnce) {
    StartGame("Splash");
    // At 0.5 s the attribution SDK is the only one outstanding, and that alone keeps the splash
    // up.
    engine.RunSeconds(0.5f);
    EXPECT_EQ(Active(), "Splash");
    EXPECT_EQ(AllInitializedLines(), 0);
    engine.RunSeconds(0.3f);
    EXPECT_EQ(AllInitializedLines(), 1);
    // The extra time lets the scene load finish and would expose a second firing.
    engine.RunSeconds(0.5f);
    EXPECT_EQ(Active(), "Level1");
    EXPECT_EQ(AllInitializedLines(), 1);
}

TEST_F(InitializationWaiterTest, OutsideTheSplashFiringOnlyLogs) {
    StartGame("Other");
    engine.RunSeconds(1.5f);
    // The waiter fires as usual, but the active scene stays "Other" because only the splash is
    // left for a level.
    EXPECT_EQ(AllInitializedLines(), 1);
    EXPECT_EQ(Active(), "Other");
    auto* waiter =
        engine.Get().GetActiveScene().Find("Waiter")->GetComponent<InitializationWaiter>();
    EXPECT_TRUE(waiter->IsAllInitialized());
}

}  // namespace
}  // namespace nw::test
