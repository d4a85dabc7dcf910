/*
 * Cuts the JSON example out of the level-format page and loads it as a scene in an engine set up
 * with the registered types and subsystems.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/Subsystems.h"
#include "platform/core/Engine.h"
#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// The level-format page promises that its complete example loads as written.
TEST(DocsExample, TheLevelFormatExampleLoads) {
    std::ifstream in(SourceDir() + "/docs/level-format.md");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string doc = ss.str();
    std::string marker = "## A complete small example";
    // Searching from the heading skips earlier JSON blocks. A missing heading gives npos, from
    // which nothing is found, so the assertion below catches that too.
    auto start = doc.find("```json", doc.find(marker));
    ASSERT_NE(start, std::string::npos);
    // Steps over the seven characters of the opening fence and its json tag.
    start += 7;
    auto end = doc.find("```", start);
    std::string json = doc.substr(start, end - start);
    RegisterAllTypes();
    EngineOptions options;
    options.assetsDir = SourceDir() + "/assets";
    Engine engine(options);
    std::string error;
    ASSERT_TRUE(InstallSubsystems(engine, RunOptions{}, error)) << error;
    EXPECT_TRUE(engine.LoadSceneFromText(json, "level-format.md", error)) << error;
    for (int i = 0; i < 3; ++i) engine.RunFrame();
}

}  // namespace
}  // namespace nw::test
