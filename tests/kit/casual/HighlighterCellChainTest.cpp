// Cell chains: cell sizes from the chain's rect and padding, the one-at-a-time rule, switching
// and deselection, the elastic resize and a chain without cells.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/casual/ChainCell.h"
#include "kit/casual/HighlighterCellChain.h"
#include "platform/ui/LayoutElement.h"
#include "tests/kit/casual/TutorialFixture.h"

namespace nw::test {
namespace {

// Loads a chain and notes its lit and dimmed events in a single list, so that tests can check the
// order between the two kinds as well as the cells' final state.
class CellChainTest : public TutorialFixture {
protected:
    // A chain of three cells in a 620 x 110 rect with padding 10 / 10 / 5 / 15; the middle child
    // is no cell when plainMiddle.
    void LoadChain(const std::string& direction, const std::string& chainFields,
                   bool plainMiddle = false) {
        // Each child has a LayoutElement and so takes part in the layout; only the ChainCell
        // component makes it a cell.
        auto cell = [](const std::string& name, bool isCell) {
            return R"({"name": ")" + name + R"(", "components": [{"type": "UIRect"},
                {"type": "LayoutElement"})" +
                   (isCell ? std::string(R"(, {"type": "ChainCell"})") : std::string()) + "]}";
        };
        LoadUi(R"(, {"name": "Menu", "components": [
            {"type": "Canvas", "scaleMode": "ConstantPixelSize"}, {"type": "UIRect"}],
           "children": [{"name": "Chain", "components": [
            {"type": "UIRect", "sizeDelta": [620, 110]},
            {"type": "LayoutGroup", "direction": ")" +
               direction + R"(", "paddingLeft": 10, "paddingRight": 10,
             "paddingTop": 5, "paddingBottom": 15},
            {"type": "HighlighterCellChain")" +
               chainFields + R"(}],
           "children": [)" +
               cell("A", true) + ", " + cell("B", !plainMiddle) + ", " + cell("C", true) + "]}]}");
        chain = &Get<HighlighterCellChain>("Menu/Chain");
        // The listeners are added before the first frame, because the default cell is lit in that
        // frame and its event would otherwise be missed.
        chain->OnCellHighlighted.AddListener([this](int i) { events.push_back({"on", i}); });
        chain->OnCellDimmed.AddListener([this](int i) { events.push_back({"off", i}); });
        engine.RunFrames(1);
    }
    ChainCell& Cell(const std::string& name) { return Get<ChainCell>("Menu/Chain/" + name); }

    HighlighterCellChain* chain = nullptr;
    // LoadChain adds to this list without clearing it, so a test that loads several chains clears
    // it between them.
    std::vector<std::pair<std::string, int>> events;
};

TEST_F(CellChainTest, CellsShareTheRectInsideThePaddingAndGrowByTheMultipliers) {
    LoadChain("Horizontal", R"(, "highlightWidthMultiplier": 1.5, "defaultCell": 2)");
    EXPECT_TRUE(chain->isHorizontal);
    // Width: (620 - 10 - 10) / 3 = 200 for each child. Height: 110 - 5 - 15 = 90, not divided
    // because the cells lie side by side. Highlighted, the width is 200 * 1.5 = 300; the height of
    // 99 is 90 * 1.1, from the multiplier the scene leaves at its default.
    EXPECT_FLOAT_EQ(chain->cellNormalWidth, 200);
    EXPECT_FLOAT_EQ(chain->cellNormalHeight, 90);
    EXPECT_FLOAT_EQ(chain->cellHighlightWidth, 300);
    EXPECT_FLOAT_EQ(chain->cellHighlightHeight, 99);
    ASSERT_EQ(chain->cells.size(), 3u);
    EXPECT_EQ(Cell("C").myIndex, 2);
    // Along a row the width is the preferred width and the height the minimum height.
    const LayoutElement& a = Get<LayoutElement>("Menu/Chain/A");
    EXPECT_FLOAT_EQ(a.preferredWidth, 200);
    EXPECT_FLOAT_EQ(a.minHeight, 90);
    // Below zero means that the chain set no preferred height; along a row only the minimum is
    // used for it.
    EXPECT_LT(a.preferredHeight, 0);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"on", 2}}));
    EXPECT_TRUE(Cell("C").IsHighlighted());
    // The resize overshoots elastically and ends exactly on the highlight size.
    float widest = 0;
    // Sampled after every frame, since the width passes 300 only briefly and one late look would
    // miss it.
    for (int i = 0; i < 45; ++i) {
        engine.RunFrames(1);
        widest = std::max(widest, Cell("C").GetWidth());
    }
    EXPECT_GT(widest, 300);
    engine.RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(Cell("C").GetWidth(), 300);
    EXPECT_FLOAT_EQ(Cell("C").GetHeight(), 99);
}

TEST_F(CellChainTest, AColumnSizesByHeightAndMapsWidthToTheMinimum) {
    LoadChain("Vertical", "", true);
    EXPECT_FALSE(chain->isHorizontal);
    // Here the height is shared: 620 - 20 = 600 wide and (110 - 20) / 3 = 30 high. Dividing by the
    // two cells instead of the three children would give 45.
    EXPECT_FLOAT_EQ(chain->cellNormalWidth, 600);
    EXPECT_FLOAT_EQ(chain->cellNormalHeight, 30);
    // The plain middle child counts for the size but is no cell; indices are child indices.
    ASSERT_EQ(chain->cells.size(), 2u);
    EXPECT_EQ(Cell("C").myIndex, 2);
    const LayoutElement& c = Get<LayoutElement>("Menu/Chain/C");
    // The reverse of the row: the stacking direction gets the preferred size, the other one the
    // minimum.
    EXPECT_FLOAT_EQ(c.minWidth, 600);
    EXPECT_FLOAT_EQ(c.preferredHeight, 30);
}

TEST_F(CellChainTest, HighlightingSwitchingAndActingFollowTheOneAtATimeRule) {
    // last is the index the chain remembers as highlighted, -1 for none. events is the full
    // expected sequence, so a superfluous call of a listener fails the case too.
    struct Case {
        std::string name;
        std::string fields;
        std::vector<std::pair<std::string, int>> calls;  // "highlight", "switch", "act", "dim"
        int last;
        std::vector<bool> lit;  // A, B, C
        std::vector<std::pair<std::string, int>> events;
    };
    // Dimming forgets the last index only when it hits that very cell: switching cell 0 off while
    // it is the last gives -1, whereas dimming cell 0 after cell 2 was lit leaves 2. Without
    // deselection the second act on cell 2 raises no event, so a single "on" remains.
    const std::vector<Case> cases = {
        {"a new cell dims the last one",
         "",
         {{"highlight", 0}, {"highlight", 1}},
         1,
         {false, true, false},
         {{"on", 0}, {"off", 0}, {"on", 1}}},
        {"the last cell again is lit then dimmed and stays the last",
         "",
         {{"highlight", 0}, {"highlight", 0}},
         0,
         {false, false, false},
         {{"on", 0}, {"off", 0}, {"on", 0}}},
        {"switching the last cell dims it",
         "",
         {{"highlight", 0}, {"switch", 0}},
         -1,
         {false, false, false},
         {{"on", 0}, {"off", 0}}},
        {"acting on a lit cell without deselection does nothing",
         R"(, "allowCellDeselection": false)",
         {{"act", 2}, {"act", 2}},
         2,
         {false, false, true},
         {{"on", 2}}},
        {"many cells at a time",
         R"(, "oneCellAtATime": false)",
         {{"highlight", 0}, {"highlight", 2}, {"dim", 0}},
         2,
         {false, false, true},
         {{"on", 0}, {"on", 2}, {"off", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh chain for each case, so neither lit cells nor the remembered index carry over.
        // No default cell is configured, so the events come from the listed calls alone.
        LoadChain("Horizontal", c.fields);
        for (const auto& [call, index] : c.calls) {
            if (call == "highlight") chain->HighlightCell(index);
            if (call == "switch") chain->SwitchCell(index);
            if (call == "act") chain->CellAction(index);
            if (call == "dim") chain->DimCell(index);
        }
        EXPECT_EQ(chain->lastHighlightedCellIndex, c.last);
        EXPECT_EQ(Cell("A").IsHighlighted(), c.lit[0]);
        EXPECT_EQ(Cell("B").IsHighlighted(), c.lit[1]);
        EXPECT_EQ(Cell("C").IsHighlighted(), c.lit[2]);
        EXPECT_EQ(events, c.events);
        events.clear();
    }
}

TEST_F(CellChainTest, AChainWithoutChildrenHasNoCellsAndReportsADefaultCell) {
    // Starts capturing before the load, because the message comes while the chain sets itself up.
    LogCapture log;
    LoadUi(R"(, {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "UIRect"}],
        "children": [{"name": "Chain", "components": [{"type": "UIRect"}, {"type": "LayoutGroup"},
        {"type": "HighlighterCellChain", "defaultCell": 0}]}]})");
    engine.RunFrames(1);
    HighlighterCellChain& empty = Get<HighlighterCellChain>("Menu/Chain");
    EXPECT_TRUE(empty.cells.empty());
    EXPECT_EQ(empty.lastHighlightedCellIndex, -1);
    EXPECT_TRUE(log.Contains("cannot highlight cell 0, the chain has 0 cells"));
    // With -1 remembered there is nothing to dim; the call must return without touching a cell.
    empty.DimLastHighlighted();
    EXPECT_EQ(empty.lastHighlightedCellIndex, -1);
}

}  // namespace
}  // namespace nw::test
