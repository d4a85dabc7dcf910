/*
 * Reads an input script into a list of timed events, one per line that is not blank or a comment.
 * Load checks the size limits while reading and passes the whole text to Parse, which cuts it into
 * lines, strips comments and has ParseLine fill one event at a time. The first problem ends the
 * work, and no partial script is returned. The helpers pass around views into the caller's text,
 * so that text has to outlive them; an event copies what it keeps.
 */
#include "platform/input/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

namespace nw {

namespace {

// The result is a view into s. Dropping \r lets files with Windows line ends parse the same.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\f\v";
    std::size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// The tokens point into s itself, which ParseLine relies on to find a token's offset in the line.
// The unsigned char cast matters because isspace is undefined for negative values.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Parses a whole token as a finite number; on failure says why in problem.
bool ParseNumber(std::string_view token, double& out, std::string& problem) {
    double v = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12px". It also reports values too large for a double.
    if (ec != std::errc() || end != token.data() + token.size()) {
        problem = fmt::format("\"{}\" is not a number", token);
        return false;
    }
    // from_chars accepts "inf" and "nan", which would slip past the range checks that follow.
    if (!std::isfinite(v)) {
        problem = fmt::format("\"{}\" is not a finite number", token);
        return false;
    }
    out = v;
    return true;
}

std::string LineTooLong(const std::string& fileName, int lineNumber) {
    return fmt::format("{}:{}: the line is longer than {} bytes", fileName, lineNumber,
                       InputScript::kMaxLineBytes);
}

// One event word: numbers is the exact count of values it takes, shape is how messages show them.
struct Verb {
    const char* name;
    InputScriptEvent::Kind kind;
    int numbers;
    const char* shape;
};

constexpr Verb kVerbs[] = {
    {"down", InputScriptEvent::Kind::Down, 2, "X Y"},
    {"move", InputScriptEvent::Kind::Move, 2, "X Y"},
    {"up", InputScriptEvent::Kind::Up, 0, ""},
    {"tap", InputScriptEvent::Kind::Tap, 2, "X Y or @NAME"},
    {"drag", InputScriptEvent::Kind::Drag, 5, "X1 Y1 X2 Y2 D"},
};

// Reads one non-blank line (comment removed) into event; returns the problem or "".
std::string ParseLine(std::string_view line, double previousTime, InputScriptEvent& event) {
    std::vector<std::string_view> tokens = Split(line);
    std::string problem;
    double time = 0;
    // tokens[0] exists because Parse skips blank lines before calling.
    if (!ParseNumber(tokens[0], time, problem)) {
        return fmt::format("expected a time in seconds first, but {}", problem);
    }
    if (time < 0) return fmt::format("the time {} is negative", tokens[0]);
    // Equal times are allowed, so several events may share a moment and keep their file order.
    if (time < previousTime) {
        return fmt::format("the time {} is earlier than the previous event's time {}", tokens[0],
                           previousTime);
    }
    event.time = time;
    if (tokens.size() < 2) return "missing the event after the time (down, move, up, tap or drag)";
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs) {
        if (tokens[1] == v.name) verb = &v;
    }
    if (!verb) {
        return fmt::format("unknown event \"{}\" (expected down, move, up, tap or drag)",
                           tokens[1]);
    }
    event.kind = verb->kind;

    // Handled before the count check, since a name may split into any number of tokens. For "1.5
    // tap @Guard Two" the @ is at offset 8, so the name is taken from offset 9: "Guard Two". A #
    // cannot be part of it, as Parse has already cut the line there.
    if (verb->kind == InputScriptEvent::Kind::Tap && tokens.size() >= 3 && tokens[2][0] == '@') {
        // The name is the rest of the line, so entity names with spaces work.
        std::string_view rest = line.substr(tokens[2].data() - line.data() + 1);
        event.target = std::string(Trim(rest));
        event.kind = InputScriptEvent::Kind::TapNamed;
        if (event.target.empty()) return "\"tap @\" needs the name of an entity after the @";
        return {};
    }

    // Leaves out the time and the word: "2 drag 0 0 100 50 0.5" has 7 tokens and so 5 numbers.
    const int given = static_cast<int>(tokens.size()) - 2;
    if (given != verb->numbers) {
        if (verb->numbers == 0) {
            return fmt::format("\"{}\" takes no numbers, got {}", verb->name, given);
        }
        return fmt::format("\"{}\" takes {} numbers ({}), got {}", verb->name, verb->numbers,
                           verb->shape, given);
    }
    // Sized for drag, the longest form. The count check above keeps the loop within it, and unused
    // entries stay 0, so "up" gets the position (0, 0).
    double v[5] = {};
    for (int i = 0; i < given; ++i) {
        if (!ParseNumber(tokens[2 + i], v[i], problem)) {
            return fmt::format("\"{}\": {}", verb->name, problem);
        }
    }
    event.from = Vector2(static_cast<float>(v[0]), static_cast<float>(v[1]));
    if (verb->kind == InputScriptEvent::Kind::Drag) {
        event.to = Vector2(static_cast<float>(v[2]), static_cast<float>(v[3]));
        event.duration = v[4];
        if (event.duration < 0) {
            return fmt::format("\"drag\": the duration {} is negative", tokens[6]);
        }
    }
    return {};
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              std::string* error) {
    InputScript script;
    script.fileName_ = fileName;
    std::string_view rest(text);
    int lineNumber = 0;
    double previousTime = 0;
    // The second condition gives an empty text one pass, which ends in a valid script without
    // events. A final newline adds no extra line.
    while (!rest.empty() || lineNumber == 0) {
        ++lineNumber;
        std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        // Measured before the comment is cut off, so long comments count too, as they do in Load.
        if (line.size() > kMaxLineBytes) {
            if (error) *error = LineTooLong(fileName, lineNumber);
            return std::nullopt;
        }
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty()) continue;
        InputScriptEvent event;
        event.line = lineNumber;
        std::string problem = ParseLine(line, previousTime, event);
        if (!problem.empty()) {
            if (error) *error = fmt::format("{}:{}: {}", fileName, lineNumber, problem);
            return std::nullopt;
        }
        previousTime = event.time;
        script.events_.push_back(std::move(event));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = fmt::format("{}: cannot read the input script", path);
        return std::nullopt;
    }
    // Read in blocks, checking the limits as the text comes in, so an endless file
    // (/dev/zero) is refused after its first long line.
    std::string text;
    char block[16 * 1024];
    // Kept outside the loop so that a line spanning two blocks is counted as one.
    std::size_t lineBytes = 0;
    int lineNumber = 1;
    while (in) {
        in.read(block, sizeof block);
        // The last read usually comes up short and puts the stream in a failed state, yet its
        // bytes are valid, so they are used before the loop tests the stream again.
        const auto count = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < count; ++i) {
            if (block[i] == '\n') {
                ++lineNumber;
                lineBytes = 0;
            } else if (++lineBytes > kMaxLineBytes) {
                if (error) *error = LineTooLong(path, lineNumber);
                return std::nullopt;
            }
        }
        text.append(block, count);
        // Checked after each block, so the text exceeds the limit by at most one block before it
        // is refused.
        if (text.size() > kMaxBytes) {
            if (error) {
                *error =
                    fmt::format("{}: the input script is larger than {} bytes", path, kMaxBytes);
            }
            return std::nullopt;
        }
    }
    return Parse(text, path, error);
}

}  // namespace nw
