#pragma once
// Typed reads of the ad-mediation SDK's remote variables. A variable is a name with a string
// value that the server may or may not supply; when it supplies none, the default declared
// for that name in the remote-config settings (the settings asset "RemoteConfigSettings")
// is used. Every failure ends in the type's default value (0, false or ""), never in a throw.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nw {

class RemoteConfig {
public:
    // One declared remote variable, as edited in the settings asset.
    struct RemoteConfigValuesClass {
        // The type the default is declared as.
        enum class myEnum : std::int32_t {
            Int_ = 0,
            Float_ = 1,
            Bool_ = 2,
            Long_ = 3,
            Double_ = 4,
            String_ = 5,
        };

        // An experiment value's name; carried, not read.
        std::string MaxExperimentVal;
        // The remote variable's name; empty marks an unused entry.
        std::string AppVariableName;
        myEnum varType = myEnum::Int_;
        // The default, as text.
        std::string defaultValue;
    };

    // The declared remote variables.
    struct RemoteConfigSettings {
        // A new one holds 10 empty entries.
        std::vector<RemoteConfigValuesClass> remoteValArray =
            std::vector<RemoteConfigValuesClass>(10);
    };

    // The variable's value as T, or T's default (0, false, "") when it cannot be had: no
    // name, the ad SDK not yet initialised, a value that does not convert, or no server value
    // and no declared default of T's type. T is one of int32, float, bool, int64, double and
    // string. A server value is read as the first of a bool ("True"/"False", any case), an
    // int32, an int64 and a double that parses, else as text, and then converted to T:
    // fractions round to the nearest integer (halves to even), a bool is 1 or 0, a number is
    // true when non-zero, text is parsed as T; out-of-range values give the default.
    template <class T>
    static T LoadremoteData(const std::optional<std::string>& variableName);

    // The declared variables, created (10 empty entries) when there are none yet.
    static const RemoteConfigSettings& GetSettings();
    // Replaces the declared variables.
    static void ApplySettings(RemoteConfigSettings newSettings);

    // text as a decimal int32: optional white space around an optional sign and digits;
    // nothing when it is not one or out of range.
    static std::optional<std::int32_t> ReadInt32(const std::string& text);

    // Start-up (phase one): applies the first "RemoteConfigSettings" asset under the resource
    // folder "Publisher Settings"; without one the settings stay as they are.
    static void LoadSettingsAsset();

    // Forgets the declared variables (tests).
    static void ResetForTesting();

private:
    static inline std::unique_ptr<RemoteConfigSettings> _settings =
        std::make_unique<RemoteConfigSettings>();
};

extern template std::int32_t RemoteConfig::LoadremoteData<std::int32_t>(
    const std::optional<std::string>&);
extern template float RemoteConfig::LoadremoteData<float>(const std::optional<std::string>&);
extern template bool RemoteConfig::LoadremoteData<bool>(const std::optional<std::string>&);
extern template std::int64_t RemoteConfig::LoadremoteData<std::int64_t>(
    const std::optional<std::string>&);
extern template double RemoteConfig::LoadremoteData<double>(const std::optional<std::string>&);
extern template std::string RemoteConfig::LoadremoteData<std::string>(
    const std::optional<std::string>&);

}  // namespace nw
