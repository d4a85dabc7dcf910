#pragma once
// A parsed input script: timed pointer presses, moves, releases, taps and drags in screen
// pixels. The format is described in docs/playing.md.

#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputScriptEvent.h"

namespace nw {

class InputScript {
public:
    // A script is at most this many bytes, and each line at most kMaxLineBytes: anything larger
    // is not a script (a device, a binary file) and is refused before it is read whole.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 1024;

    // Parses script text; fileName is used in messages. On a bad line returns none and sets
    // *error (when given) to "<fileName>:<line>: <what is wrong>".
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            std::string* error);
    // Reads and parses the file at path, line by line within the limits above; a file that
    // cannot be read is an error too.
    static std::optional<InputScript> Load(const std::string& path, std::string* error);

    // Events in file order (their times never decrease).
    const std::vector<InputScriptEvent>& GetEvents() const { return events_; }
    const std::string& GetFileName() const { return fileName_; }

private:
    std::string fileName_;
    std::vector<InputScriptEvent> events_;
};

}  // namespace nw
