#include "platform/sdk/SdkEventLog.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/core/TraceEvents.h"
#include "platform/sdk/SdkSettings.h"

namespace nw {

std::string SdkEventLog::FormatLine(const std::string& kind, const std::string& name,
                                    const std::vector<TraceField>& fields) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const TraceField& f : fields) {
        std::visit([&](const auto& v) { values[f.key] = v; }, f.value);
    }
    nlohmann::ordered_json line;
    line["kind"] = kind;
    line["name"] = name;
    line["fields"] = std::move(values);
    // Names come from level data and may hold any bytes; a bad sequence must not throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SdkEventLog::Write(const std::string& kind, const std::string& name,
                        const std::vector<TraceField>& fields) {
    const std::string path = SdkSettings::GetAnalyticsFilePath();
    if (!path.empty()) {
        // Opened per call so that every line is on disk at once, even if the game is killed.
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out) {
            out << FormatLine(kind, name, fields) << '\n';
        } else {
            static std::set<std::string> reported;
            if (reported.insert(path).second) {
                Log::Error("SDK stand-in: cannot append to the analytics record \"" + path + "\".");
            }
        }
    }
    Trace::Emit(trace_events::Analytics, {{"name", name}});
}

}  // namespace nw
