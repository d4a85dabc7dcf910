/*
 * Loads small JSON scenes through the test engine to check that the motion types can be read from
 * level data. The fixture registers the types, the scene text names them, and the tests read the
 * resulting fields or the load error. EasedThing exists just to give an EasingType a component to
 * sit in.
 */
#include "kit/motion/KitMotionTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/EasingType.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeBuilder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

class EasedThing : public Component {
public:
    EasingType easing;
};

class KitMotionTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterKitMotionTypes();
        RegisterKitMotionTypes();  // a second call must not register fields twice
        // SetUp runs before each test, so without this guard the second test would register
        // EasedThing again.
        if (!TypeRegistry::Get().Has(typeid(EasedThing))) {
            RegisterType<EasedThing, Component>("EasedThing").Field("easing", &EasedThing::easing);
        }
    }
    TestEngine engine;
};

TEST_F(KitMotionTypesTest, EasingsAreReadFromLevelDataWithTheirRecords) {
    engine.LoadScene(R"({"entities": [{"name": "E", "components": [
      {"type": "EasedThing", "easing": {"Easing": "EaseOutBack", "Parameters": {
        "EaseInOutBack": {"BackPower": 2.5},
        "Custom": {"Curve": {"keys": [
          {"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
          {"time": 1, "value": 2, "inTangent": 2, "outTangent": 2}]}}}}},
      {"type": "CompactCouroutines"}]}]})");
    Entity* e = engine.Get().GetActiveScene().FindRoot("E");
    ASSERT_NE(e, nullptr);
    const EasingType& easing = e->GetComponent<EasedThing>()->easing;
    EXPECT_EQ(easing.Easing, MotionType::EaseOutBack);
    ASSERT_NE(easing.Parameters, nullptr);
    // 2.5 differs from the default of 1.5, so a record that was silently skipped by the reader
    // would show here.
    EXPECT_FLOAT_EQ(easing.Parameters->EaseInOutBack->BackPower, 2.5f);
    // Records the data leaves out keep their defaults.
    ASSERT_NE(easing.Parameters->EaseInOut, nullptr);
    EXPECT_EQ(easing.Parameters->EaseInOut->EasingPower, 2);
    EXPECT_FLOAT_EQ(easing.Parameters->EaseInOutElastic->ElasticityPower, 0.5f);
    // Both keys have slope 2, which makes the curve a straight line from 0 to 2 and gives 1.0 at
    // the middle. The default curve would give 0.5.
    EXPECT_FLOAT_EQ(easing.Parameters->Custom->Curve.Evaluate(0.5f), 1.0f);
    EXPECT_NE(e->GetComponent<CompactCouroutines>(), nullptr);
}

TEST_F(KitMotionTypesTest, AnUnknownEasingNameIsAnError) {
    std::string error;
    EXPECT_FALSE(engine.Get().LoadSceneFromText(
        R"({"entities": [{"name": "E", "components": [
          {"type": "EasedThing", "easing": {"Easing": "EaseSideways"}}]}]})",
        "bad.json", error));
    // The message has to name both the source label passed in and the offending value, so that a
    // level author can find the mistake.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("EaseSideways"), std::string::npos) << error;
}

}  // namespace
}  // namespace nw::test
