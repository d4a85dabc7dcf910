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
    // Parses script text; fileName is used in messages. On a bad line returns none and sets
    // *error (when given) to "<fileName>:<line>: <what is wrong>".
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            std::string* error);
    // Reads and parses the file at path; a file that cannot be read is an error too.
    static std::optional<InputScript> Load(const std::string& path, std::string* error);

    // Events in file order (their times never decrease).
    const std::vector<InputScriptEvent>& GetEvents() const { return events_; }
    const std::string& GetFileName() const { return fileName_; }

private:
    std::string fileName_;
    std::vector<InputScriptEvent> events_;
};

}  // namespace nw
