#include "platform/core/PlainDataReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/DataNode.h"

namespace nw {
namespace {

// Writes down every parser call, so that the quick reader can be held to what nlohmann's
// parser reports for the same text.
class Recorder final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    std::string log;

    bool null() override { return Add("null"); }
    bool boolean(bool v) override { return Add(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Add("i" + std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add("u" + std::to_string(v)); }
    bool number_float(number_float_t v, const string_t& s) override {
        char buf[64];
        std::snprintf(buf, sizeof buf, "f%a(%s)", v, s.c_str());
        return Add(buf);
    }
    bool string(string_t& v) override { return Add("s[" + v + "]"); }
    bool binary(binary_t&) override { return Add("binary"); }
    bool start_object(std::size_t) override { return Add("{"); }
    bool key(string_t& v) override { return Add("k[" + v + "]"); }
    bool end_object() override { return Add("}"); }
    bool start_array(std::size_t) override { return Add("["); }
    bool end_array() override { return Add("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Add(const std::string& s) {
        log += s + " ";
        return true;
    }
};

bool ReadQuick(const std::string& text, std::string& log) {
    Recorder r;
    bool ok = PlainDataReader(text).Read(r);
    log = r.log;
    return ok;
}

bool ReadFull(const std::string& text, std::string& log) {
    Recorder r;
    bool ok = nlohmann::ordered_json::sax_parse(text, &r, nlohmann::json::input_format_t::json,
                                                true, true);
    log = r.log;
    return ok;
}

// What level files hold: the quick reader takes it and reports exactly what the full parser does.
TEST(PlainDataReaderTest, ReadsPlainDataAsTheFullParserDoes) {
    const std::vector<std::string> texts = {
        "{}",
        "[]",
        " \t\r\n{ } ",
        R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}, "a": 2})",
        R"([0, -0, 7, -12, 123456789012345678, -123456789012345678])",
        R"([1.5, -0.25, 1e3, 1E-3, 2.5e+2, 0.1, 3.14159265358979, 1e308, -0e0])",
        R"(["", "plain", "esc \" \\ \/ \b \f \n \r \t end", "a\tb"])",
        "[\"del \x7f\"]",
        "// a comment\n{\"a\": /* inside */ 1 // to the end\n, \"b\": 2}/**/",
        "/* * / **/[1/*x*/,2]// last",
        R"([[[]], [{}], {"": []}])",
        "\"top\"",
        "42",
        "true",
    };
    for (const std::string& text : texts) {
        std::string quick, full;
        EXPECT_TRUE(ReadFull(text, full)) << text;
        EXPECT_TRUE(ReadQuick(text, quick)) << text;
        EXPECT_EQ(quick, full) << text;
    }
}

// Every shipped data file takes the quick way, with the same result.
TEST(PlainDataReaderTest, ReadsEveryShippedFile) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string quick, full;
        EXPECT_TRUE(ReadFull(text.str(), full)) << entry.path();
        EXPECT_TRUE(ReadQuick(text.str(), quick)) << entry.path();
        EXPECT_EQ(quick, full) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

// Faults, and what it leaves to the full parser: the quick reader gives up, never reads
// something the full parser would read otherwise or refuse.
TEST(PlainDataReaderTest, GivesUpOnFaultsAndUncommonText) {
    const std::vector<std::string> texts = {
        "",
        "   ",
        "[1,]",
        "{\"a\":1,}",
        "{,}",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\":}",
        "{1: 2}",
        "[01]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[-]",
        "[+1]",
        "[1x]",
        "[tru]",
        "[truex]",
        "[nul]",
        "{} {}",
        "[1]]",
        "[1}",
        "{\"a\":1]",
        "[\"a\tb\"]",
        "[\"line\nbreak\"]",
        "[\"open]",
        "[\"\\x\"]",
        "[\"\\u0041\"]",
        "[\"caf\xc3\xa9\"]",
        "\xef\xbb\xbf[]",
        "[1e400]",
        "[-1e400]",
        "[1e-400]",
        "[1234567890123456789]",
        "[-1234567890123456789]",
        "[12345678901234567890123]",
        "/* open [1]",
        "/ [1]",
        "[1] /",
        "// a\r[1]",
        std::string("// a\0b\n[1]", 10),
        std::string("/* a\0b */[1]", 12),
        std::string("[1]\0", 4),
    };
    for (const std::string& text : texts) {
        std::string quick;
        EXPECT_FALSE(ReadQuick(text, quick)) << text;
    }
}

// Text the quick reader leaves alone is still read, by the full parser.
TEST(PlainDataReaderTest, UncommonTextIsStillParsed) {
    DataNode node;
    std::string error;
    ASSERT_TRUE(
        ParseDataNode("[\"\\u0041\", \"caf\xc3\xa9\", 1234567890123456789, 1e-400]", node, error))
        << error;
    ASSERT_EQ(node.GetSize(), 4u);
    EXPECT_EQ(node.At(0).GetString(), "A");
    EXPECT_EQ(node.At(1).GetString(), "caf\xc3\xa9");
    EXPECT_TRUE(node.At(2).IsInteger());
    EXPECT_EQ(node.At(2).GetNumber(), 1234567890123456789.0);
    EXPECT_EQ(node.At(3).GetNumber(), 0.0);
    // A comment ended by a lone carriage return: the closing brackets after it count for
    // the parser, but not for the nesting check, which refuses the text as before.
    const std::string deep = std::string(200, '[') + "//\r" + std::string(200, ']') + "\n," +
                             std::string(100, '[') + std::string(100, ']') + "]";
    EXPECT_FALSE(ParseDataNode("[" + deep, node, error));
    EXPECT_EQ(error,
              "parse error at line 2, column 57: lists and objects nest deeper than 256 "
              "levels");
    // Exactly as deep as allowed, and one deeper.
    EXPECT_TRUE(ParseDataNode(std::string(256, '[') + std::string(256, ']'), node, error));
    EXPECT_FALSE(ParseDataNode(std::string(257, '[') + std::string(257, ']'), node, error));
    EXPECT_EQ(error,
              "parse error at line 1, column 257: lists and objects nest deeper than 256 "
              "levels");
    EXPECT_FALSE(ParseDataNode("[1,]", node, error));
    EXPECT_EQ(error.rfind("parse error at line 1, column 4:", 0), 0u) << error;
}

}  // namespace
}  // namespace nw
