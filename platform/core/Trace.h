#pragma once
// The run trace: JSON lines, one object per event, each with "frame", "time" (game
// seconds) and "event" followed by the event's own fields. No wall-clock time is written,
// so two runs with one seed give the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nw {

struct TraceField {
    std::string key;
    std::variant<std::int64_t, double, bool, std::string> value;
    TraceField(std::string k, int v) : key(std::move(k)), value(static_cast<std::int64_t>(v)) {}
    TraceField(std::string k, std::int64_t v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, std::uint64_t v)
        : key(std::move(k)), value(static_cast<std::int64_t>(v)) {}
    TraceField(std::string k, float v) : key(std::move(k)), value(static_cast<double>(v)) {}
    TraceField(std::string k, double v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, bool v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    TraceField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
};

class Trace {
public:
    // Starts writing to path (truncating it); false when it cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    // Writes one event line (nothing when no trace is open).
    static void Emit(std::string_view event, const std::vector<TraceField>& fields = {});
    // Also prints every event to standard output in a short readable form (the demo does).
    static void SetEcho(bool echo);
    // Formats one line without writing it (tests).
    static std::string Format(std::string_view event, const std::vector<TraceField>& fields);
};

}  // namespace nw
