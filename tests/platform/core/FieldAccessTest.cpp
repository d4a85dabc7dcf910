#include <string>

#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "platform/core/GameEvent.h"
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

}  // namespace
}  // namespace nw::test
