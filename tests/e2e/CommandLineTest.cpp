/*
 * Calls ParseCommandLine directly on hand-built argument arrays, checking the parsed safe area for
 * good input and the error text for bad.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"

namespace nw::test {
namespace {

TEST(CommandLine, ASafeAreaIsReadAsFourPixelValues) {
    RunOptions options;
    std::string text;
    const char* argv[] = {"nightwire", "--safe-area", "0,100,1080,1720.5"};
    ASSERT_EQ(ParseCommandLine(3, argv, options, text), ParseResult::Run) << text;
    ASSERT_TRUE(options.safeArea.has_value());
    EXPECT_EQ(*options.safeArea, (std::array<float, 4>{0, 100, 1080, 1720.5f}));

    RunOptions bad;
    // Four numbers are given, but the third, the width, is 0, and that must be refused.
    const char* badArgv[] = {"nightwire", "--safe-area", "0,100,0,1720"};
    EXPECT_EQ(ParseCommandLine(3, badArgv, bad, text), ParseResult::Error);
    EXPECT_NE(text.find("--safe-area: expected X,Y,WIDTH,HEIGHT"), std::string::npos) << text;
}

}  // namespace
}  // namespace nw::test
