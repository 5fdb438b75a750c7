/*
 * Runs the hunter's brain on a small test map and checks which survivor it picks, where it sends
 * its agent and which sounds follow from the choice. Most tests build a Round, step it one frame
 * at a time and compare the target after each step, moving, hiding or killing survivors in
 * between. Survivors' brains stay off there, so positions change only when a test or the hunter
 * causes it. The last test instead lets all the bots think and compares whole rounds by seed.
 */
#include "game/characters/hunter/hunter_ai.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "test_map.h"

namespace Shadehold::CharacterTests {
namespace {

using Engine::Math::HorizontalDistance;

// A hunter bot, survivor bots whose brains stay off (they stand where placed) and the
// player's survivor, all handed to the hunter's brain in that order; the brain is active.
struct Round {
    // With `standing` the hunter gets a config that keeps it in place, so the distances a test
    // sets up hold from step to step; tests that need it to walk pass false. The player goes last
    // into the survivor list, after the bots.
    Round(Vector3 hunterAt, const std::vector<Vector3>& botsAt, Vector3 playerAt,
          bool standing = true)
        : hunter(level.MakeHunter(hunterAt)), player(level.MakePlayer(playerAt)) {
        if (standing) hunter.body.Initialize(level.standingHunterConfig, level.survivorConfig);
        std::vector<Survivor::Survivor*> survivors;
        for (Vector3 at : botsAt) {
            bots.push_back(level.MakeBot(at, &hunter.body));
            survivors.push_back(&bots.back().body);
        }
        survivors.push_back(&player.body);
        hunter.brain.Initialize(survivors);
        hunter.brain.Activate();
    }
    // Runs one frame and returns the target the brain holds after it.
    Survivor::Survivor* Step() {
        level.runtime.Step();
        return hunter.brain.TargetSurvivor();
    }
    // The chasing clip was started in the frame just run.
    bool ChasingClipStarted() const {
        // A playback time of zero tells the frame of the start from later frames in which the same
        // clip is still playing.
        return hunter.sounds.Clip() == level.chasing && hunter.sounds.IsPlaying() &&
               hunter.sounds.Time() == 0;
    }
    Vector3 HunterPosition() const { return hunter.body.GetTransform().Position(); }

    // Declared first because the constructor makes the hunter and the player from it, and members
    // are initialised in declaration order.
    TestMap level;
    HunterBot hunter;
    Player player;
    std::vector<SurvivorBot> bots;
};

// The brain is neither initialised nor activated here, so the loop cannot depend on either call.
TEST(HunterAI, TheHuntingLoopPlaysFromTheLevelStartBeforeTheBrainIsActive) {
    TestMap level;
    HunterBot hunter = level.MakeHunter({6, 0, -7});
    level.runtime.Step();
    EXPECT_FALSE(hunter.brain.IsActive);
    EXPECT_EQ(hunter.sounds.Clip(), level.hunting);
    EXPECT_TRUE(hunter.sounds.IsPlaying());
    EXPECT_TRUE(hunter.sounds.Loop());
}

// The hunter hunts its only bot, 9 units north of it, when the player turns up.
struct PlayerNearCase {
    const char* name;
    Vector3 player;
    bool invisible;
    bool takesPlayer;
};

void PrintTo(const PlayerNearCase& c, std::ostream* out) {
    *out << c.name;
}

class PlayerNear : public testing::TestWithParam<PlayerNearCase> {};

// The bot is the fallback target in every case. Invisibility is set before the first step, so the
// brain never gets to see the player in another state.
TEST_P(PlayerNear, IsTakenOnlyVisibleSeenNearerAndWithinTheTriggerDistance) {
    const PlayerNearCase& c = GetParam();
    Round round({6, 0, -5}, {{6, 0, 4}}, c.player);
    round.player.body.InvisibilityModeEnabled = c.invisible;
    Survivor::Survivor* expected = c.takesPlayer ? &round.player.body : &round.bots[0].body;
    EXPECT_EQ(round.Step(), expected);
    // The agent is sent to the target.
    EXPECT_LT(
        HorizontalDistance(round.hunter.agent.Destination(), expected->GetTransform().Position()),
        0.05f);
}

// From the hunter at z = -5, the player at z = 1 is 6 units away and is taken, while at 1.5 it is
// 6.5 away and is not. Behind the wall it is only 5 away, so sight alone decides; the invisible
// one stands where the visible one is taken.
INSTANTIATE_TEST_SUITE_P(
    HunterAI, PlayerNear,
    testing::Values(PlayerNearCase{"SeenWithinTrigger", {6, 0, -1}, false, true},
                    PlayerNearCase{"AtTheTriggerDistance", {6, 0, 1}, false, true},
                    PlayerNearCase{"BeyondTheTriggerDistance", {6, 0, 1.5f}, false, false},
                    PlayerNearCase{"BehindTheWall", {1, 0, -5}, false, false},
                    PlayerNearCase{"Invisible", {6, 0, -1}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HunterAI, ANearerBotTakesOverFromThePlayerOnlyWhenSeen) {
    // The player 4 units north of the hunter; the second bot starts far in the west.
    Round round({5, 0, -5}, {{-6, 0, 6}, {-6, 0, -6}}, {5, 0, -1});
    ASSERT_EQ(round.Step(), &round.player.body);
    // Nearer, behind the inner wall.
    TestMap::Place(round.bots[1].body, {1.5f, 0, -5});
    // 3.5 units away against the player's 4, so only the wall keeps this bot from being chosen.
    EXPECT_EQ(round.Step(), &round.player.body);
    // Nearer and in sight.
    TestMap::Place(round.bots[1].body, {5, 0, -7.5f});
    // Now 2.5 units away with nothing in between.
    EXPECT_EQ(round.Step(), &round.bots[1].body);
}

TEST(HunterAI, ThePlayerTakenLastWinsOverANearerSeenBot) {
    // Hunting the far bot; then the near bot turns visible with the player in range.
    Round round({6, 0, -7}, {{-6, 0, 6}, {8, 0, -6}}, {6, 0, -3});
    // Both near candidates start hidden, so the far bot becomes the target and the player is not
    // yet being chased when they appear together.
    round.bots[1].body.InvisibilityModeEnabled = true;
    round.player.body.InvisibilityModeEnabled = true;
    ASSERT_EQ(round.Step(), &round.bots[0].body);
    round.bots[1].body.InvisibilityModeEnabled = false;
    round.player.body.InvisibilityModeEnabled = false;
    // These two checks show that the bot qualifies by itself, about 2.2 units away against the
    // player's 4, so the player's win below comes from the order of the choice.
    ASSERT_TRUE(round.hunter.brain.CanSeeSurvivor(round.bots[1].body));
    ASSERT_LT(round.hunter.brain.GetDistanceToSurvivor(round.bots[1].body),
              round.hunter.brain.DistanceToPlayer());
    EXPECT_EQ(round.Step(), &round.player.body);
}

// The limit lies at 12 units, tried from either side. Both distances are well past the 6 at which
// a player is first taken, so being chased already is what keeps it.
TEST(HunterAI, AChasedPlayerIsKeptWithinTheChaseDistanceOnly) {
    for (const auto& [distance, kept] : {std::pair{11.9f, true}, std::pair{12.1f, false}}) {
        // The bot stands behind the inner wall, out of sight.
        Round round({6, 0, -7}, {{-6, 0, -7}}, {6, 0, -3});
        ASSERT_EQ(round.Step(), &round.player.body);
        // Measured from where the hunter is now, so the distance is exact whatever its start
        // position.
        TestMap::Place(round.player.body, round.HunterPosition() + Vector3(0, 0, distance));
        EXPECT_EQ(round.Step(), kept ? &round.player.body : &round.bots[0].body) << distance;
    }
}

TEST(HunterAI, AnInvisiblePlayerIsDroppedAtOnceAndTakenOnlyWithoutBots) {
    // The hunter has to walk in this test, hence the false.
    Round round({6, 0, -5}, {{-6, 0, -6}}, {6, 0, -1}, false);
    ASSERT_EQ(round.Step(), &round.player.body);
    round.player.body.InvisibilityModeEnabled = true;
    EXPECT_EQ(round.Step(), &round.bots[0].body);
    round.bots[0].body.Kill();
    // The player is still invisible; with the only bot dead it is accepted all the same.
    EXPECT_EQ(round.Step(), &round.player.body);
    // It walks up to the invisible player but cannot kill it.
    for (int i = 0; i < 3 * 60; ++i) EXPECT_EQ(round.Step(), &round.player.body);
    // It started 4 units away, so three seconds of frames must have brought it close, which makes
    // the survival below meaningful.
    EXPECT_LT(
        HorizontalDistance(round.HunterPosition(), round.player.body.GetTransform().Position()),
        1.5f);
    EXPECT_FALSE(round.player.body.IsDead);
}

TEST(HunterAI, WithEveryBotDeadThePlayerIsTheTargetWhateverTheDistance) {
    for (bool invisible : {false, true}) {
        // The player is about 19 units away, far outside both the trigger and the chase distance.
        Round round({6, 0, -7}, {{6, 0, -3}, {-6, 0, -6}}, {-7, 0, 7});
        round.player.body.InvisibilityModeEnabled = invisible;
        // Killed before the first step, so no bot has ever been the target.
        for (SurvivorBot& bot : round.bots) bot.body.Kill();
        EXPECT_EQ(round.Step(), &round.player.body) << invisible;
        EXPECT_LT(HorizontalDistance(round.hunter.agent.Destination(), {-7, 0, 7}), 0.05f);
    }
}

TEST(HunterAI, TheChasingClipSoundsOncePerSwitchToANearTarget) {
    // The far bot is hunted first; the near one joins when it turns visible.
    Round round({6, 0, -7}, {{-6, 0, 6}, {6, 0, 2}}, {-7, 0, -7});
    SurvivorBot& far = round.bots[0];
    SurvivorBot& near = round.bots[1];
    near.body.InvisibilityModeEnabled = true;
    // Hunting the far bot for half a second must not start the clip in any frame.
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(round.Step(), &far.body);
        EXPECT_FALSE(round.ChasingClipStarted()) << i;
    }
    EXPECT_EQ(round.hunter.sounds.Clip(), round.level.hunting);
    EXPECT_TRUE(round.hunter.sounds.Loop());

    near.body.InvisibilityModeEnabled = false;
    int starts = 0;
    // Ten frames longer than the clip, so its end falls inside the loop and a second start would
    // be counted.
    const int frames = int(ChasingClipLength * 60) + 10;
    for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(round.Step(), &near.body);
        if (round.ChasingClipStarted()) ++starts;
        if (i == 0) {
            EXPECT_EQ(starts, 1) << "at the switch";
        }
    }
    EXPECT_EQ(starts, 1);
    // The clip has ended: the hunting loop is back.
    EXPECT_EQ(round.hunter.sounds.Clip(), round.level.hunting);
    EXPECT_TRUE(round.hunter.sounds.IsPlaying());
    EXPECT_TRUE(round.hunter.sounds.Loop());

    // A switch to a target farther than 10 units plays no clip.
    near.body.Kill();
    // The near bot's death forces the switch, and the far bot is still well over 10 units away.
    EXPECT_EQ(round.Step(), &far.body);
    EXPECT_FALSE(round.ChasingClipStarted());
    EXPECT_EQ(round.hunter.sounds.Clip(), round.level.hunting);
}

TEST(HunterAI, ThePanicLoopPlaysWhileThePlayerIsTheTargetWithinTenUnits) {
    Round round({6, 0, -7}, {{-6, 0, 6}}, {6, 0, -2});
    Engine::AudioSource& panic = round.player.panic;
    // Ties the brain's own answer to the sound: both must be on or both off, and when on it must
    // be the looping panic clip.
    const auto expectPanic = [&](bool on, const char* when) {
        EXPECT_EQ(round.hunter.brain.ChasingPlayer(), on) << when;
        EXPECT_EQ(panic.IsPlaying(), on) << when;
        if (on) {
            EXPECT_EQ(panic.Clip(), round.level.panicLoop) << when;
            EXPECT_TRUE(panic.Loop()) << when;
        }
    };
    ASSERT_EQ(round.Step(), &round.player.body);
    expectPanic(true, "taken within 10");
    TestMap::Place(round.player.body, {6, 0, 3.5f});  // 10.5: chased on, no panic
    ASSERT_EQ(round.Step(), &round.player.body);
    expectPanic(false, "beyond 10");
    // 9.5 units: the target never changed, so the loop restarts on distance alone.
    TestMap::Place(round.player.body, {6, 0, 2.5f});
    ASSERT_EQ(round.Step(), &round.player.body);
    expectPanic(true, "back within 10");
    TestMap::Place(round.bots[0].body, {6, 0, -4});  // nearer and seen: takes over
    ASSERT_EQ(round.Step(), &round.bots[0].body);
    expectPanic(false, "target changed");
}

TEST(HunterAI, WhileStunnedTheChoiceAndSoundsGoOnButTheBodyStands) {
    Round round({6, 0, -7}, {{-6, 0, 6}, {8, 0, 0}}, {-7, 0, -7}, false);
    SurvivorBot& near = round.bots[1];
    near.body.InvisibilityModeEnabled = true;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(round.Step(), &round.bots[0].body);
    const Vector3 moved = round.HunterPosition();
    // Proves the hunter was walking before the stun; otherwise standing still below would show
    // nothing.
    ASSERT_GT(HorizontalDistance(moved, {6, 0, -7}), 0.5f);

    round.hunter.body.ActivateStun();
    const Engine::Quaternion rotation = round.hunter.body.GetTransform().Rotation();
    near.body.InvisibilityModeEnabled = false;
    // The near bot, about 7 units from the start, appears during the stun, so this switch and its
    // clip come from a stunned hunter.
    EXPECT_EQ(round.Step(), &near.body);
    EXPECT_TRUE(round.ChasingClipStarted());
    // Stops two frames short of the stun's end to leave room for rounding. The loop starts at 1
    // because the step above already used up one stunned frame.
    const int stunFrames = int(StunSeconds * 60) - 2;
    for (int i = 1; i < stunFrames; ++i) {
        ASSERT_TRUE(round.hunter.body.IsStunned()) << i;
        EXPECT_EQ(round.Step(), &near.body);
        EXPECT_EQ(round.HunterPosition(), moved) << i;
        EXPECT_EQ(round.hunter.body.GetTransform().Rotation(), rotation) << i;
        // The agent's own position has to stay as well, not just the body's.
        EXPECT_LT(HorizontalDistance(round.hunter.agent.NextPosition(), moved), 0.01f) << i;
    }
    // Half a second covers what is left of the stun and leaves time to gain the half unit checked
    // below.
    for (int i = 0; i < 30; ++i) round.Step();
    EXPECT_FALSE(round.hunter.body.IsStunned());
    EXPECT_LT(HorizontalDistance(round.HunterPosition(), near.body.GetTransform().Position()),
              HorizontalDistance(moved, near.body.GetTransform().Position()) - 0.5f);
}

// Three bots and the player against the hunter bot, the hunter let loose after a hiding
// time: what each brain decided in every frame.
std::vector<float> PlayRound(uint64_t seed, int frames, int hidingFrames) {
    // The seed goes into the level and is the only thing that differs between two calls with the
    // same frame counts.
    TestMap level(seed);
    HunterBot hunter = level.MakeHunter({6, 0, 6});
    Player player = level.MakePlayer({0, 0, -7});
    std::vector<SurvivorBot> bots;
    std::vector<Survivor::Survivor*> survivors;
    for (Vector3 at : {Vector3{-6, 0, -6}, Vector3{-6, 0, 6}, Vector3{6, 0, -6}}) {
        bots.push_back(level.MakeBot(at, &hunter.body, {.topCountSectionsChoose = 2}));
        survivors.push_back(&bots.back().body);
    }
    survivors.push_back(&player.body);
    hunter.brain.Initialize(survivors);
    // The bots think from the first frame, while the hunter's brain waits until frame
    // `hidingFrames`.
    for (SurvivorBot& bot : bots) bot.brain.Activate();
    std::vector<float> trace;
    for (int i = 0; i < frames; ++i) {
        if (i == hidingFrames) hunter.brain.Activate();
        level.runtime.Step();
        for (const SurvivorBot& bot : bots) {
            for (Vector3 v : {bot.body.GetTransform().Position(), bot.agent.Destination()}) {
                trace.insert(trace.end(), {v.x, v.y, v.z});
            }
            // Flags are stored as floats so that a frame becomes one flat row of numbers.
            trace.insert(trace.end(), {float(bot.brain.IsChasing()), float(bot.brain.IsWaiting()),
                                       float(bot.body.IsDead)});
        }
        // -1 stands for no target in the list; 0 to 2 are the bots in order and 3 is the player.
        float target = -1;
        for (size_t k = 0; k < survivors.size(); ++k) {
            if (hunter.brain.TargetSurvivor() == survivors[k]) target = float(k);
        }
        const Vector3 at = hunter.body.GetTransform().Position();
        // Completes a row of 30 values: nine for each of the three bots and three for the hunter.
        // The row length has to be the same in every frame, as the caller divides by it.
        trace.insert(trace.end(), {at.x, at.z, target});
    }
    return trace;
}

TEST(HunterAI, TheSameSeedReplaysEveryDecisionAndAnotherSeedDiffers) {
    const int frames = 10 * 60, hiding = 3 * 60;
    const std::vector<float> first = PlayRound(7, frames, hiding);
    const std::vector<float> again = PlayRound(7, frames, hiding);
    ASSERT_EQ(first.size(), again.size());
    // With 30 values a frame, index 95 is reported as frame 3, value 5: the z of the first bot's
    // destination.
    const size_t perFrame = first.size() / frames;
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, without tolerance, and stopped at the first mismatch, since later
        // differences would mostly follow from that one.
        ASSERT_EQ(first[i], again[i]) << "frame " << i / perFrame << ", value " << i % perFrame;
    }
    // Guards against a trace that ignores the seed, which would pass the comparison above
    // trivially.
    EXPECT_NE(PlayRound(8, frames, hiding), first);
}

}  // namespace
}  // namespace Shadehold::CharacterTests
