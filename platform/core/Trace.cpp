/*
 * Writes game events as JSON lines to one process-wide file and can echo them to standard output.
 * The open file and the echo switch are function-local statics handed out by reference, so Open,
 * Close and SetEcho decide what the next Emit does. Emit turns an event into a line through
 * Format; the echo has its own formatting and works even with no file open.
 */
#include "platform/core/Trace.h"

#include <cstdio>

#include <fmt/format.h>

#include "platform/core/Time.h"

namespace nw {

namespace {
std::FILE*& GetFile() {
    static std::FILE* file = nullptr;
    return file;
}

bool& GetEcho() {
    static bool echo = false;
    return echo;
}

// "[  5.24 s] OnLevelCompleted level=1" for people watching a demo.
void EchoEvent(std::string_view event, const std::vector<TraceField>& fields) {
    std::string line = fmt::format("[{:7.2f} s] {}", Time::GetTimeExact(), event);
    for (const TraceField& f : fields) {
        line += " " + f.key + "=";
        if (auto* i = std::get_if<std::int64_t>(&f.value)) {
            line += std::to_string(*i);
        } else if (auto* d = std::get_if<double>(&f.value)) {
            // The shortest text that reads back as the same double: 0.5 prints as 0.5 here, where
            // Format writes 0.5000.
            line += fmt::format("{}", *d);
        } else if (auto* b = std::get_if<bool>(&f.value)) {
            line += *b ? "true" : "false";
        } else {
            line += std::get<std::string>(f.value);
        }
    }
    std::puts(line.c_str());
}

void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up do not compare below 0x20 and pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += fmt::format("\\u{:04x}", c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}
}  // namespace

bool Trace::Open(const std::string& path) {
    // The earlier trace is closed even if the new path then fails to open, which leaves no trace
    // active.
    Close();
    // Binary mode keeps Windows from turning "\n" into "\r\n", so the bytes match across
    // platforms.
    GetFile() = std::fopen(path.c_str(), "wb");
    return GetFile() != nullptr;
}

void Trace::Close() {
    if (GetFile()) std::fclose(GetFile());
    GetFile() = nullptr;
}

bool Trace::IsOpen() {
    return GetFile() != nullptr;
}

std::string Trace::Format(std::string_view event, const std::vector<TraceField>& fields) {
    std::string line = fmt::format(
        "{{\"frame\":{},\"time\":{:.4f},\"event\":", Time::GetFrameCount(), Time::GetTimeExact());
    AppendJsonString(line, std::string(event));
    for (const TraceField& f : fields) {
        line += ',';
        AppendJsonString(line, f.key);
        line += ':';
        if (auto* i = std::get_if<std::int64_t>(&f.value)) {
            line += std::to_string(*i);
        } else if (auto* d = std::get_if<double>(&f.value)) {
            line += fmt::format("{:.4f}", *d);
        } else if (auto* b = std::get_if<bool>(&f.value)) {
            line += *b ? "true" : "false";
        } else {
            AppendJsonString(line, std::get<std::string>(f.value));
        }
    }
    line += '}';
    return line;
}

void Trace::SetEcho(bool echo) {
    GetEcho() = echo;
}

void Trace::Emit(std::string_view event, const std::vector<TraceField>& fields) {
    // Log events are kept out of the echo but still reach the file.
    if (GetEcho() && event != "log") EchoEvent(event, fields);
    std::FILE* f = GetFile();
    if (!f) return;
    std::string line = Format(event, fields);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), f);
    // Flushing per event means a crash of the process does not lose the events before it.
    std::fflush(f);
}

}  // namespace nw
