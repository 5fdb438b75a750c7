/*
 * Puts a level exit and its elevator in a small scene and checks who can start the escape, which
 * steps follow and how long they take. The fixture builds the level and logs the exit's and
 * elevator's events with their game times. The tests teleport a survivor into the trigger zone,
 * step whole frames, then compare that log, and values captured inside the callbacks, with the
 * configured durations. A test that runs the elevator's escape has to set rig first, because the
 * callbacks read it. Other tests drive the doors directly, use an exit without an elevator, or
 * read the visual through the configurator.
 */
#include "game/level_flow/level_exit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"
#include "game/game_data/game_config.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/props/elevator.h"
#include "game/power_ups/ghost.h"
#include "game/power_ups/power_ups_manager.h"
#include "tests/game/characters/character_scene.h"
#include "tests/game/level_flow/bare_mode.h"

namespace Shadehold::LevelOrganization {
namespace {

using CharacterTest::CharacterScene;
using CharacterTest::Frame;
using CharacterTest::SurvivorOptions;
using CharacterTest::SurvivorRig;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;
using Props::Elevator;

// Durations in whole frames, so every step ends on a frame edge; the key's steps are long
// enough for the lock's turn to be followed frame by frame.
constexpr float KeyDuration = 1;
// The doors need CapDoorDelay + DoorMoveDuration = 0.75 s for one opening or closing, because the
// cap leaves start 0.25 s late and then slide for 0.5 s.
constexpr float DoorMoveDuration = 0.5f;
constexpr float CapDoorDelay = 0.25f;
constexpr float DoorMoveDistance = 0.5f;
constexpr float SurvAnimDuration = 1;
constexpr float CameraAnimDuration = 0.5f;
// Local z the key must have inside the lock at the moment of the unlock.
constexpr float KeyDeepValue = 0.125f;

// The zone spans z -1..1. From z -8 the player's notice sphere of radius 3 reaches only to z -5,
// so a survivor waiting here touches the zone with nothing.
constexpr Vector3 Outside{0, 0, -8};
constexpr Vector3 InsideTheZone{0, 0, 0};

// One raised event. The time is kept beside the name so that gaps between steps can be checked as
// well as their order.
struct Event {
    std::string name;
    float at;  // game time
};

// Scene shared by the exit tests: a configurator with a camera, one exit with a complete elevator,
// and one running power-up that the escape is expected to end.
class LevelExitTest : public CharacterScene {
protected:
    // The order matters here: the camera exists before the configurator that takes it, the anchors
    // and the sound before the elevator, and the elevator before the exit. The listeners are added
    // last, so the log holds only what the tests cause.
    LevelExitTest() {
        GameObject& level = GameObject::Create("Level");
        GameObject& cameraObject = GameObject::Create("Camera", &level.GetTransform());
        camera = &cameraObject.AddComponent<Engine::Camera>();
        configurator =
            &level.AddComponent<GameConfigurator>(GameConfiguratorDef{.playerCamera = camera});

        GameObject& exitObject = GameObject::Create("Exit", &level.GetTransform());
        exitObject.SetLayer(Engine::Layers::IgnoreRaycast);
        // The trigger covers x -1..1, y 0..2.2 and z -1..1, so InsideTheZone at the origin lies on
        // the middle of its floor.
        exitObject.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{
            .size = {2, 2.2f, 2}, .center = {0, 1.1f, 0}, .isTrigger = true});
        GameObject& elevatorObject = GameObject::Create("Elevator", &exitObject.GetTransform());
        elevatorObject.GetTransform().SetLocalPosition({0, 0, 2});
        // Positions and yaw are local to the elevator, which stands at z 2. The inner point's
        // local z of 1.5 is therefore 3.5 in the world, and its yaw of 180 turns it back towards
        // the zone.
        const auto anchor = [&](const char* name, Vector3 at, float yaw = 0) {
            Transform& t = GameObject::Create(name, &elevatorObject.GetTransform()).GetTransform();
            t.SetLocalPosition(at);
            t.SetLocalEulerAngles({0, yaw, 0});
            return &t;
        };
        // Both leaves of a door start at x 0, so a leaf's local x is directly the distance it has
        // slid: positive for the left one, negative for the right one.
        frontDoorL = anchor("FrontDoorL", {0, 1.1f, 0});
        frontDoorR = anchor("FrontDoorR", {0, 1.1f, 0});
        capDoorL = anchor("CapDoorL", {0, 1.1f, 0.2f});
        capDoorR = anchor("CapDoorR", {0, 1.1f, 0.2f});
        keyPlace = anchor("KeyPlace", {1, 1.2f, 0});
        keyPoint = anchor("KeyPoint", {1, 1.2f, -0.3f});
        innerPoint = anchor("SurvInnerPoint", {0, 0, 1.5f}, 180);
        outerPoint = anchor("SurvivorOuterPoint", {0, 0, -1.5f});
        cameraPoint = anchor("CameraPoint", {0, 1.6f, -4}, 20);
        unlock = &elevatorObject.AddComponent<Engine::AudioSource>(
            Engine::AudioSourceDef{.clip = CharacterTest::Clip("unlock")});
        elevator = &elevatorObject.AddComponent<Elevator>(
            Props::ElevatorDef{.frontDoorL = frontDoorL,
                               .frontDoorR = frontDoorR,
                               .capDoorL = capDoorL,
                               .capDoorR = capDoorR,
                               .keyPlace = keyPlace,
                               .keyPoint = keyPoint,
                               .survInnerPoint = innerPoint,
                               .survivorOuterPoint = outerPoint,
                               .cameraPoint = cameraPoint,
                               .doorMoveDuration = DoorMoveDuration,
                               .doorMoveDistance = DoorMoveDistance,
                               .capDoorDelay = CapDoorDelay,
                               .keyDuration = KeyDuration,
                               .survAnimDuration = SurvAnimDuration,
                               .keyDeepValue = KeyDeepValue,
                               .unlockSource = unlock});
        exit = &exitObject.AddComponent<LevelExit>(
            LevelExitDef{.pointerPoint = anchor("PointerPoint", {0, 2.2f, 0}),
                         .elevator = elevator,
                         .cameraAnimDuration = CameraAnimDuration});
        exit->Initialize(*configurator);

        exit->OnAnimationStart.Add([this] { Record("AnimationStart"); });
        elevator->OnKeyPlaced.Add([this] { Record("KeyPlaced"); });
        elevator->OnDoorOpen.Add([this] { Record("DoorOpen"); });
        elevator->OnSurvivorPlaced.Add([this] { Record("SurvivorPlaced"); });
        elevator->OnDoorClose.Add([this] { Record("DoorClose"); });
        exit->OnAnimationEnd.Add([this] { Record("AnimationEnd"); });
        // The running ghost is a probe: it has to survive entries that start nothing and be gone
        // once the escape has run.
        powerUps = &GameObject::Create("PowerUps").AddComponent<PowerUps::PowerUpsManager>();
        runtime.RunFrames(1);
        powerUps->ActivatePowerUp(ghost);
    }

    // Makes a survivor, by default outside the zone. The key object is created under the
    // survivor's own key point before AddKey, which gives the tests a known parent to compare with
    // later.
    SurvivorRig MakeCarrier(bool player, bool withKey, Vector3 at = Outside) {
        SurvivorRig made = MakeSurvivor(SurvivorOptions{.position = at, .player = player});
        if (withKey) {
            made.survivor->AddKey(GameObject::Create("Key", made.keyPoint));
        }
        return made;
    }

    // Moves the walker in one jump, without walking. Callers run frames afterwards so that the
    // physics can notice the trigger being entered or left.
    static void Teleport(const SurvivorRig& walker, Vector3 to) {
        walker.object->GetTransform().SetPosition(to);
    }

    // Logs the event and captures state that later steps change: at the unlock the key's depth,
    // the front door and the sound, and at the placing the number of win sounds. Reading these
    // after the run would show only the final state.
    void Record(const std::string& name) {
        events.push_back({name, Engine::Time::GameTime()});
        if (name == "KeyPlaced") {
            keyLocalZAtUnlock = rig.survivor->Key->GetTransform().LocalPosition().z;
            frontDoorXAtUnlock = frontDoorL->LocalPosition().x;
            unlockPlayingAtUnlock = unlock->IsPlaying();
        }
        if (name == "SurvivorPlaced") winSoundsAtPlaced = rig.sounds2D->OneShotCount();
    }

    // Time since the first event of that name, 0 in the frame that raised it, and -1 while it has
    // not happened. Callers tell "not yet" from "just now" by the sign.
    float ElapsedSince(const std::string& name) const {
        for (const auto& [event, at] : events) {
            if (event == name) return Engine::Time::GameTime() - at;
        }
        return -1;
    }

    // A duration of 60 is far longer than the escape, so the power-up cannot simply run out while
    // a test is going on.
    PowerUps::Ghost ghost{PowerUps::PowerUpDef{.id = "ghost", .duration = 60}};
    PowerUps::PowerUpsManager* powerUps = nullptr;
    Engine::Camera* camera = nullptr;
    GameConfigurator* configurator = nullptr;
    LevelExit* exit = nullptr;
    Elevator* elevator = nullptr;
    Engine::AudioSource* unlock = nullptr;
    Transform *frontDoorL = nullptr, *frontDoorR = nullptr, *capDoorL = nullptr,
              *capDoorR = nullptr;
    Transform *keyPlace = nullptr, *keyPoint = nullptr, *innerPoint = nullptr,
              *outerPoint = nullptr;
    Transform* cameraPoint = nullptr;
    std::vector<Event> events;
    SurvivorRig rig;
    // The starting values of these captures differ from the expected ones, so a callback that
    // never ran makes the checks fail.
    float keyLocalZAtUnlock = -1;
    float frontDoorXAtUnlock = -1;
    bool unlockPlayingAtUnlock = false;
    int winSoundsAtPlaced = -1;
};

// Drops the times, so that the order of events can be compared as a plain list.
std::vector<std::string> Names(const std::vector<Event>& events) {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.name);
    return names;
}

TEST_F(LevelExitTest, BotsAKeylessPlayerAndThePlayersFarTriggerStartNothing) {
    struct Case {
        const char* who;
        bool player, withKey;
        Vector3 at;
    };
    // The player's hunter-notice sphere (radius 3) reaches into the zone from 3.5 units away.
    for (Case c : {Case{"bot with the key", false, true, InsideTheZone},
                   Case{"bot without a key", false, false, InsideTheZone},
                   Case{"player without the key", true, false, InsideTheZone},
                   Case{"player's trigger only", true, true, Vector3{0, 0, -3.5f}}}) {
        // The walker starts outside and is moved in a frame later, so the zone sees a real entry
        // rather than a survivor created within it.
        SurvivorRig walker = MakeCarrier(c.player, c.withKey);
        runtime.RunFrames(1);
        Teleport(walker, c.at);
        runtime.RunFrames(4);
        // The log is never cleared between cases, so the first case to start something is the one
        // to look at; later ones would fail along with it.
        EXPECT_TRUE(events.empty()) << c.who;
        EXPECT_FALSE(exit->Triggered()) << c.who;
        EXPECT_EQ(powerUps->ActivePowerUps().size(), 1u) << c.who;
        // A key that was not used still hangs at its carrier's key point.
        if (c.withKey) {
            EXPECT_EQ(walker.survivor->Key->GetTransform().Parent(), walker.keyPoint) << c.who;
        }
        // The walker is removed and a frame passes, so the next case does not share the zone with
        // it.
        Engine::Destroy(*walker.object);
        runtime.RunFrames(1);
    }
}

TEST_F(LevelExitTest, TheEscapeRunsItsStepsInOrderWithTheirTimingsOnce) {
    // Stored in the fixture's rig rather than in a local, because Record reads the key and the
    // sounds from there.
    rig = MakeCarrier(true, false);
    runtime.RunFrames(1);
    Teleport(rig, InsideTheZone);
    runtime.RunFrames(2);
    ASSERT_TRUE(events.empty()) << "no key yet";
    ASSERT_EQ(powerUps->ActivePowerUps().size(), 1u);
    // Leaves, takes the key, comes back.
    Teleport(rig, Outside);
    // These frames outside let the zone register the exit, so the return with the key counts as a
    // new entry.
    runtime.RunFrames(2);
    rig.survivor->AddKey(GameObject::Create("Key", rig.keyPoint));
    // Mounted on what walks in, as the player's camera is.
    camera->GetTransform().SetParent(&rig.visual->GetTransform(), false);
    Teleport(rig, InsideTheZone);

    // A full turn ends where it began, and the angle between two rotations is at most 180 degrees,
    // so comparing start with end would give 0. Adding up the small angles between frames gives
    // 360, as long as no single frame turns the lock by half a turn or more.
    float lockTurned = 0;  // degrees, summed frame by frame
    Engine::Quaternion lockBefore = keyPlace->LocalRotation();
    bool capMovedBeforeDelay = false;
    bool frontMovedBeforeDelay = false;
    // The steps take 3 + 0.75 + 1 + 0.75 = 5.5 s, less one frame. The 70 frames have to cover
    // that, so longer steps or a shorter Frame may need a higher limit.
    for (int frame = 0; frame < 70; ++frame) {
        runtime.RunFrames(1);
        const float sinceUnlock = ElapsedSince("KeyPlaced");
        // Both -1 (not unlocked yet) and 0 (unlocked in this frame) pass, so the last part of the
        // turn is still added.
        if (sinceUnlock <= 0) {  // up to the frame of the unlock
            lockTurned += Engine::Math::Angle(lockBefore, keyPlace->LocalRotation());
            lockBefore = keyPlace->LocalRotation();
        } else if (sinceUnlock > 0 && sinceUnlock < CapDoorDelay && ElapsedSince("DoorOpen") < 0) {
            // Within the first 0.25 s after the unlock the front leaves must already move while
            // the cap leaves stand still. The flags collect this over several frames, because the
            // end positions would not show it.
            capMovedBeforeDelay |= capDoorL->LocalPosition().x != 0;
            frontMovedBeforeDelay |= frontDoorL->LocalPosition().x > 0;
        }
        if (frame == 20) {
            // A second entry while the sequence runs.
            Teleport(rig, Outside);
        }
        // This return happens with the key already placed or on its way, and must not start a
        // second escape.
        if (frame == 22) Teleport(rig, InsideTheZone);
    }

    const std::vector<std::string> order{"AnimationStart", "KeyPlaced", "DoorOpen",
                                         "SurvivorPlaced", "DoorClose", "AnimationEnd"};
    // Comparing the whole list also catches a step that ran twice. Stopping here on a mismatch
    // keeps the loop below from reading past the six expected gaps.
    ASSERT_EQ(Names(events), order);
    EXPECT_TRUE(powerUps->ActivePowerUps().empty()) << "the escape ends the running power-ups";
    // Seconds from the step before; the key already moves in the frame of the entry.
    const float expected[] = {0,
                              3 * KeyDuration - Frame,
                              CapDoorDelay + DoorMoveDuration,
                              SurvAnimDuration,
                              CapDoorDelay + DoorMoveDuration,
                              0};
    // Starts at 1 because a gap needs an earlier event, so expected[0] is unused. The key's three
    // steps give 3 s less one frame and each door run 0.75 s. The camera's 0.5 s appears in no
    // gap, so it must not delay the other steps.
    for (size_t i = 1; i < events.size(); ++i) {
        EXPECT_NEAR(events[i].at - events[i - 1].at, expected[i], 1e-4f) << events[i].name;
    }

    // The key sits deep in the lock and the lock turned a full turn before the doors moved.
    EXPECT_EQ(rig.survivor->Key->GetTransform().Parent(), keyPlace);
    EXPECT_NEAR(keyLocalZAtUnlock, KeyDeepValue, 1e-4f);
    EXPECT_NEAR(lockTurned, 360, 1);
    EXPECT_NEAR(Engine::Math::Angle(keyPlace->LocalRotation(), Engine::Math::Identity()), 0, 0.1f);
    // Compared exactly, because an untouched leaf is still at the 0 it was given.
    EXPECT_EQ(frontDoorXAtUnlock, 0);
    EXPECT_TRUE(unlockPlayingAtUnlock);
    EXPECT_TRUE(frontMovedBeforeDelay);
    EXPECT_FALSE(capMovedBeforeDelay) << "the cap leaves wait for their delay";

    // The doors are shut again, the camera looks from the elevator's viewpoint, the model
    // stands inside facing the inner point's way, cheering.
    for (Transform* leaf : {frontDoorL, frontDoorR, capDoorL, capDoorR}) {
        EXPECT_NEAR(leaf->LocalPosition().x, 0, 1e-4f) << leaf->GetGameObject().Name();
    }
    // Compared in world space, so the check holds whatever parent the camera has at the end.
    EXPECT_LT(Engine::Math::Distance(camera->GetTransform().Position(), cameraPoint->Position()),
              1e-3f);
    EXPECT_LT(Engine::Math::Angle(camera->GetTransform().Rotation(), cameraPoint->Rotation()),
              0.1f);
    Transform& model = rig.visual->GetTransform();
    EXPECT_LT(Engine::Math::Distance(model.Position(), innerPoint->Position()), 1e-3f);
    EXPECT_LT(Engine::Math::Angle(model.Rotation(), innerPoint->Rotation()), 0.1f);
    EXPECT_EQ(rig.visual->CurrentAnimation, CharacterTest::SurvivorVisual::AnimState::Idle);
    EXPECT_TRUE(rig.body->GetGameObject().ActiveSelf()) << "the body shows for the walk-in";
    EXPECT_FALSE(rig.footprints->IsEmitting());
    // Counted at the moment of placing, which shows that the sound had been played by then and
    // only once.
    EXPECT_EQ(winSoundsAtPlaced, 1) << "the win sound";
    EXPECT_TRUE(exit->Triggered());
}

// Calls the elevator directly, with no survivor or key. While the leaves move, neither a closing
// nor a second opening may interrupt the run, be queued or raise an event of its own.
TEST_F(LevelExitTest, ADoorCallWhileTheDoorsMoveIsIgnored) {
    int opened = 0, closed = 0;
    elevator->OnDoorOpen.Add([&] { ++opened; });
    elevator->OnDoorClose.Add([&] { ++closed; });
    elevator->OpenDoors();
    runtime.RunFrames(2);
    elevator->CloseDoors();
    elevator->OpenDoors();
    // The 0.75 s converted to frames, plus two spare ones in case the division rounds down.
    runtime.RunFrames(int((CapDoorDelay + DoorMoveDuration) / Frame) + 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_NEAR(frontDoorL->LocalPosition().x, DoorMoveDistance, 1e-4f);
    EXPECT_NEAR(frontDoorR->LocalPosition().x, -DoorMoveDistance, 1e-4f);
    EXPECT_NEAR(capDoorL->LocalPosition().x, DoorMoveDistance, 1e-4f);
    EXPECT_NEAR(capDoorR->LocalPosition().x, -DoorMoveDistance, 1e-4f);

    // Once the leaves have come to rest, a call is accepted again.
    elevator->CloseDoors();
    runtime.RunFrames(int((CapDoorDelay + DoorMoveDuration) / Frame) + 2);
    EXPECT_EQ(closed, 1);
    EXPECT_NEAR(frontDoorL->LocalPosition().x, 0, 1e-4f);
}

// An exit with no definition has no elevator steps to wait for. It still has to raise both events,
// so that whatever listens for the end is not left waiting.
TEST_F(LevelExitTest, AnExitWithoutItsElevatorStillEndsTheEscape) {
    GameObject& bare = GameObject::Create("BareExit");
    // At x 20 the box is far from the fixture's own exit, so the survivor enters only this one.
    bare.GetTransform().SetPosition({20, 0, 0});
    bare.AddComponent<Engine::BoxCollider>(
        Engine::BoxColliderDef{.size = {2, 2, 2}, .center = {0, 1, 0}, .isTrigger = true});
    auto& lonely = bare.AddComponent<LevelExit>();
    lonely.Initialize(*configurator);
    std::vector<std::string> raised;
    lonely.OnAnimationStart.Add([&] { raised.push_back("start"); });
    lonely.OnAnimationEnd.Add([&] { raised.push_back("end"); });
    rig = MakeCarrier(true, true);
    runtime.RunFrames(1);
    Teleport(rig, {20, 0, 0});
    runtime.RunFrames(2);
    EXPECT_EQ(raised, (std::vector<std::string>{"start", "end"}));
}

// Needs no escape, so it builds its own runtime and a configurator whose player template creates a
// bare survivor.
TEST(LevelExitReads, TheSurvivorVisualIsTheRunningModesPlayers) {
    Engine::PreferencesScope preferences;
    Engine::Runtime runtime;
    GameData::SurvivorConfig playerConfig;
    GameData::GameConfig gameConfig({.playerSurvivorConfig = &playerConfig});
    GameObject& level = GameObject::Create("Level");
    auto& configurator = level.AddComponent<GameConfigurator>(GameConfiguratorDef{
        .gameConfig = &gameConfig,
        .playerSurvivorTemplate = {"Player",
                                   [](GameObject& root) {
                                       root.AddComponent<CharacterTest::PlayerSurvivor>();
                                       root.AddComponent<Engine::CharacterController>();
                                       auto& visual =
                                           root.AddComponent<CharacterTest::SurvivorVisual>();
                                       // The visual is added before the survivor because the
                                       // survivor's definition takes a pointer to it.
                                       root.AddComponent<CharacterTest::Survivor>(
                                           Characters::Survivor::SurvivorDef{.visual = &visual});
                                   }},
        .charactersParent =
            &GameObject::Create("Characters", &level.GetTransform()).GetTransform()});
    auto& exit = GameObject::Create("Exit", &level.GetTransform()).AddComponent<LevelExit>();
    exit.Initialize(configurator);
    EXPECT_EQ(exit.SurvivorVisual(), nullptr) << "no mode runs yet";

    auto mode = std::make_unique<GameModeLogic::Testing::BareMode>(configurator);
    // The player is created while the test still holds the mode. The raw pointer is kept because
    // the next step moves the mode into the configurator.
    CharacterTest::PlayerSurvivor* player = mode->CreatePlayerSurvivor();
    ASSERT_NE(player, nullptr);
    configurator.SetCurrentGameMode(std::move(mode));
    // Without this check, two null pointers would compare equal below and the test would pass for
    // nothing.
    ASSERT_NE(player->Survivor()->Visual(), nullptr);
    EXPECT_EQ(exit.SurvivorVisual(), player->Survivor()->Visual());
}

}  // namespace
}  // namespace Shadehold::LevelOrganization
