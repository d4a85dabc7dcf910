/*
 * Exercises a pool that hands out entities or components, takes them back and, when flexible,
 * grows by cloning an inactive sample. A pool goes through Construct or level data, then
 * Initialize, then requests and releases; the fixture's Setup covers the first two steps. Free
 * units wait in pool.pool, taken ones in a list of their own, and the current size counts both.
 * Refusals go to one static logger, which the fixture records in messages, so tests clear that
 * list between checks.
 */
#include "kit/utilities/DynamicPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeBuilder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// A pooled component that points at a part of its own entity tree.
class PoolUnit : public Component {
public:
    Ref<Entity> part;
};

// Owns a pool set up in level data and notes the units its growth reports.
class PoolOwner : public Component {
public:
    DynamicPool<PoolUnit> units;
    std::vector<PoolUnit*> noted;
    void Note(PoolUnit* unit) { noted.push_back(unit); }
};

void RegisterPoolTestTypes() {
    // SetUp calls this before each test while the registry lives on, so the types are registered
    // once. PoolUnit stands for all of them, as they are registered together.
    if (TypeRegistry::Get().Has(typeid(PoolUnit))) return;
    RegisterType<PoolUnit, Component>("PoolUnit").Field("part", &PoolUnit::part);
    RegisterDynamicPool<PoolUnit>("PoolUnitPool");
    RegisterType<PoolOwner, Component>("PoolOwner")
        .Field("units", &PoolOwner::units)
        .Op("Note", &PoolOwner::Note);
}

struct Message {
    std::string logger;
    std::string text;
    int type;
};

// Compared as a whole, so it has to match the logged text character for character.
const char* const kNoUnits = "Th pool doesn't contain any available units.";

using Units = std::vector<Ref<Entity>>;

class DynamicPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPoolTestTypes();
        DynamicPoolBase::SetLogger(
            [this](const std::string& logger, const std::string& msg, int type) {
                messages.push_back({logger, msg, type});
            });
        holder = &Entity::Create("Holder");
    }
    // The logger is static and its lambda captures this fixture; left in place it would write into
    // a destroyed object.
    void TearDown() override { DynamicPoolBase::SetLogger(nullptr); }

    // count active entities "U0".."Un" under the holder.
    Units MakeUnits(int count) {
        Units units;
        for (int i = 0; i < count; ++i) {
            units.emplace_back(&Entity::Create("U" + std::to_string(i), holder));
        }
        return units;
    }
    // An initialised entity pool over count new units.
    void Setup(DynamicPool<Entity>& pool, int count, bool flexible, int limit = 0,
               bool deactivate = true) {
        pool.Construct(MakeUnits(count), holder, flexible, limit, deactivate);
        pool.Initialize();
        // Drops what the set-up logged, so that a test's first check sees only messages from its
        // own requests and releases.
        messages.clear();
    }
    // The one message logged since the last clear (an empty one when there were none).
    Message OnlyMessage() const {
        // The check does not stop the test, so the empty case below still has to avoid calling
        // back() on an empty vector. With several messages the test fails but goes on with the
        // newest.
        EXPECT_LE(messages.size(), 1u);
        return messages.empty() ? Message{} : messages.back();
    }

    TestEngine engine;
    Entity* holder = nullptr;
    std::vector<Message> messages;
};

TEST_F(DynamicPoolTest, InitializeParksUnitsAndClonesAnInactiveSampleOnce) {
    DynamicPool<Entity> pool;
    Units units = MakeUnits(2);
    pool.Construct(units, holder, true, 0, true);
    pool.Initialize();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(pool.IsInitialized());
    EXPECT_TRUE(pool.IsEntity());
    EXPECT_FALSE(pool.IsComponent());
    // The sample is left out: the two units count, the clone made from them does not.
    EXPECT_EQ(pool.GetCurPoolMaxSize(), 2);
    EXPECT_FALSE(units[0]->IsActiveSelf());
    EXPECT_FALSE(units[1]->IsActiveSelf());
    Entity* sample = pool.GetSampleUnit();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetParent(), holder);
    EXPECT_FALSE(sample->IsActiveSelf());
    EXPECT_EQ(pool.GetAllPoolUnits(), units);  // the sample is never a unit

    pool.Initialize();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].logger, "Dynamic Pool");
    EXPECT_EQ(messages[0].text, "The pool is alreayd initialized, no need to do it again.");
    EXPECT_EQ(messages[0].type, 1);
    // Two units and one sample make 3; a repeated initialisation that cloned again would make 4.
    EXPECT_EQ(holder->GetTransform().GetChildCount(), 3);  // no second sample
    EXPECT_EQ(pool.GetSampleUnit(), sample);
}

TEST_F(DynamicPoolTest, FixedPoolsMakeNoSampleAndActiveUnitsMayStayActive) {
    DynamicPool<Entity> pool;
    Units units = MakeUnits(1);
    pool.Construct(units, holder, false, 0, false);
    pool.Initialize();
    EXPECT_TRUE(pool.IsInitialized());
    EXPECT_EQ(pool.GetSampleUnit(), nullptr);
    EXPECT_TRUE(units[0]->IsActiveSelf());
    // The unit itself is the only child; a sample would make it 2. A pool that cannot grow has no
    // use for one.
    EXPECT_EQ(holder->GetTransform().GetChildCount(), 1);
}

TEST_F(DynamicPoolTest, InitializeRefusesAnEmptyPoolAndUnitsThatAreNoEntities) {
    DynamicPool<Entity> empty;
    empty.Initialize();
    // The failed call leaves the pool uninitialised and logs once, with a type that differs from
    // the one for a wrong unit type below.
    EXPECT_FALSE(empty.IsInitialized());
    Message m = OnlyMessage();
    EXPECT_EQ(m.text,
              "The pool is empty. Make sure there's at least one unit inside the pool before "
              "initializing it.");
    EXPECT_EQ(m.type, 0);

    // The unit type is checked first, so an empty pool of assets reports its type.
    messages.clear();
    DynamicPool<Asset> assets;
    assets.Initialize();
    EXPECT_FALSE(assets.IsInitialized());
    m = OnlyMessage();
    EXPECT_EQ(m.type, 3);
    EXPECT_NE(m.text.find("can only contain entities"), std::string::npos) << m.text;
    EXPECT_NE(m.text.find("neither"), std::string::npos) << m.text;
}

TEST_F(DynamicPoolTest, AFixedPoolRunsDry) {
    DynamicPool<Entity> pool;
    Setup(pool, 2, false);
    Ref<Entity> a = pool.RequestUnit(nullptr, true);
    Ref<Entity> b = pool.RequestUnit(nullptr, true);
    EXPECT_TRUE(a && b && a != b);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(pool.RequestUnit(nullptr, true));
    Message m = OnlyMessage();
    EXPECT_EQ(m.text, kNoUnits);
    EXPECT_EQ(m.type, 1);

    // Asking several of a fixed pool for more than it has gives none at all.
    DynamicPool<Entity> three;
    Setup(three, 3, false);
    // Three units cannot meet a request for four. The checks below show that the refusal moved
    // nothing: all three are still free, none is taken, and a later request for exactly three
    // succeeds.
    EXPECT_TRUE(three.RequestUnits(4, nullptr, true).empty());
    m = OnlyMessage();
    EXPECT_EQ(m.text, kNoUnits);
    // The same text carries type 1 when a single request fails and type 0 when a group request
    // does.
    EXPECT_EQ(m.type, 0);
    EXPECT_EQ(three.pool.size(), 3u);
    EXPECT_TRUE(three.GetTakenUnits().empty());
    EXPECT_TRUE(three.RequestUnits(0, nullptr, true).empty());
    EXPECT_EQ(three.RequestUnits(3, nullptr, true).size(), 3u);
}

TEST_F(DynamicPoolTest, AnUnlimitedPoolGrowsToMeetTheRequestAndReportsEachNewUnit) {
    DynamicPool<Entity> pool;
    // The limit stays at its default of 0, which for a flexible pool means no limit.
    Setup(pool, 1, true);
    Ref<Entity> original = pool.pool[0];
    std::vector<Entity*> created;
    pool.OnNewUnitCreated.AddListener([&](Entity* unit) {
        // Reported before the request hands it out.
        EXPECT_EQ(pool.pool.back(), unit);
        // A listener therefore sees a unit that is already queued as free but not yet taken, and
        // can finish setting it up before the caller receives it.
        const std::vector<Ref<Entity>>& taken = pool.GetTakenUnits();
        EXPECT_EQ(std::find(taken.begin(), taken.end(), unit), taken.end());
        created.push_back(unit);
    });
    std::vector<Ref<Entity>> got = pool.RequestUnits(4, nullptr, true);
    ASSERT_EQ(got.size(), 4u);
    // One free unit leaves three of the four to be cloned. The free one is handed out first, so
    // got[i] pairs with created[i - 1] from i = 1 on.
    EXPECT_EQ(created.size(), 3u);
    EXPECT_EQ(pool.GetCurPoolMaxSize(), 4);
    EXPECT_EQ(got[0], original);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(got[i], created[i - 1]);
        EXPECT_EQ(got[i]->GetParent(), holder);
        EXPECT_TRUE(got[i]->IsActiveSelf());
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(pool.GetTakenUnits(), got);

    // A single request on the dry pool grows by one as well.
    EXPECT_TRUE(pool.RequestUnit(nullptr, false));
    EXPECT_EQ(pool.GetCurPoolMaxSize(), 5);
}

TEST_F(DynamicPoolTest, TheSizeLimitCutsGrowth) {
    DynamicPool<Entity> pool;
    Setup(pool, 3, true, 5);
    ASSERT_EQ(pool.RequestUnits(2, nullptr, true).size(), 2u);

    // Three units exist and the limit is 5, so only two can be added although nine are missing.
    // Unlike a fixed pool, a flexible one hands out what it can reach instead of refusing the
    // whole request.
    EXPECT_EQ(pool.RequestUnits(10, nullptr, true).size(), 3u);  // 1 free + 2 new
    EXPECT_EQ(pool.GetCurPoolMaxSize(), 5);
    EXPECT_TRUE(pool.pool.empty());
    EXPECT_TRUE(pool.RequestUnits(1, nullptr, true).empty());
    EXPECT_TRUE(messages.empty());  // at the limit a group request is refused silently
    // A single request at the limit does log, unlike the group request just before it.
    EXPECT_FALSE(pool.RequestUnit(nullptr, true));
    Message m = OnlyMessage();
    EXPECT_EQ(m.text, kNoUnits);
    EXPECT_EQ(m.type, 1);
    EXPECT_EQ(pool.GetTakenUnits().size(), 5u);
}

TEST_F(DynamicPoolTest, TheLongestFreeUnitIsReusedFirst) {
    DynamicPool<Entity> pool;
    Setup(pool, 2, false);
    Ref<Entity> a = pool.RequestUnit(nullptr, true);
    Ref<Entity> b = pool.RequestUnit(nullptr, true);
    // Released in the order b, a and requested in the order b, a: the free list works as a queue.
    // A stack would return a first.
    pool.ReleaseUnit(b, true);
    pool.ReleaseUnit(a, true);
    EXPECT_EQ(pool.RequestUnit(nullptr, true), b);
    EXPECT_EQ(pool.RequestUnit(nullptr, true), a);
}

TEST_F(DynamicPoolTest, ReleasingWhatIsNotTakenIsLoggedAndIgnored) {
    DynamicPool<Entity> pool;
    Setup(pool, 3, false);
    Ref<Entity> a = pool.RequestUnit(nullptr, true);
    Ref<Entity> b = pool.RequestUnit(nullptr, true);
    pool.ReleaseUnit(a, false);
    EXPECT_TRUE(messages.empty());
    pool.ReleaseUnit(a, false);
    Message m = OnlyMessage();
    EXPECT_EQ(m.text, "The unit you're trying to release is not in the taken units list.");
    EXPECT_EQ(m.type, 0);
    // One unit was never requested and a came back once, which makes 2. If the second release had
    // queued a again there would be 3, and two callers could be given the same unit.
    EXPECT_EQ(pool.pool.size(), 2u);
    EXPECT_EQ(pool.GetTakenUnits(), std::vector<Ref<Entity>>{b});

    messages.clear();
    // Here a is already free and b is still taken. The bad entry is logged once and skipped
    // without stopping the rest, so b is still released.
    pool.ReleaseUnits({a, b}, false);
    m = OnlyMessage();
    EXPECT_EQ(m.text, "On of the units you're trying to release is not in the taken units list.");
    EXPECT_EQ(m.type, 0);
    EXPECT_TRUE(pool.GetTakenUnits().empty());
    EXPECT_EQ(pool.pool.back(), b);
}

TEST_F(DynamicPoolTest, HandOutAndTakeBackMoveUnitsByTheirLocalValues) {
    // The two flags act independently: deactivate settles whether a released unit is active,
    // reparent settles whether it returns to the holder. The table runs through all four
    // combinations.
    struct Case {
        bool deactivate;
        bool reparent;
        bool activeAfterRelease;
        bool underHolderAfterRelease;
    };
    const Case cases[] = {
        {true, true, false, true},
        {true, false, false, false},
        {false, false, true, false},
        {false, true, true, true},
    };
    Entity& elsewhere = Entity::Create("Elsewhere");
    // The offset makes local and world values differ. With the holder at the origin, a move that
    // kept the world position would turn the local (1, 2, 3) into (-9, 2, 3).
    elsewhere.GetTransform().SetPosition(Vector3(10, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "deactivate " << c.deactivate << ", reparent " << c.reparent);
        DynamicPool<Entity> pool;
        // The pool has a single unit, so the second request at the end of the loop can only return
        // the one just released.
        Setup(pool, 1, false, 0, c.deactivate);
        pool.pool[0]->GetTransform().SetLocalPosition(Vector3(1, 2, 3));

        Ref<Entity> unit = pool.RequestUnit(&elsewhere.GetTransform(), true);
        EXPECT_EQ(unit->GetParent(), &elsewhere);
        EXPECT_EQ(unit->GetTransform().GetLocalPosition(), Vector3(1, 2, 3));
        EXPECT_TRUE(unit->IsActiveSelf());

        pool.ReleaseUnit(unit, c.reparent);
        EXPECT_EQ(unit->IsActiveSelf(), c.activeAfterRelease);
        EXPECT_EQ(unit->GetParent(), c.underHolderAfterRelease ? holder : &elsewhere);
        EXPECT_EQ(unit->GetTransform().GetLocalPosition(), Vector3(1, 2, 3));

        // Without activation the unit comes out as it was parked.
        Ref<Entity> again = pool.RequestUnit(nullptr, false);
        EXPECT_EQ(again->IsActiveSelf(), c.activeAfterRelease);
    }
}

TEST_F(DynamicPoolTest, AllUnitsListFreeOnesFirstThenTakenOnes) {
    DynamicPool<Entity> pool;
    Setup(pool, 3, false);
    // A copy of the queue taken before the request, since handing out a unit changes pool.pool
    // itself.
    Units all = pool.pool;
    pool.RequestUnit(nullptr, true);
    // The front unit all[0] was handed out, so it moves behind the two that are still free.
    EXPECT_EQ(pool.GetAllPoolUnits(), (Units{all[1], all[2], all[0]}));
}

TEST_F(DynamicPoolTest, GrownComponentUnitsPointIntoTheirOwnClone) {
    Entity& unitEntity = Entity::Create("Unit", holder);
    Entity& part = Entity::Create("Part", &unitEntity);
    auto* unit = unitEntity.AddComponent<PoolUnit>();
    // A reference inside the unit's own tree. When the unit is cloned it has to be redirected to
    // the clone's child, or all grown units would act on the part of the first one.
    unit->part = &part;

    DynamicPool<PoolUnit> pool;
    pool.Construct({unit}, holder, true, 0, true);
    pool.Initialize();
    EXPECT_TRUE(pool.IsComponent());
    // One free unit and two requested: got[0] is the original and got[1] a clone.
    std::vector<Ref<PoolUnit>> got = pool.RequestUnits(2, nullptr, true);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Get(), unit);
    PoolUnit* grown = got[1].Get();
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(grown, unit);
    Entity& grownEntity = grown->GetEntity();
    EXPECT_EQ(grownEntity.GetParent(), holder);
    ASSERT_TRUE(grown->part);
    EXPECT_NE(grown->part.Get(), &part);
    // The grown unit is cloned from the sample, itself a clone of the original, so the reference
    // could go stale at either copy. The checks therefore rule out both the original's part and
    // the sample's, then confirm that the part hangs under the grown entity.
    Entity* samplePart = &pool.GetSampleUnit()->GetTransform().GetChild(0)->GetEntity();
    EXPECT_NE(grown->part.Get(), samplePart);
    EXPECT_EQ(grown->part->GetParent(), &grownEntity);
    EXPECT_EQ(unit->part.Get(), &part);
    EXPECT_EQ(pool.GetUnitEntity(got[1]), &grownEntity);
}

TEST_F(DynamicPoolTest, APoolSetUpInLevelDataGrowsAndCallsItsBoundListeners) {
    // The pool starts with one unit and may grow to two. Its event is bound by name to Note, and
    // eventArg passes on the new unit, which is how the owner comes to record it.
    engine.LoadScene(R"({"entities": [
      {"name": "Holder", "children": [
        {"name": "A", "components": [{"type": "PoolUnit", "part": {"ref": "Holder/A/Part"}}],
         "children": [{"name": "Part"}]}]},
      {"name": "Owner", "components": [{"type": "PoolOwner", "units": {
        "pool": [{"ref": "Holder/A", "component": "PoolUnit"}],
        "poolHolder": {"ref": "Holder"}, "flexibleSize": true, "sizeLimit": 2,
        "deactivateUnitsInPool": false,
        "OnNewUnitCreated": [{"target": "Owner", "component": "PoolOwner", "call": "Note",
                              "eventArg": true}]}}]}]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* owner = scene.FindRoot("Owner")->GetComponent<PoolOwner>();
    DynamicPool<PoolUnit>& pool = owner->units;
    ASSERT_EQ(pool.pool.size(), 1u);
    EXPECT_EQ(pool.GetPoolHolder(), &scene.FindRoot("Holder")->GetTransform());
    EXPECT_EQ(pool.sizeLimit, 2);
    EXPECT_FALSE(pool.deactivateUnitsInPool);

    pool.Initialize();
    std::vector<Ref<PoolUnit>> got = pool.RequestUnits(3, nullptr, true);
    ASSERT_EQ(got.size(), 2u);  // the limit allows one new unit
    ASSERT_EQ(owner->noted.size(), 1u);
    // The bound listener received the clone itself, the same object that the request then handed
    // out.
    EXPECT_EQ(owner->noted[0], got[1].Get());
    EXPECT_EQ(got[1]->part->GetParent(), &got[1]->GetEntity());

    // A copy (as a clone of the owner gets) carries the set-up, not the units handed out.
    DynamicPool<PoolUnit> copy = pool;
    // The copy has to be initialised in its own right before use, since it starts without a sample
    // to clone from. Its limit and holder come across unchanged.
    EXPECT_FALSE(copy.IsInitialized());
    EXPECT_TRUE(copy.GetTakenUnits().empty());
    EXPECT_EQ(copy.GetSampleUnit(), nullptr);
    EXPECT_EQ(copy.sizeLimit, 2);
    EXPECT_EQ(copy.GetPoolHolder(), pool.GetPoolHolder());
}

}  // namespace
}  // namespace nw::test
