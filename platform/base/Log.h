#pragma once
// The engine's log. Each line is written exactly as given (rich-text tags included) to
// standard output, to the log file when one is open, and to every sink.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nw {

class Object;

enum class LogChannel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogChannel channel, const std::string& line)>;

    // Writes line on the information channel; context names the object it concerns.
    static void Info(std::string_view line, const Object* context = nullptr);
    static void Warning(std::string_view line, const Object* context = nullptr);
    static void Error(std::string_view line, const Object* context = nullptr);
    static void Write(LogChannel channel, std::string_view line, const Object* context = nullptr);

    // Adds a sink; the returned id removes it again. Sinks are called in order of addition.
    static std::uint64_t AddSink(Sink sink);
    static void RemoveSink(std::uint64_t id);
    // Appends every later line to path (created if needed); an empty path closes the file.
    // Returns false when the file cannot be opened.
    static bool SetFile(const std::string& path);
    // Turns writing to standard output on or off (tests keep it quiet).
    static void SetConsoleEnabled(bool enabled);
};

}  // namespace nw
