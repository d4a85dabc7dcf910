#include "platform/core/DataNode.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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

namespace {
DataNode Convert(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::boolean:
            return DataNode::MakeBool(j.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
            return DataNode::MakeNumber(j.get<double>(), true);
        case nlohmann::ordered_json::value_t::number_float:
            return DataNode::MakeNumber(j.get<double>(), false);
        case nlohmann::ordered_json::value_t::string:
            return DataNode::MakeString(j.get<std::string>());
        case nlohmann::ordered_json::value_t::array: {
            DataNode n = DataNode::MakeArray();
            for (const auto& e : j) n.Append(Convert(e));
            return n;
        }
        case nlohmann::ordered_json::value_t::object: {
            DataNode n = DataNode::MakeObject();
            for (const auto& [k, v] : j.items()) n.Set(k, Convert(v));
            return n;
        }
        default:
            return DataNode();
    }
}
}  // namespace

bool ParseDataNode(const std::string& text, DataNode& out, std::string& error) {
    try {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, true, true);
        out = Convert(j);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        auto pos = what.find("] ");
        error = pos == std::string::npos ? what : what.substr(pos + 2);
        return false;
    }
}

bool LoadDataNodeFile(const std::string& path, DataNode& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string parseError;
    if (!ParseDataNode(ss.str(), out, parseError)) {
        error = path + ": " + parseError;
        return false;
    }
    return true;
}

}  // namespace nw
