/*
 * Checks that scenes and templates written as JSON become live entities, and that bad data is
 * refused with errors naming the place. The fixture holds one TestEngine; tests write files into
 * its assets folder, load scene text, then read the result back through the active scene. Recorder
 * components note their call-backs in the shared Journal, which shows what was woken and which
 * listeners ran. A template file has to be written before the scene that uses it is loaded. The
 * last tests turn to the JSON parser alone and to Resources, which finds assets by path, folder or
 * bare name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/DataNode.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// gtest builds a new fixture object for each test, so each starts with its own engine and assets
// folder; only the journal has to be emptied by hand.
class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any scene text is loaded: "type": "Recorder" is looked up by name,
        // and a name not registered is an "unknown component type" error.
        RegisterRecorder();
        Journal().clear();
    }
    // Loads text that has to be refused and returns the message. A load that succeeds fails the
    // test but does not stop it, as EXPECT goes on, so callers then compare whatever the string
    // holds. "bad.json" is only the name that messages start with; the text comes from the
    // argument.
    std::string LoadError(const std::string& json) {
        std::string error;
        EXPECT_FALSE(engine.Get().LoadSceneFromText(json, "bad.json", error));
        return error;
    }
    TestEngine engine;
};

TEST_F(LevelLoaderTest, FieldsAndReferencesAreSetBeforeAwake) {
    class Checker : public Recorder {};
    // A stands before B in the text yet refers to it, so the references can be resolved only after
    // the whole scene has been read.
    engine.LoadScene(R"({"entities": [
      {"name": "Level", "layer": 3, "tag": "Finish", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a", "count": 4, "speed": 2.5,
          "target": {"ref": "Level/B"}, "buddy": {"ref": "Level/B"}, "items": [{"ref": "Level"}, null]}]},
        {"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b", "enabled": false}]}
      ]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    Entity* level = scene.FindRoot("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLayer(), 3);
    EXPECT_EQ(level->GetTag(), "Finish");
    // A turn of 90 degrees about y takes the forward direction from (0, 0, 1) to (1, 0, 0), so x
    // tells that the rotation was read in degrees.
    EXPECT_NEAR(level->GetTransform().GetForward().x, 1, 1e-5);
    auto* a = scene.Find("Level/A")->GetComponent<Recorder>();
    // The path lookup and GetComponent both reach B although it is inactive; being inactive holds
    // back its call-backs, not its place in the scene.
    auto* b = scene.Find("Level/B")->GetComponent<Recorder>();
    EXPECT_EQ(a->count, 4);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->target.Get(), scene.Find("Level/B"));
    // "buddy" is written as the same path as "target" but yields the Recorder on that entity
    // instead of the entity: the type of the field decides what a path stands for.
    EXPECT_EQ(a->buddy.Get(), b);
    ASSERT_EQ(a->items.size(), 2u);
    EXPECT_EQ(a->items[0].Get(), level);
    // A null in a list is an empty reference that keeps its slot, so the size stays 2 and later
    // items would not move up.
    EXPECT_FALSE(a->items[1]);
    EXPECT_FALSE(b->IsEnabled());
    // B is inactive: not woken; A woke once everything was set.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LevelLoaderTest, BadDataIsOneClearErrorNamingFileAndPlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each text is a scene that fails for one reason; "expected" needs to be only a part of the
    // message. In the first, the column points at the sign that can't be read: the comma after "A"
    // is column 28 and the brace that follows it, where a key was due, is column 29.
    const Case cases[] = {
        {R"({"entities": [ {"name": "A",} ]})", "bad.json: parse error at line 1, column 29"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "bad.json: entity \"A\", component \"Nope\": unknown component type \"Nope\""},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "count": "three"}]}]})",
         "bad.json: entity \"A\", component \"Recorder\", field \"count\": expected an integer, "
         "got a string"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "count": 1.5}]}]})",
         "field \"count\": expected an integer, got 1.5"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "target": {"ref": "Missing/Thing"}}]}]})",
         "bad.json: entity \"A\", component \"Recorder\", field \"target\": reference "
         "\"Missing/Thing\" names no entity"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "speedy": 1}]}]})",
         "Recorder has no field named \"speedy\""},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "buddy": {"ref": "A", "component": "Entity"}}]}]})",
         "reference \"A\" asks for component type \"Entity\""},
        {R"({"entities": [{"name": "A", "template": "../../etc/passwd"}]})",
         "has to stay inside the assets folder"},
        {R"({"entities": [{"name": "A", "template": "/etc/passwd"}]})", "must be a relative path"},
        {R"({"entities": [{"name": "A", "layer": 40}]})", "layer 40 is outside 0..31"},
        {R"({"entities": [{"name": "A", "position": [1, 2]}]})", "expected a list of 3 numbers"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "OnPing": [{"target": "A", "component": "Recorder", "call": "Add"}]}]}]})",
         "operation \"Add\" needs an argument (int)"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "OnPing": [{"target": "A", "call": "Explode"}]}]}]})",
         "Entity has no operation \"Explode\""},
        {R"({"entities": [{"nam": "A"}]})", "unknown entity key \"nam\""},
        {R"({"things": []})", "unknown scene key \"things\""},
    };
    // All cases share one engine, so a refused load must leave nothing behind that would disturb
    // the next one. The two checks after the loop look at the sum of all the loads.
    for (const Case& c : cases) {
        std::string error = LoadError(c.json);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nexpected: " << c.expected;
    }
    // Nothing of a refused scene was woken or kept.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(engine.Get().GetActiveScene().GetEntityCount(), 0u);
}

// Every error of a file names its own place, however the places before it nested: fields
// of one component after each other, list items, a later entity's, and references resolved
// once the whole file is read.
TEST_F(LevelLoaderTest, EachErrorNamesItsOwnPlace) {
    // The template carries two faults of different kinds: "count" is found while the file is read,
    // "Lost" only when references are resolved. They therefore end up far apart in the report.
    engine.GetAssets().Write("resources/t/Bad.json", R"({"entity": {
        "name": "T", "components": [{"type": "Recorder", "count": "x", "target": {"ref": "Lost"}}]}})");
    const std::string error = LoadError(R"({"entities": [
      {"name": "Alpha", "components": [
        {"type": "Recorder", "label": "a", "count": "three", "items": [{"ref": "Alpha"}, {"ref": "Nowhere"}, 7], "speed": "fast"},
        {"type": "Nope"}],
       "children": [{"name": "B", "layer": 40, "position": [1, 2]}]},
      {"name": "C", "components": [{"type": "Recorder", "target": {"ref": "Gone"}}]},
      {"template": "t/Bad", "name": "I", "set": {"Recorder.speed": true}}
    ]})");
    // Compared as a whole, so order counts too. First come the eight faults found while reading,
    // in the order of the text, then the three references that name no entity. That is why
    // "items"[2], a plain 7, is reported long before "items"[1], whose form is right but whose
    // path leads nowhere. The errors of the template are placed under "I", the name of the
    // instance, not "T", and the last line has no newline after it.
    EXPECT_EQ(
        error,
        "bad.json: entity \"Alpha\", component \"Recorder\", field \"count\": expected an "
        "integer, got a string\n"
        "bad.json: entity \"Alpha\", component \"Recorder\", field \"items\"[2]: expected a "
        "reference {\"ref\": \"Path/To/Entity\"}, got an integer\n"
        "bad.json: entity \"Alpha\", component \"Recorder\", field \"speed\": expected a "
        "number, got a string\n"
        "bad.json: entity \"Alpha\", component \"Nope\": unknown component type \"Nope\"\n"
        "bad.json: entity \"Alpha/B\", layer: layer 40 is outside 0..31\n"
        "bad.json: entity \"Alpha/B\", position: expected a list of 3 numbers, got a list\n"
        "bad.json: entity \"I\", template \"t/Bad\", component \"Recorder\", field \"count\": "
        "expected an integer, got a string\n"
        "bad.json: entity \"I\", set \"Recorder.speed\": expected a number, got a bool\n"
        "bad.json: entity \"Alpha\", component \"Recorder\", field \"items\"[1]: reference "
        "\"Nowhere\" names no entity\n"
        "bad.json: entity \"C\", component \"Recorder\", field \"target\": reference \"Gone\" "
        "names no entity\n"
        "bad.json: entity \"I\", template \"t/Bad\", component \"Recorder\", field "
        "\"target\": reference \"Lost\" names no entity");
}

TEST_F(LevelLoaderTest, TemplatesWithOverridesAndTemplateRelativeReferences) {
    // Inside a template, paths start at the template's own root: "Child" means the child of
    // whichever instance is being made, and "." the root itself. This lets one file serve both P1
    // and P2.
    engine.GetAssets().Write("resources/templates/Pair.json", R"({"entity": {
        "name": "Pair", "components": [{"type": "Recorder", "label": "root", "target": {"ref": "Child"}}],
        "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "child", "buddy": {"ref": "."}, "count": 1}]}]}})");
    // Keys of "set" read as an optional path below the instance, the component type, then the
    // field: "Child/Recorder.count" reaches the Recorder on P1/Child. References in "set" start at
    // the scene instead, so "Other" finds the entity beside P1. The instance's "children" are
    // added to those of the template.
    engine.LoadScene(R"({"entities": [
      {"name": "Other", "components": [{"type": "Recorder", "label": "other"}]},
      {"template": "templates/Pair", "name": "P1", "position": [5, 0, 0],
       "set": {"Recorder.label": "p1", "Child/Recorder.count": 9, "Recorder.buddy": {"ref": "Other", "component": "Recorder"}},
       "components": [], "children": [{"name": "Extra"}]},
      {"template": "templates/Pair", "name": "P2"}
    ]})"
                     "");
    Scene& scene = engine.Get().GetActiveScene();
    Entity* p1 = scene.FindRoot("P1");
    ASSERT_NE(p1, nullptr);
    auto* root = p1->GetComponent<Recorder>();
    auto* child = scene.Find("P1/Child")->GetComponent<Recorder>();
    EXPECT_EQ(root->label, "p1");
    EXPECT_EQ(root->target.Get(), scene.Find("P1/Child"));
    EXPECT_EQ(child->count, 9);
    EXPECT_EQ(child->buddy.Get(), root);  // "." is the template's root
    EXPECT_EQ(root->buddy.Get(), scene.FindRoot("Other")->GetComponent<Recorder>());
    EXPECT_NE(scene.Find("P1/Extra"), nullptr);
    // P2 still has the 1 from the template: the 9 set for P1 went to that instance and not into
    // the shared template.
    EXPECT_EQ(scene.Find("P2/Child")->GetComponent<Recorder>()->count, 1);
    EXPECT_FLOAT_EQ(p1->GetTransform().GetPosition().x, 5);
}

// An instance's "set" replaces what the template wrote, references still waiting to be
// resolved among it: an emptied reference stays empty, and a longer or shorter list of
// references or listeners is the instance's alone.
TEST_F(LevelLoaderTest, AnInstanceSetReplacesTheTemplatesReferencesAndListeners) {
    engine.GetAssets().Write("resources/templates/Pair.json", R"({"entity": {
        "name": "Pair", "components": [{"type": "Recorder", "label": "root",
            "target": {"ref": "Child"}, "items": [{"ref": "Child"}],
            "OnPing": [{"target": "Child", "component": "Recorder", "call": "Ping"},
                       {"target": ".", "component": "Recorder", "call": "Ping"}]}],
        "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "child"}]}]}})");
    // P1 replaces one item by three and two listeners by none; P2 replaces one item by none and
    // two listeners by one. Both directions matter: a leftover of the longer list, or a late write
    // by a template reference still waiting, would show up in one of them.
    engine.LoadScene(R"({"entities": [
      {"name": "Other", "components": [{"type": "Recorder", "label": "other"}]},
      {"template": "templates/Pair", "name": "P1",
       "set": {"Recorder.target": null,
               "Recorder.items": [{"ref": "Other"}, {"ref": "Other"}, {"ref": "Other"}],
               "Recorder.OnPing": []}},
      {"template": "templates/Pair", "name": "P2",
       "set": {"Recorder.items": [],
               "Recorder.OnPing": [{"target": "Other", "component": "Recorder", "call": "Ping"}]}}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    Entity* other = scene.FindRoot("Other");
    // Stops the test here if an instance is missing, as the lines below use the pointers without
    // asking again.
    ASSERT_TRUE(other && scene.FindRoot("P1") && scene.FindRoot("P2"));
    auto* p1 = scene.FindRoot("P1")->GetComponent<Recorder>();
    auto* p2 = scene.FindRoot("P2")->GetComponent<Recorder>();
    EXPECT_EQ(p1->target.Get(), nullptr);
    EXPECT_EQ(p1->items, (std::vector<Ref<Entity>>(3, other)));
    EXPECT_TRUE(p2->items.empty());
    // P2 does not name "target" in its "set", so the template's reference must still be resolved,
    // and to P2's own child.
    EXPECT_EQ(p2->target.Get(), scene.Find("P2/Child"));
    // Loading has already noted the call-backs of the woken Recorders; without clearing, the
    // checks on Ping would see those entries as well.
    Journal().clear();
    p1->OnPing.Invoke();
    EXPECT_TRUE(Journal().empty());
    p2->OnPing.Invoke();
    // One entry proves two things: the instance's listener ran, and neither of the template's two,
    // which would have noted "child.Ping" and "root.Ping".
    EXPECT_EQ(Journal(), std::vector<std::string>{"other.Ping"});
}

TEST_F(LevelLoaderTest, CloneCopiesFieldsAndRemapsInternalReferences) {
    // Unit refers to its own child, to itself and to an entity beside it, so that a copy has to
    // treat the three differently: the first two must turn to the copy, the last must stay.
    engine.LoadScene(R"({"entities": [
      {"name": "Outside"},
      {"name": "Unit", "components": [{"type": "Recorder", "label": "u", "count": 3,
         "target": {"ref": "Unit/Part"}, "items": [{"ref": "Outside"}, {"ref": "Unit"}],
         "OnPing": [{"target": "Unit/Part", "component": "Recorder", "call": "Add", "arg": 2}]}],
       "children": [{"name": "Part", "components": [{"type": "Recorder", "label": "part"}]}]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    Entity* unit = scene.FindRoot("Unit");
    Entity* copy = Instantiate(*unit);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Unit(Clone)");
    auto* rc = copy->GetComponent<Recorder>();
    // Searched from the copy's own transform, since a path from the scene's root could lead to the
    // original. The null case is passed on so that the ASSERT reports a missing child instead of
    // the test crashing on it.
    Entity* copyPart = copy->GetTransform().Find("Part")
                           ? &copy->GetTransform().Find("Part")->GetEntity()
                           : nullptr;
    ASSERT_NE(copyPart, nullptr);
    EXPECT_EQ(rc->count, 3);
    EXPECT_EQ(rc->target.Get(), copyPart);                     // inside the clone
    EXPECT_EQ(rc->items[0].Get(), scene.FindRoot("Outside"));  // outside: unchanged
    EXPECT_EQ(rc->items[1].Get(), copy);
    // Listener targets are remapped like the fields. Add with the argument 2 takes the count of
    // the copied part from 0 to 2, while the original part stays at 0; a listener still bound to
    // the original would swap these results.
    rc->OnPing.Invoke();
    EXPECT_EQ(copyPart->GetComponent<Recorder>()->count, 2);
    EXPECT_EQ(scene.Find("Unit/Part")->GetComponent<Recorder>()->count, 0);
}

// Data beyond the loader's limits (numbers, nesting, template expansions, size, files reached
// through links) is refused with a short message naming the file and the place, quickly and
// without exhausting the stack.
TEST_F(LevelLoaderTest, DataBeyondTheLimitsIsRefusedWithAShortMessage) {
    namespace fs = std::filesystem;
    // Builds "depth" entities, each the only child of the one before. Each costs two levels of
    // JSON, an object and a list, so chain(65) nests 65 * 2 + 2 = 132 levels. That is below the
    // parser's 256, and the entity limit is the one that is hit.
    auto chain = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += R"({"name": "E", "children": [)";
            close += "]}";
        }
        return R"({"entities": [)" + open + close + "]}";
    };
    // Wraps a template in an entity "A" that has it as an unnamed child, so messages have a parent
    // to name and the instance goes by its template path, as in "A/t/Twice".
    auto instance = [](const std::string& path) {
        return R"({"entities": [{"name": "A", "children": [{"template": ")" + path + R"("}]}]})";
    };
    // A template that includes itself twice, a tree of distinct templates each including the
    // next twice (2^13 instances) and a straight chain of seventeen.
    engine.GetAssets().Write("resources/t/Twice.json", R"({"entity": {"name": "T", "children": [
        {"template": "t/Twice"}, {"template": "t/Twice"}]}})");
    // Wide0 is one instance, Wide1 two, up to 8192 of Wide13, together 16383. The chain is only 14
    // templates deep, within the 16 allowed, so the limit on instances has to stop it.
    for (int i = 0; i < 13; ++i) {
        std::string next = "t/Wide" + std::to_string(i + 1);
        engine.GetAssets().Write("resources/t/Wide" + std::to_string(i) + ".json",
                                 R"({"entity": {"name": "W", "children": [{"template": ")" + next +
                                     R"("}, {"template": ")" + next + R"("}]}})");
    }
    engine.GetAssets().Write("resources/t/Wide13.json", R"({"entity": {"name": "W"}})");
    // Each name is different and each file includes just one other, so neither the check for
    // self-inclusion nor the count of instances comes into play; only the depth does.
    for (int i = 0; i < 17; ++i) {
        engine.GetAssets().Write("resources/t/Deep" + std::to_string(i) + ".json",
                                 R"({"entity": {"name": "D", "children": [{"template": "t/Deep)" +
                                     std::to_string(i + 1) + R"("}]}})");
    }
    engine.GetAssets().Write("resources/t/Deep17.json", R"({"entity": {"name": "D"}})");
    // A template that is a link to a file outside the assets folder.
    TempDir outside;
    // Lies in a second temporary folder and is a valid template, so the one ground for refusing it
    // is where it is. "outside" has to live until the loads are done, or the links would lead
    // nowhere.
    const std::string secret = outside.Write("Secret.json", R"({"entity": {"name": "S"}})");
    // A link can be made only in a folder that exists; "resources/t" does by now, through the
    // writes above.
    fs::create_symlink(secret, engine.GetAssets().GetPath() + "/resources/t/Link.json");
    // A folder that is a link to a folder outside, holding a plain file.
    fs::create_directory_symlink(outside.GetPath(),
                                 engine.GetAssets().GetPath() + "/resources/out");

    // 64 names joined by "/", the path of the last entity still allowed. The error is placed there
    // because its "children" would open level 65.
    std::string deepest = "E";
    for (int i = 1; i < 64; ++i) deepest += "/E";

    struct Case {
        std::string json;
        std::string expected;
    };
    // Numbers past the range of a double are refused at their first character, the minus sign
    // included: column 45 for 1e400, column 38 for -1e400. In the row of brackets the 257th is the
    // first one too many. The text of blanks is one byte over the limit, and its size is reported
    // instead of a parse error, so size is checked first. The two link cases expect the canonical
    // path, because the temporary folder may itself be reached through a link.
    const Case cases[] = {
        {R"({"entities": [{"name": "A", "position": [0, 1e400, 0]}]})",
         "bad.json: parse error at line 1, column 45: the number 1e400 is out of range"},
        {R"({"entities": [{"name": "A", "layer": -1e400}]})",
         "bad.json: parse error at line 1, column 38: the number -1e400 is out of range"},
        {"[" + std::string(20000, '[') + std::string(20001, ']'),
         "bad.json: parse error at line 1, column 257: lists and objects nest deeper than 256 "
         "levels"},
        {chain(65), "bad.json: entity \"" + deepest + "\": entities nest deeper than 64 levels"},
        {instance("t/Twice"),
         "bad.json: entity \"A/t/Twice\", template \"t/Twice\", entity \"A/T/t/Twice\": template "
         "\"t/Twice\" includes itself (\"t/Twice\" > \"t/Twice\")"},
        {instance("t/Wide0"), "more than 4096 template instances"},
        {instance("t/Deep0"), "templates nest deeper than 16 levels"},
        {std::string(DataLimits::kMaxFileBytes + 1, ' '),
         "bad.json: 1048577 bytes is more than the 1048576 bytes level data may have"},
        {instance("t/Link"),
         "t/Link.json: leads to " + fs::canonical(secret).string() + ", outside the assets folder"},
        {instance("out/Secret"), "out/Secret.json: leads to " + fs::canonical(secret).string() +
                                     ", outside the assets folder"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(c.json);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error.substr(0, 2000) << "\nexpected: " << c.expected;
        // Fewer than two newlines means two lines at most, even for templates that hold two bad
        // children or would branch into thousands of instances.
        EXPECT_LT(std::count(error.begin(), error.end(), '\n'), 2) << error.substr(0, 2000);
    }
    EXPECT_EQ(engine.Get().GetActiveScene().GetEntityCount(), 0u);
}

// A file with thousands of faults is reported in a few lines: the first errors, then a count
// of the rest. A repeated key still replaces the earlier value.
TEST_F(LevelLoaderTest, ThousandsOfFaultsGiveAShortReport) {
    std::string fields;
    // Each piece begins with a comma because it follows the "type" entry; the 5000 names differ,
    // so none replaces another and each is a fault of its own.
    for (int i = 0; i < 5000; ++i) fields += ", \"no" + std::to_string(i) + "\": 1";
    const std::string error = LoadError(
        R"({"entities": [{"name": "A", "components": [{"type": "Recorder")" + fields + "}]}]}");
    // Twenty newlines make 21 lines: the first 20 errors and the closing count, 5000 - 20 = 4980.
    // That count has no newline after it, which is why the text behind the last newline is the
    // whole of it.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 20) << error.substr(0, 2000);
    EXPECT_EQ(error.substr(0, error.find('\n')),
              R"(bad.json: entity "A", component "Recorder", field "no0": Recorder has no )"
              R"(field named "no0")");
    EXPECT_EQ(error.substr(error.rfind('\n') + 1), "bad.json: and 4980 more errors");

    engine.LoadScene(R"({"entities": [{"name": "A", "components": [
        {"type": "Recorder", "count": 1, "label": "x", "count": 2}]}]})");
    auto* r = engine.Get().GetActiveScene().FindRoot("A")->GetComponent<Recorder>();
    EXPECT_EQ(r->count, 2);
    EXPECT_EQ(r->label, "x");
}

// A repeated key replaces the earlier value in place, in small objects and in objects large
// enough to be searched through an index, whether the key came before the index or after.
TEST(DataNodeParse, ARepeatedKeyReplacesTheEarlierValueAtAnySize) {
    // With one key, "k0" is both first and last and is written three times; with more, one repeat
    // hits the front of the object and the other its end.
    for (int keys : {1, 15, 16, 17, 40}) {
        SCOPED_TRACE(keys);
        std::string text = "{";
        for (int i = 0; i < keys; ++i)
            text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        // Follows the ", " that the loop leaves behind. For 17 keys it adds "k0": -1 and "k16":
        // -2, and the object must still have 17 members, with k0 in front.
        text += "\"k0\": -1, \"k" + std::to_string(keys - 1) + "\": -2}";
        DataNode node;
        std::string error;
        ASSERT_TRUE(ParseDataNode(text, node, error)) << error;
        ASSERT_EQ(node.GetMembers().size(), static_cast<std::size_t>(keys));
        EXPECT_EQ(node.GetMembers().front().first, "k0");
        EXPECT_EQ(node.GetMembers().back().second.GetNumber(), -2);
        // With a single key the front member is also the back one and holds -2, the last value
        // written, so -1 can't be expected there.
        if (keys > 1) {
            EXPECT_EQ(node.GetMembers().front().second.GetNumber(), -1);
        }
    }
}

TEST_F(LevelLoaderTest, ResourcesListInStableOrderAndRefuseEscapes) {
    // Written as b, a, sub/c on purpose: the order expected below has to come from sorting the
    // paths, not from the order in which files were made.
    engine.GetAssets().Write("resources/set/b.json", R"({"entity": {"name": "b"}})");
    engine.GetAssets().Write("resources/set/a.json", R"({"entity": {"name": "a"}})");
    engine.GetAssets().Write("resources/set/sub/c.json", R"({"entity": {"name": "c"}})");
    engine.GetAssets().Write("resources/set/broken.json", R"({"entity": )");
    // Has to exist before LoadAll runs, as the complaint about the broken file is logged during
    // that call.
    LogCapture log;
    std::vector<Asset*> all = Resources::Get().LoadAll("set");
    // Three of four files: one that can't be parsed is left out and named in the log, and the
    // others are still returned.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->GetPath(), "set/a");
    EXPECT_EQ(all[1]->GetPath(), "set/b");
    EXPECT_EQ(all[2]->GetPath(), "set/sub/c");
    EXPECT_TRUE(log.Contains("broken.json"));
    // A path that climbs out of the resources folder gives null, the same answer as for an asset
    // that isn't there.
    EXPECT_EQ(Resources::Get().Load("../build"), nullptr);
    EXPECT_NE(Resources::Get().LoadByName("c"), nullptr);
}

TEST_F(LevelLoaderTest, LoadByNameTakesTheFirstInLoadAllOrderThatLoads) {
    TempDir& assets = engine.GetAssets();
    const auto put = [&assets](const std::string& path, const char* text) {
        assets.Write("resources/" + path + ".json", text);
    };
    const char* entity = R"({"entity": {"name": "e"}})";
    struct Case {
        std::vector<std::string> paths;  // the first is where the name is found
        std::string broken;              // a file that fails to load before it, if any
    };
    // Each case has a name of its own, n1 to n9, so all the files can lie in one tree without one
    // case answering for another. The character cases rest on neighbouring codes: "-" is 45, "."
    // 46, "/" 47 and "0" 48. "p-q/n3" therefore comes before "p/n3", and "t/n5" before "t0/n5".
    const Case cases[] = {
        {{"n1", "a/n1"}, ""},         // the top first
        {{"a/deep/n2", "b/n2"}, ""},  // folders depth first
        {{"p-q/n3", "p/n3"}, ""},     // "-" sorts before "/"
        {{"r.s/n4", "r/n4"}, ""},     // so does "."
        {{"t/n5", "t0/n5"}, ""},      // "/" before "0"
        {{"w/a/n6", "w/n6"}, ""},     // "a/" before "n6.json" in one folder
        {{"w/n7", "w/n7/n7"}, ""},    // "n7.json" before "n7/"
        {{"v/n8"}, "u/n8"},           // a broken file is passed over
        {{"y9/n9"}, ""},              // "0link/n9" is behind a folder link
    };
    for (const Case& c : cases) {
        for (const std::string& p : c.paths) put(p, entity);
        if (!c.broken.empty()) put(c.broken, R"({"entity": )");
    }
    // The link "0link" sorts before "y9", so a search that went through it would answer
    // "0link/n9". The real folder "z9" sorts after "y9" and can't win either, which leaves "y9/n9"
    // as the only right answer.
    put("z9/n9", entity);
    std::filesystem::create_directory_symlink(assets.GetPath() + "/resources/z9",
                                              assets.GetPath() + "/resources/0link");
    LogCapture log;
    for (const Case& c : cases) {
        const std::string& expected = c.paths.front();
        // Takes what follows the last slash: "a/deep/n2" gives "n2". For "n1" rfind returns npos,
        // and npos + 1 wraps to 0, so the whole string is taken.
        const std::string name = expected.substr(expected.rfind('/') + 1);
        SCOPED_TRACE(name);
        Asset* asset = Resources::Get().LoadByName(name);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->GetPath(), expected);
        // Finding the good file is not enough: the one that failed before it has to be named in
        // the log, so that the fault doesn't go unseen.
        if (!c.broken.empty()) {
            EXPECT_TRUE(log.Contains(c.broken + ".json"));
        }
    }
    EXPECT_EQ(Resources::Get().LoadByName("absent"), nullptr);
}

}  // namespace
}  // namespace nw::test
