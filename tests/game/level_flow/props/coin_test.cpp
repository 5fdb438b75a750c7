/*
 * Checks who may collect a coin, what it pays and how its visual turns. The fixture sets up a
 * wallet, builds coins from a trigger sphere and a child visual, and counts pickups through each
 * coin's event. Characters are placed on or near a coin and a few frames are run, after which the
 * coin's state, the stored total and the pickup count must agree.
 */
#include "game/level_flow/props/coin.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/wallet.h"
#include "tests/game/characters/character_scene.h"

namespace Shadehold::Props {
namespace {

using CharacterTest::Frame;
using CharacterTest::SurvivorRig;
using Engine::GameObject;
using Engine::Vector3;

class CoinTest : public CharacterTest::CharacterScene {
protected:
    CoinTest() {
        // The wallet gets a frame to start before a test places its first coin.
        GameObject::Create("Wallet").AddComponent<Base::Wallet>();
        runtime.Step();
    }

    Coin& MakeCoin(Vector3 at) {
        GameObject& object = GameObject::Create("Coin");
        // The trigger's centre is 0.6 above the given point, so with its radius of 0.5 it spans
        // heights from 0.1 to 1.1.
        object.GetTransform().SetPosition(at + Vector3(0, 0.6f, 0));
        object.AddComponent<Engine::SphereCollider>(
            Engine::SphereColliderDef{.radius = 0.5f, .isTrigger = true});
        GameObject& visual = GameObject::Create("Visual", &object.GetTransform());
        Coin& coin = object.AddComponent<Coin>(
            CoinDef{.visual = &visual, .rotationDuration = RotationDuration});
        // Coins made here share one counter, so pickups is a total for the test and not a figure
        // for one coin.
        coin.OnPickup().Add([this] { ++pickups; });
        return coin;
    }
    // Relies on MakeCoin giving the coin the visual as its first child; another child created
    // before it would be read instead.
    static bool Shown(const Coin& coin) {
        return coin.GetTransform().GetChild(0).GetGameObject().ActiveSelf();
    }

    static constexpr float RotationDuration = 1;
    int pickups = 0;
};

TEST_F(CoinTest, BotsLeaveItThePlayersCharacterCollectsItOnceForItsCoins) {
    MakeSurvivor({.position = {0, 0, 0}});
    MakeHunter({.position = {10, 0, 0}});
    Coin& bySurvivorBot = MakeCoin({0, 0, 0});
    Coin& byHunterBot = MakeCoin({10, 0, 0});
    runtime.RunFrames(4);
    for (const Coin* coin : {&bySurvivorBot, &byHunterBot}) {
        EXPECT_FALSE(coin->Collected());
        EXPECT_TRUE(Shown(*coin));
    }
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 0);
    EXPECT_EQ(pickups, 0);

    Coin& coin = MakeCoin({20, 0, 0});
    // The player stands 2.5 from the coin, whose radius is 0.5, so only something reaching 2 out
    // from the player can touch it.
    SurvivorRig player = MakeSurvivor({.position = {22.5f, 0, 0}, .player = true});
    runtime.RunFrames(4);
    EXPECT_FALSE(coin.Collected()) << "the player's sensing trigger reaches it, not its body";
    player.object->GetTransform().SetPosition({20, 0, 0});
    runtime.RunFrames(4);
    EXPECT_TRUE(coin.Collected());
    EXPECT_FALSE(Shown(coin));
    EXPECT_EQ(coin.CoinsCount(), 10) << "ten coins unless authored otherwise";
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 10);
    EXPECT_EQ(pickups, 1);

    MakeHunter({.position = {20, 0, 0}, .player = true});  // the player's hunter touches it too
    runtime.RunFrames(4);
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 10) << "a coin pays once";
    EXPECT_EQ(pickups, 1);
}

TEST_F(CoinTest, SpinsAboutItsForwardAxisOneTurnPerRotationDurationWithoutEnd) {
    Coin& coin = MakeCoin({0, 0, 0});
    // The spin starts with the coin, and turns from that frame on.
    const float start = Engine::Time::GameTime();
    runtime.Step();
    Engine::Transform& visual = coin.GetTransform().GetChild(0);
    // Past several whole turns, the angle goes on from where each turn ended.
    for (float turns : {0.25f, 0.5f, 1.75f, 3.5f}) {
        // The wait is worked out from the start of the spin and not from the last check, so
        // overshooting by part of a frame does not build up over the four checks.
        runtime.RunFor(start + turns * RotationDuration - Engine::Time::GameTime());
        const float elapsed = Engine::Time::GameTime() - start;
        // The angle follows the time that really passed. At 1.75 turns it is 630 degrees, the same
        // orientation as 270.
        const Engine::Quaternion expected =
            Engine::Math::AngleAxis(360 * elapsed / RotationDuration, Engine::Math::Forward);
        EXPECT_LT(Engine::Math::Angle(visual.LocalRotation(), expected), 0.5f)
            << "after " << elapsed << " s";
    }
}

}  // namespace
}  // namespace Shadehold::Props
