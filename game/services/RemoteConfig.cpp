/*
 * Answers typed lookups of remote variables. A non-empty server answer is first read as whatever
 * its text looks like and then converted to the requested type; an empty one sends the lookup to
 * the declared defaults in _settings. Those come from the settings asset, so LoadSettingsAsset or
 * ApplySettings has to run before a lookup can find a default. Failures yield T{}, which a caller
 * can't tell from a genuine zero, false or empty text.
 */
#include "game/services/RemoteConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <variant>

#include "game/services/RemoteConfigSettingsAsset.h"
#include "platform/core/Resources.h"
#include "platform/sdk/IAdMediationSdk.h"
#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/Sdks.h"

namespace nw {

namespace {

using VarType = RemoteConfig::RemoteConfigValuesClass::myEnum;
// A server value as read: the first reading that parses.
using RemoteValue = std::variant<bool, std::int32_t, std::int64_t, double, std::string>;

void DebugLog(const std::string& message) {
    Sdks::GetPublisher().DebugLog(message);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // For "  5 " first and last are both index 2, which gives length 1; the last position exists
    // because the first was found.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Number text without surrounding space and without a leading plus, which from_chars does
// not take (a plus followed by a minus stays, and so does not parse).
std::string_view NumberText(std::string_view text) {
    text = Trim(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

template <class N>
std::optional<N> ParseNumber(std::string_view text) {
    text = NumberText(text);
    if (text.empty()) return std::nullopt;
    N value{};
    const char* end = text.data() + text.size();
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<N>) {
        r = std::from_chars(text.data(), end, value, std::chars_format::general);
    } else {
        r = std::from_chars(text.data(), end, value, 10);
    }
    // The whole text must be used up: "12.5" read as an int32 stops at the point and is refused,
    // which lets ReadServerValue go on to the double reading.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<N>) {
        // "inf" and "nan" are words, not numbers a server would mean.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    auto equals = [text](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // The cast keeps tolower defined for bytes that are negative as a plain char. The
            // words passed in must be lower case, because only the text is folded.
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        }
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

// Integers before fractions, and fractions as doubles: a float reading would cut both a
// double's digits and an int64's beyond 2^24.
RemoteValue ReadServerValue(const std::string& text) {
    if (auto b = ParseBool(text)) return *b;
    if (auto i = ParseNumber<std::int32_t>(text)) return *i;
    if (auto l = ParseNumber<std::int64_t>(text)) return *l;
    if (auto d = ParseNumber<double>(text)) return *d;
    // Text that is neither bool nor number is returned as it came, with its surrounding spaces.
    return text;
}

// Nearest integer, halves to the even neighbour, when it lies within I's range.
template <class I>
std::optional<I> RoundToInteger(double x) {
    double r = std::floor(x);
    const double diff = x - r;
    // 2.5 has the even floor 2 and stays 2, while 3.5 has the odd floor 3 and becomes 4; -2.5 has
    // floor -3 and becomes -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // Both limits are exact as doubles: -2^31 or -2^63, and 2^31 or 2^63 just past the top.
    const double low = static_cast<double>(std::numeric_limits<I>::min());
    const double high = -low;
    // Tested after rounding, because 2147483647.5 rounds up to 2^31 and no longer fits an int32.
    // The cast below is undefined outside this range.
    if (!(r >= low && r < high)) return std::nullopt;
    return static_cast<I>(r);
}

std::string FormatDouble(double value) {
    char buffer[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, well within 64 characters.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// The general value conversion: numbers between numeric types, bools as 1 and 0, numbers to
// bools by being non-zero, text parsed as T. Nothing when it cannot be done.
template <class T>
std::optional<T> ConvertTo(const RemoteValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<T> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if constexpr (std::is_same_v<V, std::string>) {
                    return v;
                } else if constexpr (std::is_same_v<V, bool>) {
                    return std::string(v ? "True" : "False");
                } else if constexpr (std::is_same_v<V, double>) {
                    return FormatDouble(v);
                } else {
                    return std::to_string(v);
                }
            } else if constexpr (std::is_same_v<V, std::string>) {
                if constexpr (std::is_same_v<T, bool>) {
                    return ParseBool(v);
                } else {
                    return ParseNumber<T>(v);
                }
            } else if constexpr (std::is_same_v<T, bool>) {
                // This comes ahead of the numeric branches, so 0.5 gives true instead of being
                // rounded to 0 first.
                return v != V{};
            } else if constexpr (std::is_same_v<V, bool>) {
                return static_cast<T>(v ? 1 : 0);
            } else if constexpr (std::is_floating_point_v<T>) {
                const double d = static_cast<double>(v);
                if constexpr (std::is_same_v<T, float>) {
                    // Narrowing a double beyond float's range is undefined, so 1e39 asked for as a
                    // float gives nothing.
                    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
                }
                return static_cast<T>(d);
            } else if constexpr (std::is_same_v<V, double>) {
                return RoundToInteger<T>(v);
            } else {
                // A server's "3000000000" is held as an int64: it converts to int64 unchanged but
                // to int32 gives nothing, rather than a wrapped number.
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
                    return std::nullopt;
                }
                return static_cast<T>(v);
            }
        },
        value);
}

// The declared type a default must have to be read as T.
template <class T>
constexpr VarType DeclaredType() {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return VarType::Int_;
    } else if constexpr (std::is_same_v<T, bool>) {
        return VarType::Bool_;
    } else if constexpr (std::is_same_v<T, float>) {
        return VarType::Float_;
    } else if constexpr (std::is_same_v<T, double>) {
        return VarType::Double_;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return VarType::Long_;
    } else {
        static_assert(std::is_same_v<T, std::string>);
        return VarType::String_;
    }
}

// Stricter than the path for server answers, as the text must already have the form of T. For an
// int32, "2.6" gives nothing here, while from the server it is read as a double and rounded to 3.
// Likewise "1" is no bool here, but converts to true there.
template <class T>
std::optional<T> ReadDeclared(const std::string& text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(text);
    } else {
        return ParseNumber<T>(text);
    }
}

}  // namespace

// Gives callers outside this file the same integer parsing: " +42 " gives 42, "42.0" gives
// nothing.
std::optional<std::int32_t> RemoteConfig::ReadInt32(const std::string& text) {
    return ParseNumber<std::int32_t>(text);
}

template <class T>
T RemoteConfig::LoadremoteData(const std::optional<std::string>& variableName) {
    if (!variableName) {
        DebugLog("Aborting - Attempting to load remote data for a null object.");
        return T{};
    }
    IAdMediationSdk& ads = Sdks::GetAdMediation();
    // Before initialisation the result is T{} even when a default is declared, so callers must
    // wait rather than count on the default.
    if (!ads.IsInitialized()) {
        DebugLog(
            "Remote parameters were requested before the ad SDK finished initialising; "
            "wait for its initialisation before loading remote data.");
        return T{};
    }
    const std::string answer = ads.GetRemoteVariables().GetString(*variableName, "");
    if (!answer.empty()) {
        DebugLog("Remote Variable found from server! : remoteValStr = " + answer);
        // An answer that can't be converted also ends here with T{}; the declared defaults stand
        // in for a missing answer, not for an unusable one.
        return ConvertTo<T>(ReadServerValue(answer)).value_or(T{});
    }
    for (const RemoteConfigValuesClass& entry : GetSettings().remoteValArray) {
        if (entry.AppVariableName.empty() || entry.AppVariableName != *variableName) continue;
        // One name may be declared under several types; the search goes on past the others to the
        // entry of the requested type. The first entry matching both decides, even if its text
        // doesn't parse.
        if (entry.varType != DeclaredType<T>()) continue;
        if (std::optional<T> value = ReadDeclared<T>(entry.defaultValue)) return *value;
        DebugLog("VARIABLE NOT FOUND IN SETTINGS WINDOW");
        return T{};
    }
    return T{};
}

// The template's body is visible only in this file, so each type callers use must be instantiated
// here. A new type also needs a branch in DeclaredType.
template std::int32_t RemoteConfig::LoadremoteData<std::int32_t>(const std::optional<std::string>&);
template float RemoteConfig::LoadremoteData<float>(const std::optional<std::string>&);
template bool RemoteConfig::LoadremoteData<bool>(const std::optional<std::string>&);
template std::int64_t RemoteConfig::LoadremoteData<std::int64_t>(const std::optional<std::string>&);
template double RemoteConfig::LoadremoteData<double>(const std::optional<std::string>&);
template std::string RemoteConfig::LoadremoteData<std::string>(const std::optional<std::string>&);

const RemoteConfig::RemoteConfigSettings& RemoteConfig::GetSettings() {
    // Created on first use, so a lookup made before any settings were applied works on a
    // default-constructed object instead of a null pointer.
    if (!_settings) _settings = std::make_unique<RemoteConfigSettings>();
    return *_settings;
}

void RemoteConfig::ApplySettings(RemoteConfigSettings newSettings) {
    // Replaces the whole object, so a reference obtained earlier from GetSettings must not be kept
    // across this call.
    _settings = std::make_unique<RemoteConfigSettings>(std::move(newSettings));
}

void RemoteConfig::LoadSettingsAsset() {
    for (Asset* asset : Resources::Get().LoadAll("Publisher Settings")) {
        if (auto* declared = dynamic_cast<RemoteConfigSettingsAsset*>(asset)) {
            // The first settings asset found wins and the rest are ignored; with none, the current
            // settings stay as they are.
            ApplySettings(RemoteConfigSettings{declared->remoteValArray});
            return;
        }
    }
}

void RemoteConfig::ResetForTesting() {
    // The next GetSettings call builds a fresh object.
    _settings.reset();
}

}  // namespace nw
