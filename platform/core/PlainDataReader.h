#pragma once
// A quick reader for the plain JSON that level files are made of: it sends the same calls to
// a SAX handler as nlohmann's parser does, several times faster. It handles only what shipped
// data uses (ASCII text, the short escapes, integers of up to 18 digits, comments) and gives
// up on anything else, errors included, so that the caller can run the full parser, which
// then reports the fault with its position exactly as always.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class PlainDataReader {
public:
    explicit PlainDataReader(std::string_view text) : text_(text) {}

    // True when the whole text was read and every handler call returned true; false when the
    // text holds anything this reader leaves to the full parser. After false, the handler
    // may have had some calls already.
    template <class Handler>
    bool Read(Handler& handler) {
        std::vector<bool> inObject;  // the open containers, innermost last
        std::string str;
        if (!SkipSpace()) return false;
        while (true) {
            // A value.
            if (pos_ >= text_.size()) return false;
            const char c = text_[pos_];
            bool opened = false;
            if (c == '{' || c == '[') {
                ++pos_;
                const bool object = c == '{';
                if (!(object ? handler.start_object(static_cast<std::size_t>(-1))
                             : handler.start_array(static_cast<std::size_t>(-1))))
                    return false;
                if (!SkipSpace() || pos_ >= text_.size()) return false;
                if (text_[pos_] == (object ? '}' : ']')) {
                    ++pos_;
                    if (!(object ? handler.end_object() : handler.end_array())) return false;
                } else {
                    inObject.push_back(object);
                    opened = true;
                }
            } else if (c == '"') {
                if (!ReadString(str) || !handler.string(str)) return false;
            } else if (c == 't' || c == 'f' || c == 'n') {
                if (Literal("true")) {
                    if (!handler.boolean(true)) return false;
                } else if (Literal("false")) {
                    if (!handler.boolean(false)) return false;
                } else if (Literal("null")) {
                    if (!handler.null()) return false;
                } else {
                    return false;
                }
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                if (!ReadNumber(handler, str)) return false;
            } else {
                return false;
            }
            // What follows a value: a key (in a new object), a separator or a closing bracket.
            if (opened && inObject.back()) {
                if (!ReadKey(handler, str)) return false;
                continue;
            }
            if (opened) continue;
            while (true) {
                if (!SkipSpace()) return false;
                if (inObject.empty()) return pos_ == text_.size();
                if (pos_ >= text_.size()) return false;
                const char next = text_[pos_++];
                const bool object = inObject.back();
                if (next == ',') {
                    if (!SkipSpace()) return false;
                    if (object && !ReadKey(handler, str)) return false;
                    break;
                }
                if (next != (object ? '}' : ']')) return false;
                if (!(object ? handler.end_object() : handler.end_array())) return false;
                inObject.pop_back();
            }
        }
    }

private:
    // Skips whitespace and comments as nlohmann's lexer does; false on a comment it would
    // refuse and on the uncommon ones below.
    bool SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (c == '/') {
                if (pos_ + 1 >= text_.size()) return false;
                if (text_[pos_ + 1] == '/') {
                    // A comment ends at a line feed (or the end). One that ends at a lone
                    // carriage return or a NUL is left to the full parser: the nesting check
                    // before it reads such a comment to the line feed.
                    pos_ += 2;
                    while (pos_ < text_.size() && text_[pos_] != '\n') {
                        if (text_[pos_] == '\r' || text_[pos_] == '\0') return false;
                        ++pos_;
                    }
                } else if (text_[pos_ + 1] == '*') {
                    const std::size_t end = text_.find("*/", pos_ + 2);
                    if (end == std::string_view::npos) return false;
                    if (text_.substr(pos_ + 2, end - pos_ - 2).find('\0') != std::string_view::npos)
                        return false;
                    pos_ = end + 2;
                } else {
                    return false;
                }
            } else {
                return true;
            }
        }
        return true;
    }

    // A literal word; the character after it must end the token.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // A string at pos_ (at its opening quote) into out.
    bool ReadString(std::string& out) {
        out.clear();
        ++pos_;
        while (pos_ < text_.size()) {
            // Copy the run of plain characters at once.
            std::size_t run = pos_;
            while (run < text_.size()) {
                const auto b = static_cast<unsigned char>(text_[run]);
                if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
                ++run;
            }
            out.append(text_.data() + pos_, run - pos_);
            pos_ = run;
            if (pos_ >= text_.size()) return false;
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Control characters and non-ASCII bytes are left to the full parser.
            if (c != '\\' || pos_ + 1 >= text_.size()) return false;
            const char e = text_[pos_ + 1];
            pos_ += 2;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;  // \u escapes and faults
            }
        }
        return false;
    }

    // A "key": after an object's opening brace or a comma in an object.
    template <class Handler>
    bool ReadKey(Handler& handler, std::string& str) {
        if (pos_ >= text_.size() || text_[pos_] != '"') return false;
        if (!ReadString(str) || !handler.key(str)) return false;
        if (!SkipSpace() || pos_ >= text_.size() || text_[pos_] != ':') return false;
        ++pos_;
        return SkipSpace();
    }

    // A number in JSON's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    template <class Handler>
    bool ReadNumber(Handler& handler, std::string& str) {
        const std::size_t start = pos_;
        const bool negative = text_[pos_] == '-';
        if (negative) ++pos_;
        const std::size_t digits = pos_;
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) return false;
        if (text_[pos_] == '0') {
            ++pos_;
        } else {
            while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        }
        const std::size_t intDigits = pos_ - digits;
        bool isFloat = false;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            isFloat = true;
            ++pos_;
            if (pos_ >= text_.size() || !IsDigit(text_[pos_])) return false;
            while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            isFloat = true;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (pos_ >= text_.size() || !IsDigit(text_[pos_])) return false;
            while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        }
        if (!isFloat) {
            // Up to 18 digits fit a signed 64-bit integer; longer ones are left to the full
            // parser, which turns those out of range into doubles.
            if (intDigits > 18) return false;
            std::int64_t value = 0;
            for (std::size_t i = digits; i < pos_; ++i) value = value * 10 + (text_[i] - '0');
            if (negative) return handler.number_integer(-value);
            return handler.number_unsigned(static_cast<std::uint64_t>(value));
        }
        // Correctly rounded, like the C library's strtod the full parser uses, and
        // independent of the locale. Out of range (either way) is left to the full parser.
        double value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || end != last) return false;
        str.assign(first, last);
        return handler.number_float(value, str);
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace nw
