#pragma once
// A parsed level-data value (null, bool, number, string, array or object with ordered
// members), in the engine's own terms so that field readers need no JSON library.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nw {

class DataNode {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    DataNode() = default;
    static DataNode MakeBool(bool b);
    static DataNode MakeNumber(double d, bool isInteger);
    static DataNode MakeString(std::string s);
    static DataNode MakeArray();
    static DataNode MakeObject();

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    // True for numbers written without fraction or exponent.
    bool IsInteger() const { return kind_ == Kind::Number && integer_; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }
    // Word for messages: "null", "a bool", "a number", "a string", "an array", "an object".
    const char* Describe() const;

    bool GetBool() const { return bool_; }
    double GetNumber() const { return number_; }
    const std::string& GetString() const { return string_; }

    // Array elements or object members (empty for other kinds).
    std::size_t GetSize() const;
    const DataNode& At(std::size_t index) const { return items_[index]; }
    const std::vector<DataNode>& GetItems() const { return items_; }
    const std::vector<std::pair<std::string, DataNode>>& GetMembers() const { return members_; }
    // Member by key, or nullptr (also for non-objects).
    const DataNode* Find(const std::string& key) const;
    DataNode* Find(const std::string& key);
    // String member by key, or fallback when absent or not a string.
    std::string GetString(const std::string& key, const std::string& fallback) const;

    void Append(DataNode item) { items_.push_back(std::move(item)); }
    // Sets a member, replacing one of the same key.
    void Set(const std::string& key, DataNode value);
    void Remove(const std::string& key);

private:
    friend class DataNodeBuilder;

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    bool integer_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<DataNode> items_;
    std::vector<std::pair<std::string, DataNode>> members_;
};

// Limits on level data, so that a damaged or hostile file is refused with a message instead of
// exhausting the stack, memory or time. Shipped files stay far below them.
struct DataLimits {
    // Largest file (or text) read as level data, in bytes.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    // Deepest nesting of lists and objects inside one file.
    static constexpr int kMaxNesting = 256;
};

// Parses JSON text (comments allowed). On failure returns false and sets error to the
// parser's message with its position ("parse error at line L, column C: ..."): syntax errors,
// numbers out of range for a double (1e400), nesting beyond DataLimits::kMaxNesting and text
// longer than DataLimits::kMaxFileBytes.
bool ParseDataNode(const std::string& text, DataNode& out, std::string& error);
// Reads and parses a file (at most DataLimits::kMaxFileBytes); error names the file.
bool LoadDataNodeFile(const std::string& path, DataNode& out, std::string& error);

}  // namespace nw
