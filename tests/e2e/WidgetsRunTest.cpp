#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// The widgets scene, made of level data only, played by its script in place of level 1: the
// trace shows the pages the drag, the tab and the button turn to, the tab change, and the
// camera's framing and flash.
TEST(WidgetsRun, ADataOnlySceneDrivesThePagerTabsAndCameraFromScriptedInput) {
    TempDir dir;
    const std::string assets = dir.GetPath() + "/assets";
    CopyAssets(assets);
    fs::copy_file(SourceDir() + "/tests/scenarios/Widgets.scene.json",
                  assets + "/scenes/Level1.json", fs::copy_options::overwrite_existing);
    const std::string trace = dir.GetPath() + "/t.jsonl";
    RunResult r = RunNightwire({"--headless", "--level", "1", "--assets", assets, "--input",
                                SourceDir() + "/tests/scenarios/Widgets.txt", "--seconds", "5",
                                "--trace", trace, "--data-dir", dir.GetPath() + "/D"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = ReadLines(trace);

    std::vector<std::string> pages;
    for (const std::string& line : TraceEvents(lines, "page_changed")) {
        EXPECT_NE(line.find("\"pager\":\"Pager\""), std::string::npos) << line;
        pages.push_back(line.substr(line.find("\"page\":")));
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"\"page\":1}", "\"page\":0}", "\"page\":4}"}));

    const std::vector<std::string> tabs = TraceEvents(lines, "tab_changed");
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_NE(tabs[0].find("\"group\":\"Tabs\",\"from\":0,\"to\":1"), std::string::npos) << tabs[0];

    const std::vector<std::string> views = TraceEvents(lines, "camera_view_changed");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_NE(views[0].find("\"camera\":\"Main Camera\",\"view\":\"CrateView\""), std::string::npos)
        << views[0];
    EXPECT_EQ(TraceEvents(lines, "camera_flash").size(), 1u);
}

}  // namespace
}  // namespace nw::test
