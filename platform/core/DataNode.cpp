#include "platform/core/DataNode.h"

#include <fstream>
#include <string>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/core/PlainDataReader.h"

namespace nw {

DataNode DataNode::MakeBool(bool b) {
    DataNode n;
    n.kind_ = Kind::Bool;
    n.bool_ = b;
    return n;
}
DataNode DataNode::MakeNumber(double d, bool isInteger) {
    DataNode n;
    n.kind_ = Kind::Number;
    n.number_ = d;
    n.integer_ = isInteger;
    return n;
}
DataNode DataNode::MakeString(std::string s) {
    DataNode n;
    n.kind_ = Kind::String;
    n.string_ = std::move(s);
    return n;
}
DataNode DataNode::MakeArray() {
    DataNode n;
    n.kind_ = Kind::Array;
    return n;
}
DataNode DataNode::MakeObject() {
    DataNode n;
    n.kind_ = Kind::Object;
    return n;
}

const char* DataNode::Describe() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a bool";
        case Kind::Number:
            return integer_ ? "an integer" : "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "a list";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

std::size_t DataNode::GetSize() const {
    if (kind_ == Kind::Array) return items_.size();
    if (kind_ == Kind::Object) return members_.size();
    return 0;
}

const DataNode* DataNode::Find(const std::string& key) const {
    for (const auto& [k, v] : members_) {
        if (k == key) return &v;
    }
    return nullptr;
}

DataNode* DataNode::Find(const std::string& key) {
    return const_cast<DataNode*>(std::as_const(*this).Find(key));
}

std::string DataNode::GetString(const std::string& key, const std::string& fallback) const {
    const DataNode* n = Find(key);
    return n && n->IsString() ? n->string_ : fallback;
}

void DataNode::Set(const std::string& key, DataNode value) {
    kind_ = Kind::Object;
    for (auto& [k, v] : members_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    members_.emplace_back(key, std::move(value));
}

void DataNode::Remove(const std::string& key) {
    std::erase_if(members_, [&](const auto& m) { return m.first == key; });
}

// Builds a DataNode tree from the parser's events without recursion, so the stack use does
// not depend on the data.
class DataNodeBuilder final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    DataNodeBuilder(const std::string& text, DataNode& root) : text_(text), root_(root) {}

    bool null() override { return Add(DataNode()); }
    bool boolean(bool val) override { return Add(DataNode::MakeBool(val)); }
    bool number_integer(number_integer_t val) override {
        return Add(DataNode::MakeNumber(static_cast<double>(val), true));
    }
    bool number_unsigned(number_unsigned_t val) override {
        return Add(DataNode::MakeNumber(static_cast<double>(val), true));
    }
    bool number_float(number_float_t val, const string_t&) override {
        return Add(DataNode::MakeNumber(val, false));
    }
    bool string(string_t& val) override { return Add(DataNode::MakeString(std::move(val))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(DataNode::MakeObject()); }
    bool key(string_t& val) override {
        key_ = std::move(val);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(DataNode::MakeArray()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) override {
        if (dynamic_cast<const nlohmann::detail::out_of_range*>(&ex)) {
            // A number too large for a double (1e400) comes without a position of its own;
            // position is just past it, and the message points at its first character.
            const std::size_t start = position >= token.size() ? position - token.size() : 0;
            int line = 1, column = 0;
            for (std::size_t i = 0; i < start && i < text_.size(); ++i) {
                ++column;
                if (text_[i] == '\n') {
                    ++line;
                    column = 0;
                }
            }
            error_ = fmt::format("parse error at line {}, column {}: the number {} is out of range",
                                 line, column + 1, token);
            return false;
        }
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
        std::string what = ex.what();
        auto pos = what.find("] ");
        error_ = pos == std::string::npos ? what : what.substr(pos + 2);
        return false;
    }

    const std::string& GetError() const { return error_; }

private:
    // Places a finished value in the innermost open list or object (or as the root); returns
    // where it now lives.
    DataNode* Place(DataNode value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        OpenContainer& top = stack_.back();
        if (top.node->kind_ == DataNode::Kind::Array) {
            // Room for a vector's or colour's parts at once, instead of growing three times.
            if (top.node->items_.empty()) top.node->items_.reserve(kFirstRoom);
            top.node->items_.push_back(std::move(value));
            return &top.node->items_.back();
        }
        // A repeated key replaces the earlier value, as it always has. A small object is
        // scanned; a large one is searched through an index built once it grows past
        // kScanLimit, as a scan of the members made an object of many keys take hours.
        auto& members = top.node->members_;
        if (members.empty()) members.reserve(kFirstRoom);
        if (members.size() < kScanLimit) {
            for (auto& member : members) {
                if (member.first == key_) {
                    member.second = std::move(value);
                    return &member.second;
                }
            }
        } else {
            if (top.keys.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i) {
                    top.keys.emplace(members[i].first, i);
                }
            }
            auto [at, added] = top.keys.try_emplace(key_, members.size());
            if (!added) {
                members[at->second].second = std::move(value);
                return &members[at->second].second;
            }
        }
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }
    bool Add(DataNode value) {
        Place(std::move(value));
        return true;
    }
    bool Open(DataNode container) {
        if (static_cast<int>(stack_.size()) >= DataLimits::kMaxNesting) {
            error_ = fmt::format("lists and objects nest deeper than {} levels",
                                 DataLimits::kMaxNesting);
            return false;
        }
        // Only the innermost container grows, so pointers to the outer ones stay valid.
        stack_.push_back({Place(std::move(container)), {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    const std::string& text_;
    DataNode& root_;
    // Objects with fewer members than this are searched member by member.
    static constexpr std::size_t kScanLimit = 16;
    // Room a list or object gets with its first element.
    static constexpr std::size_t kFirstRoom = 4;
    // The lists and objects still open, innermost last; a large object's keys by member index.
    struct OpenContainer {
        DataNode* node;
        std::unordered_map<std::string, std::size_t> keys;
    };
    std::vector<OpenContainer> stack_;
    std::string key_;
    std::string error_;
};

namespace {

// Line and column (from 1) of the first list or object that opens beyond the nesting limit,
// skipping strings and comments; false when the text stays within it.
bool FindTooDeepNesting(const std::string& text, int& line, int& column) {
    int depth = 0;
    line = 1;
    column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i) {
                ++column;
                if (text[i] == '\\') {
                    ++i;
                    ++column;
                }
            }
            ++column;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
                ++column;
                if (text[i] == '\n') {
                    ++line;
                    column = 0;
                }
            }
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > DataLimits::kMaxNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

bool ParseDataNode(const std::string& text, DataNode& out, std::string& error) {
    if (text.size() > DataLimits::kMaxFileBytes) {
        error = fmt::format("{} bytes is more than the {} bytes level data may have", text.size(),
                            DataLimits::kMaxFileBytes);
        return false;
    }
    // The quick reader takes plain data; anything else, and every fault, goes through the
    // nesting check and the full parser from the start, which give the same tree and report
    // faults as always. The builder refuses to nest deeper than the check allows, and the
    // quick reader gives up on the comments the check reads differently, so text it takes
    // would pass the check.
    {
        DataNode quick;
        DataNodeBuilder builder(text, quick);
        if (PlainDataReader(text).Read(builder)) {
            out = std::move(quick);
            return true;
        }
    }
    int line = 0, column = 0;
    if (FindTooDeepNesting(text, line, column)) {
        error = fmt::format(
            "parse error at line {}, column {}: lists and objects nest deeper than {} levels", line,
            column, DataLimits::kMaxNesting);
        return false;
    }
    DataNode root;
    DataNodeBuilder builder(text, root);
    if (!nlohmann::ordered_json::sax_parse(text, &builder, nlohmann::json::input_format_t::json,
                                           true, true)) {
        error = builder.GetError().empty() ? "parse error" : builder.GetError();
        return false;
    }
    out = std::move(root);
    return true;
}

bool LoadDataNodeFile(const std::string& path, DataNode& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    // Read in blocks up to one byte past the limit, so an endless file (a device) is refused
    // without being read whole, and a small file costs only its size.
    std::string text;
    char block[64 * 1024];
    while (text.size() <= DataLimits::kMaxFileBytes && in) {
        in.read(block, sizeof block);
        text.append(block, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > DataLimits::kMaxFileBytes) {
        error = fmt::format("{}: the file is larger than the {} bytes level data may have", path,
                            DataLimits::kMaxFileBytes);
        return false;
    }
    std::string parseError;
    if (!ParseDataNode(text, out, parseError)) {
        error = path + ": " + parseError;
        return false;
    }
    return true;
}

}  // namespace nw
