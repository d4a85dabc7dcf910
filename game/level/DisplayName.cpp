/*
 * Makes an identifier-like name readable by putting spaces at underscores and at word starts
 * marked by capitals.
 */
#include "game/level/DisplayName.h"

#include <cctype>

namespace nw {

namespace {

bool IsUpper(char c) {
    // The cast matters: passing a negative char to the cctype functions is undefined behaviour.
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

bool IsLower(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string ToDisplayName(const std::string& name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_') {
            // Leading underscores vanish and a run of them gives one space.
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        if (IsUpper(c) && i > 0) {
            const char before = name[i - 1];
            const bool afterWord = IsLower(before) || IsDigit(before);
            // Splits before the last capital of a run when a lowercase letter follows:
            // "HTTPServer_02" becomes "HTTP Server 02".
            const bool endsCapitals =
                IsUpper(before) && i + 1 < name.size() && IsLower(name[i + 1]);
            if ((afterWord || endsCapitals) && !out.empty() && out.back() != ' ') out += ' ';
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace nw
