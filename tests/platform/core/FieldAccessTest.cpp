#include <string>

#include <gtest/gtest.h>

#include "platform/core/DataNode.h"
#include "platform/core/Entity.h"
#include "platform/core/FieldText.h"
#include "platform/core/GameEvent.h"
#include "platform/core/LoadContext.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// A second base before the registered one moves the registered part away from the start of
// the object, so a lookup that forgets the base conversion reads the wrong bytes.
struct Padding {
    virtual ~Padding() = default;
    double filler[4] = {1, 2, 3, 4};
};

class Signaller : public Padding, public Recorder {
public:
    BoolEvent OnArmed;
    float threshold = 0.5f;
};

void RegisterSignaller() {
    RegisterRecorder();
    RegisterType<Signaller, Recorder>("FieldAccessSignaller")
        .Field("OnArmed", &Signaller::OnArmed)
        .Field("threshold", &Signaller::threshold);
}

TEST(FieldAccessTest, FieldsAreFoundByNameWithTheirTypesAcrossBases) {
    RegisterSignaller();
    TestEngine engine;
    Entity& e = Entity::Create("E");
    auto* s = e.AddComponent<Signaller>();
    s->count = 7;

    // Own fields and fields of the registered base, each typed.
    EXPECT_EQ(GetFieldAs<BoolEvent>(*s, "OnArmed"), &s->OnArmed);
    EXPECT_EQ(GetFieldAs<float>(*s, "threshold"), &s->threshold);
    EXPECT_EQ(GetFieldAs<int>(*s, "count"), &s->count);
    EXPECT_EQ(GetFieldAs<IntEvent>(*s, "OnNumber"), &s->OnNumber);
    *GetFieldAs<std::string>(*s, "label") = "renamed";
    EXPECT_EQ(s->label, "renamed");

    // A wrong type or an unknown name gives nothing.
    EXPECT_EQ(GetFieldAs<IntEvent>(*s, "OnArmed"), nullptr);
    EXPECT_EQ(GetFieldAs<int>(*s, "missing"), nullptr);

    // Asking through the base type still reaches the derived part's fields.
    const TypeInfo* base = TypeRegistry::Get().Find("Recorder");
    ASSERT_NE(base, nullptr);
    const FieldRef ref = base->GetFieldRef(*s, "OnArmed");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.address, &s->OnArmed);
    EXPECT_EQ(ref.type, std::type_index(typeid(BoolEvent)));
    // A type the object is not gives nothing.
    const TypeInfo* other = TypeRegistry::Get().Find("FieldAccessSignaller");
    Recorder* plain = e.AddComponent<Recorder>();
    EXPECT_FALSE(other->GetFieldRef(*plain, "OnArmed"));
}

// A record whose registered members are declared in its second base, so each member
// pointer carries an offset that every field operation must apply.
struct Mixin {
    int count = 3;
    std::string label = "start";
};
struct MixedRecord : Padding, Mixin {
    float own = 1.5f;
};

TEST(FieldAccessTest, EveryFieldOperationReachesAMemberDeclaredInALaterBase) {
    RegisterType<MixedRecord>("FieldAccessMixedRecord")
        .Field<int>("count", &MixedRecord::count)
        .Field<std::string>("label", &MixedRecord::label)
        .Field("own", &MixedRecord::own);
    const TypeInfo* type = TypeRegistry::Get().Find<MixedRecord>();
    ASSERT_NE(type, nullptr);

    MixedRecord record;
    DataNode node;
    std::string error;
    ASSERT_TRUE(ParseDataNode(R"({"count": 9, "label": "read", "own": 2.5})", node, error));
    LoadContext ctx("mixed.json");
    type->ReadFields(&record, node, ctx);
    EXPECT_FALSE(ctx.HasErrors());
    EXPECT_EQ(record.count, 9);
    EXPECT_EQ(record.label, "read");
    EXPECT_EQ(record.own, 2.5f);
    EXPECT_EQ(record.filler[0], 1.0);

    MixedRecord copy;
    type->CopyFields(&copy, &record, CloneContext{});
    EXPECT_EQ(copy.count, 9);
    EXPECT_EQ(copy.label, "read");
    EXPECT_EQ(copy.own, 2.5f);

    EXPECT_EQ(type->GetFieldRef(&record, "label").address, &record.label);
    EXPECT_EQ(FormatRecordText(&record, typeid(MixedRecord)),
              "{count: 9, label: \"read\", own: 2.5}");
    const FieldInfo* count = type->FindField("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->DescribeType(), "int");
    ASSERT_TRUE(count->HasDefault());
    EXPECT_EQ(count->DescribeDefault(), "3");
    EXPECT_EQ(type->FindField("label")->DescribeDefault(), "\"start\"");
}

// Operations whose member functions sit in a later base (the member pointer carries a
// this-adjustment) or are virtual (it carries a table slot): every way of calling one
// reaches the right function on the right part of the object.
struct Tally {
    void Set(int n) { total = n; }
    void Add(int n, float scale) { total += static_cast<int>(static_cast<float>(n) * scale); }
    int total = 0;
};
class Mover : public Component {
public:
    virtual void Bump() { bumps += 1; }
    virtual Routine Run() {
        ran = 1;
        co_return;
    }
    int bumps = 0;
    int ran = 0;
};
class Machine : public Padding, public Mover, public Tally {
public:
    void Bump() override { bumps += 10; }
    Routine Run() override {
        ran = 2;
        co_return;
    }
};

TEST(FieldAccessTest, OperationsReachMemberFunctionsOfLaterBasesAndOverrides) {
    RegisterType<Mover, Component>("FieldAccessMover")
        .Op("Bump", &Mover::Bump)
        .Routine("Run", &Mover::Run);
    RegisterType<Machine, Mover>("FieldAccessMachine")
        .Op("Set", static_cast<void (Machine::*)(int)>(&Machine::Set))
        .Op("Add", static_cast<void (Machine::*)(int, float)>(&Machine::Add));
    TestEngine engine;
    Machine* machine = Entity::Create("M").AddComponent<Machine>();
    const TypeInfo* type = machine->GetTypeInfo();
    ASSERT_NE(type, nullptr);

    type->FindOp("Bump")->call(*machine, Value());
    EXPECT_EQ(machine->bumps, 10);
    type->FindOp("Set")->call(*machine, Value(4));
    EXPECT_EQ(machine->total, 4);
    type->FindOp("Set")->callWithArgs(*machine, {Value(6)});
    EXPECT_EQ(machine->total, 6);
    type->FindOp("Add")->callWithArgs(*machine, {Value(3), Value(2.0f)});
    EXPECT_EQ(machine->total, 12);
    // Two arguments: there is no call with one value.
    EXPECT_FALSE(type->FindOp("Add")->call);
    EXPECT_FALSE(type->FindOp("Bump")->routine);

    machine->StartRoutine("Run");
    engine.RunFrames(1);
    EXPECT_EQ(machine->ran, 2);
    EXPECT_EQ(machine->filler[0], 1.0);
}

}  // namespace
}  // namespace nw::test
