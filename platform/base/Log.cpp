/*
 * Passes each line to standard output, then the log file, then the sinks, all held in one shared
 * state. Only sinks learn the channel; the other two receive the bare line.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <vector>

namespace nw {

namespace {
struct SinkEntry {
    std::uint64_t id;
    Log::Sink sink;
};
struct LogState {
    std::vector<SinkEntry> sinks;
    std::uint64_t nextId = 1;
    std::FILE* file = nullptr;
    bool console = true;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
// Built on first use, so logging also works from static initialisers in other files.
LogState& GetState() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Info(std::string_view line, const Object* context) {
    Write(LogChannel::Info, line, context);
}
void Log::Warning(std::string_view line, const Object* context) {
    Write(LogChannel::Warning, line, context);
}
void Log::Error(std::string_view line, const Object* context) {
    Write(LogChannel::Error, line, context);
}

void Log::Write(LogChannel channel, std::string_view line, const Object*) {
    LogState& s = GetState();
    if (s.console) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushing every line keeps what was logged before a crash.
        std::fflush(s.file);
    }
    if (s.sinks.empty()) return;
    std::string text(line);
    // A sink may add or remove sinks; iterate over a copy.
    std::vector<SinkEntry> sinks = s.sinks;
    // Because of the copy, a sink removed during this loop still gets the current line, and one
    // added starts with the next.
    for (const SinkEntry& e : sinks) e.sink(channel, text);
}

std::uint64_t Log::AddSink(Sink sink) {
    LogState& s = GetState();
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer sink.
    std::uint64_t id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(std::uint64_t id) {
    auto& sinks = GetState().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

bool Log::SetFile(const std::string& path) {
    LogState& s = GetState();
    // The old file is closed before the new one is tried, so a failed open leaves no log file at
    // all.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetConsoleEnabled(bool enabled) {
    GetState().console = enabled;
}

}  // namespace nw
