#pragma once
// How the local SDK stand-ins behave: where they record their calls, how long each takes to
// initialise, where the remote variables come from, whether this is a development build and
// how the store review service answers. The application sets these at start-up, before
// Sdks::Start; tests change them freely.

#include <string>

#include "platform/sdk/ReviewErrorCode.h"
#include "platform/sdk/SdkId.h"

namespace nw {

class SdkSettings {
public:
    // Seconds of unscaled time an SDK takes to initialise unless set otherwise.
    static constexpr float kDefaultInitializationDelay = 0.1f;
    // Seconds of unscaled time a review request or launch takes unless set otherwise.
    static constexpr float kDefaultReviewDelay = 0.5f;

    // Folder that holds analytics.jsonl and, by default, remote_variables.json; empty (the
    // default) records nothing to disk.
    static void SetDataFolder(const std::string& path);
    static const std::string& GetDataFolder();
    // Full path of the call record, or empty without a data folder.
    static std::string GetAnalyticsFilePath();

    // Delay of every SDK (negative values count as 0); applies to stand-ins started later.
    static void SetInitializationDelay(float seconds);
    // Delay of one SDK (negative values count as 0).
    static void SetInitializationDelay(SdkId id, float seconds);
    static float GetInitializationDelay(SdkId id);

    // JSON file of remote variables ({"name": "value", ...}); empty means
    // <data folder>/remote_variables.json.
    static void SetRemoteVariablesFile(const std::string& path);
    // The file actually read (empty when neither a file nor a data folder is set).
    static std::string GetRemoteVariablesFile();

    // Development builds show the publisher SDK's debug overlay.
    static void SetDevelopmentBuild(bool development);
    static bool IsDevelopmentBuild();

    // How long review requests and launches take, and the error each one ends with
    // (ReviewErrorCode::NoError for success).
    static void SetReviewDelay(float seconds);
    static float GetReviewDelay();
    static void SetReviewRequestError(ReviewErrorCode error);
    static ReviewErrorCode GetReviewRequestError();
    static void SetReviewLaunchError(ReviewErrorCode error);
    static ReviewErrorCode GetReviewLaunchError();

    // The stand-ins' own settings file in the data folder, "sdk_stand_ins.json" (empty
    // without a data folder).
    static std::string GetStandInFile();
    // Applies a stand-in settings file: a JSON object with any of "initializationDelay" (seconds
    // for every SDK, or an object of SDK names to seconds), "reviewDelay" (seconds),
    // "reviewRequestError" and "reviewLaunchError" (ReviewErrorCode names). A missing file
    // changes nothing. Returns false with error naming the file and the key at fault; nothing
    // is applied then.
    static bool LoadStandInFile(const std::string& path, std::string& error);

    // Every setting back to its default (tests).
    static void ResetForTesting();
};

}  // namespace nw
