/*
 * Checks a set of unrelated helpers: shuffling, conversion between int lists and text, number
 * formatting, tablet detection, the clipboard and a nearest-object search. Random helpers run on a
 * fixed seed and are judged by their contents and spread, the text helpers by tables of input and
 * expected output. Locale and screen settings are shared by the whole process, so the tests that
 * change them put the old values back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/utilities/ZHelper.h"
#include "platform/base/Random.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "tests/support/TestEngine.h"

namespace nw {
namespace {

using IntList = std::vector<int>;

TEST(ZHelper, RandomizeWithoutRepeatGivesDistinctValuesOfThePool) {
    Random::SetSeed(3);
    std::set<IntList> orders;
    for (int i = 0; i < 50; ++i) {
        // The upper bound is exclusive: 0 and 5 give the pool 0..4.
        IntList all = ZHelper::RandomizeWithoutRepeat(0, 5);
        // Stored before the sort below, which would make all orders equal.
        orders.insert(all);
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all, (IntList{0, 1, 2, 3, 4}));
    }
    // Five values have 120 orders, so 50 draws should give far more than 10 different ones.
    EXPECT_GT(orders.size(), 10u);  // really shuffled, not handed back in order

    for (int i = 0; i < 50; ++i) {
        IntList two = ZHelper::RandomizeWithoutRepeat(0, 5, 2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        for (int v : two) EXPECT_TRUE(v >= 0 && v < 5) << v;
    }
    // The pool is 10, 11 and 12. Equal bounds on the next line leave it empty, which gives an
    // empty list and no error.
    EXPECT_EQ(ZHelper::RandomizeWithoutRepeat(10, 13).size(), 3u);
    EXPECT_TRUE(ZHelper::RandomizeWithoutRepeat(4, 4).empty());
    // Asking for more than the pool holds stops when it is used up.
    EXPECT_EQ(ZHelper::RandomizeWithoutRepeat(0, 3, 7).size(), 3u);
}

TEST(ZHelper, ShuffleListKeepsElementsAndIsUniform) {
    Random::SetSeed(5);
    std::map<std::string, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        // Built anew for each draw, so every shuffle starts from the same order and a bias towards
        // some order would show in the counts.
        std::vector<std::string> list = {"a", "b", "c"};
        ZHelper::ShuffleList(list);
        ++counts[list[0] + list[1] + list[2]];
    }
    // Three elements have 3! = 6 orders, and each should take about a sixth of the draws.
    ASSERT_EQ(counts.size(), 6u);  // only permutations of the input
    for (const auto& [order, count] : counts) {
        EXPECT_NEAR(count / double(draws), 1.0 / 6, 0.01) << order;
    }
    std::vector<int> empty;
    ZHelper::ShuffleList(empty);
    std::vector<int> one = {9};
    ZHelper::ShuffleList(one);
    EXPECT_EQ(one, IntList{9});
}

TEST(ZHelper, StringToIntList) {
    struct Case {
        std::string text, separator;
        IntList expected;
    };
    // The last piece is treated more mildly than the others: if it is empty or no integer it is
    // dropped without an error. White space around a piece and a leading plus sign are accepted.
    const Case cases[] = {
        {"3,14,15", ",", {3, 14, 15}},
        {"3,14,", ",", {3, 14}},
        {"3,14,abc", ",", {3, 14}},  // a bad last piece is dropped
        {" 7 , -2,+4 ", ",", {7, -2, 4}},
        {"", ",", {}},
        {"42", ",", {42}},
        {"1;2", ";", {1, 2}},
        {"1, 2, 3", ", ", {1, 2, 3}},  // the space left over is white space around the piece
        {"1ab2", "ab", {1}},           // "b2" stays as the last piece, which is dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZHelper::ConverStringToIntList(c.text, c.separator), c.expected)
            << '"' << c.text << "\" split at \"" << c.separator << '"';
    }
}

TEST(ZHelper, StringToIntListRejectsABadPieceBeforeASeparator) {
    // Each text has its bad piece in front of a comma, where it throws instead of being dropped.
    // The pieces are a letter, an empty piece, a fraction and a number too large for int.
    for (const std::string text : {"3,x,5", "1,,2", "1.5,2", "99999999999,1"}) {
        EXPECT_THROW(ZHelper::ConverStringToIntList(text, ","), std::invalid_argument) << text;
    }
    // EXPECT_THROW checks only the type, so the message is read in a catch block. It counts pieces
    // from 1, which makes "x" piece 2.
    try {
        ZHelper::ConverStringToIntList("3,x,5", ",");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "ConverStringToIntList: piece 2 \"x\" of \"3,x,5\" is not an integer");
    }
    // An empty separator is refused, since it gives no place to split the text.
    EXPECT_THROW(ZHelper::ConverStringToIntList("1,2", ""), std::invalid_argument);
}

TEST(ZHelper, IntListToStringAndBack) {
    EXPECT_EQ(ZHelper::ConvertIntListToString({3, 14, 15}, ","), "3,14,15");
    EXPECT_EQ(ZHelper::ConvertIntListToString({}, ","), "");
    EXPECT_EQ(ZHelper::ConvertIntListToString({-7}, ", "), "-7");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied. The lists cover both int limits and the empty list, which turns
    // into empty text and back.
    const IntList lists[] = {{3, 14, 15}, {-1, 0, 2147483647, -2147483647 - 1}, {8}, {}};
    for (const IntList& list : lists) {
        for (const std::string separator : {",", ";", "|"}) {
            EXPECT_EQ(ZHelper::ConverStringToIntList(
                          ZHelper::ConvertIntListToString(list, separator), separator),
                      list);
        }
    }
}

TEST(ZHelper, NumberToPosition) {
    // Zero takes "th", while negative numbers come back as plain digits without a suffix.
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {9, "9th"},
        {10, "10th"},   {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"},
        {22, "22nd"},   {23, "23rd"},   {100, "100th"}, {101, "101st"}, {111, "111st"},
        {212, "212nd"}, {313, "313rd"}, {0, "0th"},     {-1, "-1"},     {-22, "-22"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(ZHelper::NumberToPosition(number), text);
}

TEST(ZHelper, CompactNumberString) {
    // The unit is chosen from the value before rounding: 999.999 is below 1000, so it is rounded
    // to "1000" and gets no K. Values below a thousand are rounded to two decimals, those with a
    // unit are cut off: 1999 becomes 1.99K. Negative values get no unit, as -5000 shows.
    const std::pair<float, const char*> cases[] = {
        {999, "999"},       {12.5f, "12.5"},         {7, "7"},
        {0, "0"},           {0.125f, "0.13"},  // halves round away from zero
        {2.675f, "2.68"},                      // 2.67499995 shows as its 7-digit form 2.675000
        {0.004f, "0"},      {-0.004f, "0"},          {999.999f, "1000"},
        {-5000, "-5000"},   {-12.345f, "-12.35"},    {1000, "1K"},
        {1999, "1.99K"},  // truncated, not rounded
        {1500, "1.5K"},     {999999, "999.99K"},     {1000000, "1M"},
        {1234567, "1.23M"}, {2500000000.0f, "2.5B"}, {1000000000.0f, "1B"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(ZHelper::CompactNumberString(number), text) << number;
    }
}

// Decimal comma, as a German or French device would show it.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Swaps the global locale for the test's lifetime.
class GlobalLocale {
public:
    // std::locale::global returns the locale it replaces, so one call both installs the new one
    // and saves the old.
    explicit GlobalLocale(const std::locale& locale) : previous_(std::locale::global(locale)) {}
    // Runs on leaving the test in any way, so a failed check cannot leave the comma locale to
    // later tests.
    ~GlobalLocale() { std::locale::global(previous_); }

private:
    std::locale previous_;
};

TEST(ZHelper, CompactNumberStringUsesTheCurrentDecimalMarkBelowAThousandOnly) {
    // The locale takes over the facet and deletes it with its last copy, so the plain new needs no
    // delete.
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaPunct));
    EXPECT_EQ(ZHelper::CompactNumberString(12.5f), "12,5");
    EXPECT_EQ(ZHelper::CompactNumberString(7), "7");
    // With a unit the mark stays a dot, whatever the locale says.
    EXPECT_EQ(ZHelper::CompactNumberString(1500), "1.5K");
}

TEST(ZHelper, IsTabletComparesTheDiagonalInInches) {
    // The screen values are shared by the process; they are read first so that the end of the test
    // can restore them.
    const int width = Screen::GetWidth();
    const int height = Screen::GetHeight();
    const float dpi = Screen::GetDpi();
    struct Case {
        int width;
        int height;
        float dpi;
        bool tablet;
    };
    // The diagonal in pixels is divided by the dpi: 1080 x 1920 is about 2203 pixels, or 5.5
    // inches at 400. 250 x 600 is exactly 650 pixels, which meets the limit of 6.5 at 100 dpi
    // without exceeding it.
    const Case cases[] = {
        {1080, 1920, 400, false},  // 5.5 inches
        {1080, 1920, 200, true},   // 11 inches
        {250, 600, 100, false},    // exactly 6.5 inches is no tablet
        {1080, 1920, 0, true},     // no dpi: an infinite diagonal
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetDpi(c.dpi);
        EXPECT_EQ(ZHelper::IsTablet(), c.tablet) << c.width << "x" << c.height << " @" << c.dpi;
    }
    Screen::SetSize(width, height);
    Screen::SetDpi(dpi);
}

TEST(ZHelper, CopyToClipboardSetsTheSystemText) {
    ZHelper::CopyToClipboard("WIRE-42");
    EXPECT_EQ(Clipboard::GetText(), "WIRE-42");
}

// An empty component, enough to give the search a typed list of pointers.
class Marker : public Component {};

TEST(ZHelper, GetClosesetObjectPicksTheNearestOfTheFirstElements) {
    test::TestEngine engine;
    auto make = [](const char* name, Vector3 at) {
        Entity& e = Entity::Create(name);
        e.GetTransform().SetPosition(at);
        return e.AddComponent<Marker>();
    };
    Marker* far = make("far", Vector3(10, 0, 0));
    // This one and the next are both 3 units from the origin, so the result depends on list order
    // alone; the earlier one must win.
    Marker* tieFirst = make("tie first", Vector3(0, 3, 0));
    Marker* tieSecond = make("tie second", Vector3(0, -3, 0));
    Marker* near = make("near", Vector3(1, 0, 0));
    Entity& point = Entity::Create("point");
    std::vector<Marker*> all{far, tieFirst, tieSecond, near};

    EXPECT_EQ(ZHelper::GetClosesetObject(all, point.GetTransform()), near);
    // The last argument limits the search to the first elements. With 3 the nearest marker is not
    // looked at and the tie decides; with 1 only the first remains.
    EXPECT_EQ(ZHelper::GetClosesetObject(all, point.GetTransform(), 3), tieFirst);
    EXPECT_EQ(ZHelper::GetClosesetObject(all, point.GetTransform(), 1), far);
    EXPECT_EQ(ZHelper::GetClosesetObject(std::vector<Marker*>{}, point.GetTransform()), nullptr);
    // The point's world position counts, not its local one.
    Entity& parent = Entity::Create("parent");
    parent.GetTransform().SetPosition(Vector3(0, -10, 0));
    // false keeps the local position, so the point moves with its parent to (0, -10, 0). From
    // there the second tie marker is 7 away and "near" about 10.05; judged by the local position,
    // "near" would still win.
    point.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(ZHelper::GetClosesetObject(all, point.GetTransform()), tieSecond);
}

}  // namespace
}  // namespace nw
