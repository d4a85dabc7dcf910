#include "tests/fuzz/AssetMutator.h"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace nw::fuzz {

namespace {

// Values that have broken loaders before: numbers out of range for their type or for the
// arithmetic done with them, wrong kinds, paths that leave the assets folder, and templates.
const std::array<const char*, 22> kTokens = {
    "1e400",
    "-1e400",
    "1e38",
    "-2147483648",
    "2147483647",
    "4294967296",
    "-1",
    "0",
    "0.5",
    "null",
    "true",
    "\"text\"",
    "[]",
    "{}",
    "\"../../etc/passwd\"",
    "{\"ref\": \"Nowhere/At/All\"}",
    "{\"template\": \"templates/Wall\"}",
    "{\"name\": \"X\", \"children\": [{\"template\": \"templates/Guard\"}]}",
    ",",
    ":",
    "\"",
    "/*",
};

// Where a new first element can go in the first list of children at or after a place: just
// after its "[", with the separator the element then needs. npos when there is none.
std::size_t ChildrenListStart(const std::string& text, std::size_t from, std::string& separator) {
    const std::string key = "\"children\": [";
    std::size_t p = text.find(key, from);
    if (p == std::string::npos) p = text.find(key);
    if (p == std::string::npos) return p;
    p += key.size();
    std::size_t q = p;
    while (q < text.size() && std::isspace(static_cast<unsigned char>(text[q]))) ++q;
    separator = q < text.size() && text[q] == ']' ? "" : ", ";
    return p;
}

bool IsNumberChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == 'e' ||
           c == 'E' || c == '+';
}

}  // namespace

std::size_t AssetMutator::Pick(std::size_t count) {
    return count == 0 ? 0 : static_cast<std::size_t>(rng_() % count);
}

std::string AssetMutator::MutateJson(const std::string& text, const std::string& self,
                                     std::string& description) {
    std::string out = text;
    const std::size_t edits = 1 + Pick(4);
    for (std::size_t i = 0; i < edits; ++i) {
        if (!description.empty()) description += "; ";
        out = EditOnce(out, self, description);
    }
    return out;
}

std::string AssetMutator::EditOnce(const std::string& text, const std::string& self,
                                   std::string& description) {
    std::string out = text;
    const std::size_t at = Pick(out.size() + 1);
    switch (Pick(10)) {
        case 0: {
            if (out.empty()) break;
            const std::size_t p = Pick(out.size());
            out[p] = static_cast<char>(32 + Pick(95));
            description += "byte " + std::to_string(p) + " set to '" + out[p] + "'";
            break;
        }
        case 1: {
            const std::size_t length = 1 + Pick(16);
            out.erase(at, length);
            description += std::to_string(length) + " bytes removed at " + std::to_string(at);
            break;
        }
        case 2: {
            const std::size_t from = Pick(out.size() + 1);
            const std::string span = out.substr(from, 1 + Pick(64));
            out.insert(at, span);
            description += std::to_string(span.size()) + " bytes from " + std::to_string(from) +
                           " copied to " + std::to_string(at);
            break;
        }
        case 3: {
            const char* token = kTokens[Pick(kTokens.size())];
            out.insert(at, token);
            description += std::string("\"") + token + "\" inserted at " + std::to_string(at);
            break;
        }
        case 4: {
            // The number that starts at or after a random place becomes an extreme one.
            std::size_t p = at;
            while (p < out.size() && !std::isdigit(static_cast<unsigned char>(out[p]))) ++p;
            if (p >= out.size()) break;
            std::size_t start = p, end = p;
            while (start > 0 && IsNumberChar(out[start - 1])) --start;
            while (end < out.size() && IsNumberChar(out[end])) ++end;
            const char* token = kTokens[Pick(9)];
            out.replace(start, end - start, token);
            description += "number at " + std::to_string(start) + " replaced by " + token;
            break;
        }
        case 5: {
            // Lists nested past the limit, or just within it.
            const std::size_t depth = std::array<std::size_t, 3>{255, 300, 20000}[Pick(3)];
            out.insert(at, std::string(depth, '[') + std::string(depth, ']'));
            description +=
                std::to_string(depth) + " nested lists inserted at " + std::to_string(at);
            break;
        }
        case 6: {
            // A template that includes itself, twice: each copy would expand to two more.
            std::string separator;
            const std::size_t p = ChildrenListStart(out, at, separator);
            if (self.empty() || p == std::string::npos) break;
            const std::string one = "{\"template\": \"" + self + "\"}";
            out.insert(p, one + ", " + one + separator);
            description += "\"" + self + "\" included twice in itself at " + std::to_string(p);
            break;
        }
        case 7: {
            // A chain of entities, each the only child of the one before, just within the
            // entity depth limit, past it, or far past it.
            std::string separator;
            const std::size_t p = ChildrenListStart(out, at, separator);
            if (p == std::string::npos) break;
            const std::size_t depth = std::array<std::size_t, 3>{40, 70, 3000}[Pick(3)];
            std::string chain;
            for (std::size_t i = 0; i < depth; ++i) chain += R"({"name": "E", "children": [)";
            for (std::size_t i = 0; i < depth; ++i) chain += "]}";
            out.insert(p, chain + separator);
            description += "a chain of " + std::to_string(depth) + " entities inserted at " +
                           std::to_string(p);
            break;
        }
        case 8: {
            // An object given thousands of keys: unknown fields or scene keys by the
            // thousand, and a parse that must not slow down with each key.
            std::size_t p = out.find('{', at);
            if (p == std::string::npos) p = out.find('{');
            if (p == std::string::npos) break;
            std::size_t q = p + 1;
            while (q < out.size() && std::isspace(static_cast<unsigned char>(out[q]))) ++q;
            const std::size_t keys = std::array<std::size_t, 3>{5000, 70000, 250000}[Pick(3)];
            std::string members;
            for (std::size_t i = 0; i < keys; ++i)
                members += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 0";
            out.insert(p + 1, members + (q < out.size() && out[q] == '}' ? "" : ", "));
            description += std::to_string(keys) + " keys inserted at " + std::to_string(p + 1);
            break;
        }
        default: {
            // A list of children duplicated in place doubles what it expands to.
            std::size_t p = out.find("\"children\": [", at);
            if (p == std::string::npos) p = out.find("\"children\": [");
            if (p == std::string::npos) break;
            p += 13;
            std::size_t depth = 1, q = p;
            for (; q < out.size() && depth > 0; ++q) {
                if (out[q] == '[') ++depth;
                if (out[q] == ']') --depth;
            }
            if (depth != 0 || q - 1 <= p) break;
            const std::string inner = out.substr(p, q - 1 - p);
            out.insert(q - 1, ", " + inner + ", " + inner);
            description += "children at " + std::to_string(p) + " tripled";
            break;
        }
    }
    return out;
}

std::string AssetMutator::MutateBytes(const std::string& bytes, std::string& description) {
    std::string out = bytes;
    if (out.empty()) return out;
    // Runs of four or more printable bytes: the stored keys and text values.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < out.size();) {
        std::size_t j = i;
        while (j < out.size() && std::isprint(static_cast<unsigned char>(out[j]))) ++j;
        if (j - i >= 4) runs.emplace_back(i, j - i);
        i = j + 1;
    }
    const bool inText = !runs.empty() && Pick(2) == 0;
    const std::size_t count = 1 + Pick(8);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t p = Pick(out.size());
        if (inText) {
            const auto& [start, length] = runs[Pick(runs.size())];
            p = start + Pick(length);
        }
        out[p] = static_cast<char>(Pick(256));
        if (!description.empty()) description += ", ";
        description += "byte " + std::to_string(p);
    }
    description = std::string("overwrote ") + (inText ? "text " : "") + description;
    return out;
}

}  // namespace nw::fuzz
