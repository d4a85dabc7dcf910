#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hacking/RemoteControlledObject.h"
#include "game/level/CameraFollow.h"
#include "game/switches/OneSwitchDoor.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/camera_ui/Joystick.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/switches/SwitchesFixture.h"

namespace nw::test {
namespace {

// The shipped plate at (0, 0, 8): its volume spans x and z +-0.75 around it, y 0 to 1; the
// button rests at y 0.1 and sinks to y 0.04.
const Vector3 kOnPlate{0, 0.05f, 8};
const Vector3 kOffPlate{0, 0.05f, 0};
constexpr float kButtonOn = 0.04f;
constexpr float kButtonOff = 0.1f;

class OneSwitchDoorTest : public SwitchesFixture {
protected:
    // Boots with the plate (its template overridden by set, a JSON object) and the probes:
    // three bodies tagged "Player", an untagged crate on its own and an untagged body under a
    // plain cart, all parked away from the plate.
    void StartPlateLevel(const std::string& set = "{}", const std::string& extra = "") {
        StartSwitchLevel(R"({"template": "templates/OneSwitchDoor", "name": "Plate",
                             "position": [0, 0, 8], "set": )" +
                         set + "}," + Probe("A", "Player", 8, "[20, 0.5, 0]") + "," +
                         Probe("B", "Player", 8, "[23, 0.5, 0]") + "," +
                         Probe("C", "Player", 8, "[26, 0.5, 0]") + "," +
                         Probe("Crate", "Untagged", 13, "[29, 0.5, 0]") +
                         R"(, {"name": "Cart", "position": [32, 0, 0], "children": [)" +
                         Probe("Body", "Untagged", 13, "[0, 0.5, 0]") + "]}" + extra);
        plate = &Get<OneSwitchDoor>("Plate");
        door = &Get<Animator>("Plate/Door");
    }
    bool DoorOpen() {
        engine.RunFrames(1);
        return door->IsInState("Open");
    }
    float ButtonHeight() { return WorldPosition("Plate/Plate/Button").y; }

    OneSwitchDoor* plate = nullptr;
    Animator* door = nullptr;
};

TEST_F(OneSwitchDoorTest, WithTwoRequiredTheDoorOpensAtTheSecondBodyAndClosesBelowTwo) {
    StartPlateLevel(R"({"OneSwitchDoor.requiredStanding": 2})");
    struct Step {
        const char* body;
        bool onPlate;
        int standing;
        bool open;
    };
    const Step steps[] = {
        {"A", true, 1, false}, {"B", true, 2, true},   {"C", true, 3, true},
        {"A", false, 2, true}, {"B", false, 1, false}, {"C", false, 0, false},
        {"A", true, 1, false}, {"C", true, 2, true},
    };
    for (const Step& s : steps) {
        const std::string name = std::string(s.onPlate ? "onto " : "off ") + s.body;
        MoveTo(s.body, s.onPlate ? Vector3(0, 0.5f, 8) : Vector3(40, 0.5f, 0));
        EXPECT_EQ(plate->GetStanding(), s.standing) << name;
        EXPECT_EQ(DoorOpen(), s.open) << name;
    }
    // Two openings and one closing in all; the plate never locked (the bodies are "Player").
    EXPECT_EQ(Sounds("door_open"), 2);
    EXPECT_EQ(Sounds("door_close"), 1);
    EXPECT_TRUE(plate->IsActive());
}

TEST_F(OneSwitchDoorTest, ThePlayerOpensAndClosesTheDoorEachTime) {
    StartPlateLevel();
    for (int round = 1; round <= 2; ++round) {
        StandAt(kOnPlate);
        EXPECT_TRUE(DoorOpen()) << round;
        StandAt(kOffPlate);
        EXPECT_FALSE(DoorOpen()) << round;
        EXPECT_EQ(Sounds("door_open"), round);
        EXPECT_EQ(Sounds("door_close"), round);
    }
    EXPECT_TRUE(plate->IsActive());
    EXPECT_TRUE(player->GetCanMove());
}

TEST_F(OneSwitchDoorTest, TheButtonSinksAtOnceAndRisesOverHalfASecond) {
    StartPlateLevel();
    EXPECT_FLOAT_EQ(ButtonHeight(), kButtonOff);
    StandAt(kOnPlate);
    EXPECT_FLOAT_EQ(ButtonHeight(), kButtonOn);

    float leftAt = -1;
    Get<CustomTrigger>("Plate/Plate/Trigger").OnExit.AddListener([&](Collider*) {
        leftAt = Time::GetTime();
    });
    StandAt(kOffPlate);
    ASSERT_GE(leftAt, 0);
    while (Time::GetTime() < leftAt + 0.25f) engine.RunFrames(1);
    const float t = (Time::GetTime() - leftAt) / 0.5f;
    EXPECT_NEAR(ButtonHeight(), kButtonOn + t * (kButtonOff - kButtonOn), 0.004f);

    // Pressed again half way: the release stops and the button sinks at once.
    StandAt(kOnPlate);
    EXPECT_FLOAT_EQ(ButtonHeight(), kButtonOn);
    engine.RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(ButtonHeight(), kButtonOn);

    StandAt(kOffPlate);
    engine.RunSeconds(0.55f);
    EXPECT_FLOAT_EQ(ButtonHeight(), kButtonOff);
}

// A body other than the player, on its own or under an entity without a vehicle.
class LockingBodyTest : public OneSwitchDoorTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(LockingBodyTest, ItLocksThePlateOpenAndNothingMore) {
    const std::string body = GetParam();
    StartPlateLevel();
    int released = 0;
    player->OnRemoteObjectReleased.AddListener([&] { ++released; });
    MoveTo(body, {0, 0.5f, 8});
    EXPECT_TRUE(DoorOpen());
    EXPECT_FALSE(plate->IsActive());
    MoveTo(body, {40, 0.5f, 0});
    StandAt(kOnPlate);
    StandAt(kOffPlate);
    engine.RunSeconds(2);
    EXPECT_TRUE(DoorOpen());
    EXPECT_EQ(Sounds("door_open"), 1);
    EXPECT_EQ(Sounds("door_close"), 0);
    EXPECT_FLOAT_EQ(ButtonHeight(), kButtonOn);
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(player->GetCanMove());
}

INSTANTIATE_TEST_SUITE_P(Bodies, LockingBodyTest, ::testing::Values("Crate", "Cart/Body"));

TEST_F(OneSwitchDoorTest, ABodyThatEnteredUnheardDoesNotUncountOneThatCounted) {
    StartPlateLevel();
    plate->SetEnabled(false);
    MoveTo("A", {0, 0.5f, 8});
    plate->SetEnabled(true);
    StandAt(kOnPlate);
    ASSERT_TRUE(DoorOpen());
    MoveTo("A", {40, 0.5f, 0});
    EXPECT_EQ(plate->GetStanding(), 1);
    EXPECT_TRUE(DoorOpen());
    StandAt(kOffPlate);
    EXPECT_EQ(plate->GetStanding(), 0);
    EXPECT_FALSE(DoorOpen());
}

TEST_F(OneSwitchDoorTest, ARequiredCountBelowOneIsReported) {
    LogCapture log;
    StartPlateLevel(R"({"OneSwitchDoor.requiredStanding": 0})");
    EXPECT_TRUE(
        log.Contains("OneSwitchDoor on \"Plate\": requiredStanding is 0, it must be at "
                     "least 1"));
}

// A vehicle 3 units short of the plate: its body (layer "Remote", 13) is a child of the entity
// carrying the RemoteControlledObject, as in the shipped vehicles.
const char* kVehicle = R"(, {"name": "Vehicle", "position": [0, 0.05, 3], "components": [
    {"type": "RemoteControlledObject", "controlledTransform": {"ref": "Vehicle/Body"},
     "controlledRigidBody": {"ref": "Vehicle/Body"}, "movementSpeed": 250,
     "carDistanceRange": {"Min": 0, "Max": 10}, "camDistanceRange": {"Min": 10, "Max": 20}}],
   "children": [{"name": "Body", "layer": 13, "components": [
     {"type": "Rigidbody", "useGravity": false, "freezeRotationX": true,
      "freezeRotationY": true, "freezeRotationZ": true},
     {"type": "BoxCollider", "size": [1, 0.6, 1.4], "center": [0, 0.3, 0]}]}]})";

TEST_F(OneSwitchDoorTest,
       AVehicleOnThePlateLocksItStopsAndHandsControlBackAfterOneAndAHalfSeconds) {
    StartPlateLevel("{}", kVehicle);
    auto& vehicle = Get<RemoteControlledObject>("Vehicle");
    int released = 0;
    player->OnRemoteObjectReleased.AddListener([&] { ++released; });

    vehicle.ControlObject();
    ASSERT_FALSE(player->GetCanMove());
    player->GetJoystick()->OnValueChange.Invoke({0, 1, 0});
    for (int frame = 0; frame < 120 && plate->IsActive(); ++frame) engine.RunFrames(1);
    ASSERT_FALSE(plate->IsActive()) << "the vehicle never reached the plate";
    const float lockedAt = Time::GetTime();

    EXPECT_TRUE(DoorOpen());
    EXPECT_FALSE(vehicle.canMove);
    EXPECT_TRUE(Get<Rigidbody>("Vehicle/Body").IsKinematic());
    const Vector3 stoppedAt = WorldPosition("Vehicle/Body");
    engine.RunSeconds(0.5f);
    EXPECT_EQ(WorldPosition("Vehicle/Body"), stoppedAt);

    // Not before 1.5 s: the player still stands and the camera still watches the vehicle.
    while (Time::GetTime() < lockedAt + 1.4f) engine.RunFrames(1);
    EXPECT_FALSE(player->GetCanMove());
    EXPECT_EQ(released, 0);
    EXPECT_EQ(CameraFollow::Instance->targetToFollow.Get(), &Find("Vehicle/Body"));
    engine.RunSeconds(0.15f);
    EXPECT_TRUE(player->GetCanMove());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(CameraFollow::Instance->targetToFollow.Get(), &Find("Player"));

    // Driving off the plate later changes nothing: it stays pressed and the door open.
    MoveTo("Vehicle/Body", {0, 0.05f, 3});
    EXPECT_TRUE(DoorOpen());
    EXPECT_EQ(Sounds("door_close"), 0);
}

}  // namespace
}  // namespace nw::test
