/*
 * Runs the player character inside a loaded level and checks how it moves, turns its model,
 * switches animation, stops and dies. Input enters either straight through the joystick's
 * OnValueChange event or as touches on the canvas; frames then run before velocity, rotation and
 * animator state are read. The death tests look at three traces of a death: where the "Bomb"
 * entity ends up, what became of the detached ragdoll, and how many lines the trace opened
 * beforehand has gained. Several of them call Die again on the same character, because a repeated
 * death must change nothing.
 */
#include <gtest/gtest.h>

#include "kit/core/ProgressManager.h"

#include "game/level/LevelManager.h"

#include <cmath>

#include "game/level/Bomb.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "tests/game/level/LevelFixture.h"

namespace nw::test {
namespace {

// The level with the player floating (no gravity) above the floor, so that the velocity it is
// given is the velocity it keeps.
class PlayerTest : public LevelFixture {
protected:
    // These pointers lead into the scene StartLevel loaded. A test that loads the scene again has
    // to look its objects up anew, as the explosion test does.
    PlayerTest() {
        StartLevel();
        player = &GetPlayer();
        body = &Get<Rigidbody>("Player");
        animator = &Get<Animator>("Player/Model");
        model = &Find("Player/Model");
        body->SetUseGravity(false);
        body->MovePosition({0, 3, 0});
        engine.RunFrames(1);
    }
    // Skips the touch handling and hands the player a joystick value directly. The value's x and y
    // become movement along world x and z. Its effects show only after frames have run, hence the
    // frame count.
    void Input(const Vector3& v, int frames = 3) {
        player->GetJoystick()->OnValueChange.Invoke(v);
        engine.RunFrames(frames);
    }

    Player* player = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    Entity* model = nullptr;
};

// Compares axis by axis, so eps bounds each component and not the distance between the two
// vectors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Pins down the dead zone of 0.01, which applies per axis and not to the length: (0.005, 0.009) is
// about 0.0103 long and still counts as standing. The bound itself is still inside, as (0.01,
// -0.01) shows, and the sign does not matter, since y = -0.02 runs.
TEST_F(PlayerTest, SmallDeflectionsMoveTheBodyButCountAsStandingStill) {
    struct Case {
        Vector3 input;
        bool moving;
        const char* state;
    };
    const Case cases[] = {
        {{0.005f, 0.009f, 0}, false, "IdleDefault"}, {{0.011f, 0, 0}, true, "RunDefault"},
        {{0.01f, -0.01f, 0}, false, "IdleDefault"},  {{0, -0.02f, 0}, true, "RunDefault"},
        {{-0.6f, 0.8f, 0}, true, "RunDefault"},      {{0, 0, 0}, false, "IdleDefault"},
    };
    const float step = Time::GetFixedDeltaTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.x << ", " << c.input.y);
        // Taken anew for each case, because the running cases before it have already turned the
        // model. A still input must leave exactly this rotation.
        const Quaternion before = model->GetTransform().GetRotation();
        Input(c.input);
        EXPECT_EQ(player->IsMoving(), c.moving);
        EXPECT_EQ(ToString(player->GetAnimationState()), std::string(c.state));
        EXPECT_EQ(animator->GetCurrentStateName(), c.state);
        // Holds for the still cases too: the dead zone affects the state and the turning, not the
        // velocity. For (-0.6, 0.8) the deflection has length 1, so the body moves at full speed
        // along -x and +z.
        ExpectNear(body->GetVelocity(),
                   Vector3(c.input.x, 0, c.input.y) * player->movementSpeed * step);
        EXPECT_NEAR(animator->GetFloat("MovementSpeed"), glm::length(c.input), 1e-6f);
        if (!c.moving) {
            EXPECT_EQ(model->GetTransform().GetRotation(), before);
        }
    }
}

TEST_F(PlayerTest, TheModelTurnsTowardTheMovementAtTheRotationSpeed) {
    // 15 per second over 1/60 s: a quarter of the remaining turn per frame.
    Input({1, 0, 0}, 1);
    // The angle between the model's forward and +z, where it started. After one frame of a 90
    // degree turn it should be about 22.5.
    const float first =
        glm::degrees(std::acos(glm::dot(model->GetTransform().GetForward(), Vector3(0, 0, 1))));
    EXPECT_NEAR(first, 90 * 0.25f, 1.0f);
    // Each frame leaves three quarters of the remaining angle, so after 60 more frames practically
    // nothing of the turn is left (0.75 to the 60th is about 3e-8).
    Input({1, 0, 0}, 60);
    ExpectNear(model->GetTransform().GetForward(), Vector3(1, 0, 0), 1e-3f);
    Input({0, -1, 0}, 60);
    ExpectNear(model->GetTransform().GetForward(), Vector3(0, 0, -1), 1e-3f);
    // The body itself keeps its rotation (it is frozen); only the model turns.
    ExpectNear(player->GetTransform().GetForward(), Vector3(0, 0, 1), 1e-4f);
}

TEST_F(PlayerTest, AStateAlreadyHeldSendsNoTrigger) {
    player->SetCanMove(false);  // the frame update would choose the state itself
    player->SetAnimationState(Player::AnimationStates::IdleDefault);
    EXPECT_FALSE(animator->IsTriggerSet("IdleDefault"));
    player->SetAnimationState(Player::AnimationStates::RunDefault);
    EXPECT_TRUE(animator->IsTriggerSet("RunDefault"));
    // The frame uses up the trigger. Without it, the last check could not tell a trigger sent
    // again from the one still pending.
    engine.RunFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "RunDefault");
    player->SetAnimationState(Player::AnimationStates::RunDefault);
    EXPECT_FALSE(animator->IsTriggerSet("RunDefault"));
}

// Follows a finger that stays down while the player is stopped. The touch is dropped and the
// movement zeroed, but the body's velocity is not touched, and with gravity off it stays as it
// was.
TEST_F(PlayerTest, StoppingWhileTheJoystickIsHeldDropsTheTouchAndKeepsTheVelocity) {
    Joystick& joystick = *player->GetJoystick();
    Press({540, 500});
    MoveTo({540 + 67.5f, 500});
    ASSERT_TRUE(joystick.IsBeingController());
    engine.RunFrames(2);
    const Vector3 velocity = body->GetVelocity();
    // The expected x is the full speed, so a drag of 67.5 to the right already counts as a
    // deflection of 1.
    ExpectNear(velocity, Vector3(player->movementSpeed * Time::GetFixedDeltaTime(), 0, 0));

    player->SetCanMove(false);
    EXPECT_FALSE(joystick.IsBeingController());
    EXPECT_TRUE(joystick.IsActive());
    EXPECT_FALSE(Find("JoystickCanvas/Base").IsActiveSelf());
    EXPECT_EQ(player->GetMovement(), Vector3(0));
    // The finger is still down, yet moving it must not revive the dropped touch.
    MoveTo({540, 700});
    engine.RunFrames(5);
    ExpectNear(body->GetVelocity(), velocity);
    EXPECT_EQ(player->GetMovement(), Vector3(0));
    Release({540, 700});

    // Given back by a remote-controlled object: moving again, the camera on the player.
    Find("CameraRig").GetComponent<CameraFollow>()->ChangeTarget(nullptr);
    int released = 0;
    player->OnRemoteObjectReleased.AddListener([&] { ++released; });
    // The camera's target was cleared above, so the last check can pass only if ControlPlayer
    // itself sets it.
    player->ControlPlayer();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(player->GetCanMove());
    EXPECT_EQ(CameraFollow::Instance->targetToFollow.Get(), &player->GetEntity());
}

// The player dies by explosion with the killer at an offset from it: the bomb goes off
// explosionDistance toward the killer (horizontally) and 0.2 above the player's position.
TEST_F(PlayerTest, DyingByExplosionThrowsTheRagdollAwayFromTheKiller) {
    // With the killer at (3, 0, 4) the horizontal distance is 5 and the direction (0.6, 0.8); half
    // a unit along it gives (0.3, 0.4). Height is ignored, so (-2, 7, 0) gives -0.5 on x. A killer
    // straight above or below has no horizontal direction, and the bomb is just raised by 0.2.
    struct Case {
        Vector3 killerOffset;
        Vector3 bombOffset;
    };
    const Case cases[] = {
        {{3, 0, 4}, {0.3f, 0.2f, 0.4f}},
        {{-2, 7, 0}, {-0.5f, 0.2f, 0}},
        {{0, 5, 0}, {0, 0.2f, 0}},
        {{0, -1, 0}, {0, 0.2f, 0}},
    };
    const std::string trace = OpenTrace();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.killerOffset.x << ", " << c.killerOffset.y << ", " << c.killerOffset.z);
        std::string error;
        // A death deactivates the player and detaches its ragdoll, so each case needs a fresh
        // scene. The killer is created after the load to belong to it.
        ASSERT_TRUE(engine.Get().LoadSceneNow(1, error)) << error;
        engine.RunFrames(1);
        Player& p = GetPlayer();
        Entity& ragdoll = Find("Player/Ragdoll");
        const Vector3 at = p.GetTransform().GetPosition();
        Entity& killer = Entity::Create("Guard 7");
        killer.GetTransform().SetPosition(at + c.killerOffset);

        p.Die(killer.GetTransform(), "Guard 7", 800, 5, 0);
        p.Die(killer.GetTransform(), "Guard 7", 800, 5, 0);
        ExpectNear(Find("Bomb").GetTransform().GetPosition(), at + c.bombOffset);
        EXPECT_FALSE(p.GetEntity().IsActiveSelf());
        // The ragdoll has to leave the player, since a child of a deactivated entity would be
        // inactive as well. From here on its path starts at "Ragdoll".
        EXPECT_EQ(ragdoll.GetParent(), nullptr);
        EXPECT_TRUE(ragdoll.IsActiveInHierarchy());
        EXPECT_FALSE(p.GetCanMove());

        engine.RunFrames(2);
        const Vector3 push = Find("Ragdoll/Hips").GetComponent<Rigidbody>()->GetVelocity();
        const Vector3 toKiller(c.bombOffset.x, 0, c.bombOffset.z);
        // A negative dot product means the hips fly away from the killer. The two vertical cases
        // have no horizontal direction to compare with.
        if (glm::length(toKiller) > 0) {
            EXPECT_LT(glm::dot(push, toKiller), 0);
        }
        // Dead, the player hears the joystick no more.
        Get<Joystick>("JoystickCanvas").OnValueChange.Invoke(Vector3(1, 0, 0));
        EXPECT_EQ(p.GetMovement(), Vector3(0));
    }
    const std::vector<std::string> deaths = TraceLines(trace, "\"character_died\"");
    // Eight calls to Die over four cases leave four lines, one per character.
    ASSERT_EQ(deaths.size(), 4u);
    EXPECT_NE(deaths[0].find(R"("name":"Player")"), std::string::npos) << deaths[0];
    EXPECT_NE(deaths[0].find(R"("killer":"Guard 7")"), std::string::npos) << deaths[0];
}

TEST_F(PlayerTest, DyingWithoutExplosionLeavesTheRagdollWhereTheBodyWas) {
    const std::string trace = OpenTrace();
    Entity& ragdoll = Find("Player/Ragdoll");
    // Read before the death, while the chest is still found under the player; afterwards the same
    // part has to be at the same place under the detached ragdoll.
    const Vector3 chest = Find("Player/Ragdoll/Chest").GetTransform().GetPosition();
    const Vector3 bomb = Find("Bomb").GetTransform().GetPosition();
    player->Die("Camera 2");
    EXPECT_EQ(ragdoll.GetParent(), nullptr);
    EXPECT_TRUE(ragdoll.IsActiveSelf());
    ExpectNear(Find("Ragdoll/Chest").GetTransform().GetPosition(), chest);
    EXPECT_EQ(Find("Bomb").GetTransform().GetPosition(), bomb);
    EXPECT_FALSE(player->GetEntity().IsActiveSelf());
    EXPECT_TRUE(player->IsDead());
    player->Die("Camera 2");
    const std::vector<std::string> deaths = TraceLines(trace, "\"character_died\"");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_NE(deaths[0].find(R"("killer":"Camera 2")"), std::string::npos) << deaths[0];
}

TEST_F(PlayerTest, ACharacterDiesOnlyOnce) {
    const std::string trace = OpenTrace();
    Entity& guard = Entity::Create("Guard 3");
    Entity& killer = Entity::Create("Turret");
    killer.GetTransform().SetPosition({5, 0, 0});
    auto* character = guard.AddComponent<Character>();
    character->Die(killer.GetTransform(), "Turret", 100, 3, 0);
    const Vector3 bomb = Find("Bomb").GetTransform().GetPosition();
    ExpectNear(bomb, Vector3(0.5f, 0.2f, 0));
    // The killer changes sides, so a second explosion would show: it would put the bomb at x =
    // -0.5. The overload without an explosion is refused as well.
    killer.GetTransform().SetPosition({-5, 0, 0});
    character->Die(killer.GetTransform(), "Turret", 100, 3, 0);
    character->Die("Turret");
    EXPECT_EQ(Find("Bomb").GetTransform().GetPosition(), bomb);
    EXPECT_FALSE(guard.IsActiveSelf());
    EXPECT_EQ(TraceLines(trace, "\"character_died\"").size(), 1u);
}

TEST_F(PlayerTest, APlayerKilledWhileTheLevelIsPlayedFailsItOnce) {
    const std::string trace = OpenTrace();
    Entity& turret = Entity::Create("Turret");
    turret.GetTransform().SetPosition({5, 0, 0});
    player->Die(turret.GetTransform(), "Turret", 30, 2, 0);
    engine.RunFrames(1);
    EXPECT_EQ(TraceLines(trace, "\"OnLevelFailed\"").size(), 1u);
    EXPECT_FALSE(LevelManager::Instance->IsLevelActive());
}

TEST_F(PlayerTest, APlayerKilledAfterTheLevelWasLostFailsNothingMore) {
    const std::string trace = OpenTrace();
    // This failure accounts for the single line expected below, so the death that follows must add
    // none.
    ProgressManager::FailCurrentLevel();  // a guard caught him first
    player->Die("Guard");
    engine.RunFrames(1);
    EXPECT_EQ(TraceLines(trace, "\"OnLevelFailed\"").size(), 1u);
}

}  // namespace
}  // namespace nw::test
