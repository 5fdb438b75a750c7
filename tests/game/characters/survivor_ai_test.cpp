#include "game/characters/survivor/survivor_ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>
#include <vector>

#include "engine/core/time.h"
#include "test_map.h"

namespace Shadehold::CharacterTests {
namespace {

using Engine::Math::HorizontalDistance;

constexpr float FrameTime = 1.0f / 60;
// A flee or section point lies within range 1 plus search radius 1 of the section's centre.
constexpr float SectionPointReach = 2.01f;

Vector3 Ground(Vector3 v) {
    return {v.x, 0, v.z};
}

TEST(TestMapLayout, SectionsWallAndMeshAreAsDescribed) {
    TestMap level;
    ASSERT_EQ(level.map->GridSections().size(), 4u);
    EXPECT_EQ(Ground(level.Section(SouthWest).center), Vector3(-4.5f, 0, -4.5f));
    EXPECT_EQ(Ground(level.Section(NorthEast).center), Vector3(4.5f, 0, 4.5f));
    EXPECT_EQ(level.Section(SouthEast).Min().y, 0);
    Engine::NavMeshHit hit;
    EXPECT_TRUE(level.runtime.GetService<Engine::NavMesh>().SamplePosition({0, 0, 0}, hit, 0.1f));
    // The inner wall hides the east half from the west south of z = 3, not north of it.
    EXPECT_TRUE(Engine::Physics::Raycast({-5, 1, -5}, {1, 0, 0}, 8));
    EXPECT_FALSE(Engine::Physics::Raycast({-5, 1, 6}, {1, 0, 0}, 13.5f));
}

// One frame at a time, with the bot's state after each.
struct Frame {
    bool chasing;
    bool waiting;
    Vector3 position;
    Vector3 destination;
};

Frame Step(TestMap& level, const SurvivorBot& bot) {
    level.runtime.Step();
    return {bot.brain.IsChasing(), bot.brain.IsWaiting(), bot.body.GetTransform().Position(),
            bot.agent.Destination()};
}

struct SectionCase {
    const char* name;
    Vector3 bot;
    Vector3 hunter;
    int topCount;
    std::vector<SectionIndex> expected;  // farthest first
};

void PrintTo(const SectionCase& c, std::ostream* out) {
    *out << c.name;
}

class PossibleSections : public testing::TestWithParam<SectionCase> {};

TEST_P(PossibleSections, AreTheAllowedOnesFarthestFirstCut) {
    const SectionCase& c = GetParam();
    TestMap level;
    HunterBot hunter = level.MakeHunter(c.hunter);
    SurvivorBot bot = level.MakeBot(c.bot, &hunter.body);
    std::vector<Bounds> expected;
    for (SectionIndex index : c.expected) expected.push_back(level.Section(index));
    EXPECT_EQ(bot.brain.GetPossibleSectionsToMove(c.topCount), expected);
}

INSTANTIATE_TEST_SUITE_P(
    SurvivorAI, PossibleSections,
    testing::Values(
        // Hunter north of the bot: the two northern sections lie behind it.
        SectionCase{"Open", {-7, 0, -7}, {-7, 0, -2}, 3, {SouthEast, SouthWest}},
        SectionCase{"CutToOne", {-7, 0, -7}, {-7, 0, -2}, 1, {SouthEast}},
        SectionCase{"TopCountZero", {-7, 0, -7}, {-7, 0, -2}, 0, {}},
        SectionCase{"TopCountNegative", {-7, 0, -7}, {-7, 0, -2}, -2, {}},
        // The hunter stands between the cornered bot and every section centre.
        SectionCase{"Cornered", {-8.3f, 0, -8.3f}, {-7, 0, -7}, 4, {}},
        // Straight under or over the hunter no direction exists.
        SectionCase{"UnderTheHunter", {2, 0, 6}, {2, 2.5f, 6}, 4, {}},
        SectionCase{"AlmostUnderTheHunter", {2, 0, 6}, {2.000005f, 2.5f, 6}, 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SurvivorAI, SeeingTheHunterFleesToTheFarSectionAndPausesOnceOutOfSight) {
    TestMap level;
    HunterBot hunter = level.MakeHunter({-7, 0, -2});
    SurvivorBot bot = level.MakeBot({-7, 0, -7}, &hunter.body, {.topCountSectionsChoose = 1});
    level.runtime.RunFor(5.5f);  // past the first 5 s, so that it screams at once
    bot.brain.Activate();
    Frame frame = Step(level, bot);
    ASSERT_TRUE(frame.chasing);
    EXPECT_EQ(bot.sounds.OneShotCount(), 1);
    const float screamed = Engine::Time::GameTime();
    EXPECT_FALSE(frame.waiting);
    EXPECT_EQ(bot.brain.PossibleSectionsToMove(), std::vector<Bounds>{level.Section(SouthEast)});
    EXPECT_EQ(bot.brain.ChosenSection(), level.Section(SouthEast));
    const Vector3 destination = frame.destination;
    EXPECT_LE(HorizontalDistance(destination, level.Section(SouthEast).center), SectionPointReach);

    // Round the inner wall's end and back south behind it, fleeing all the way; out of
    // sight it screams no more, though the next scream would be due.
    int frames = 0;
    bool fledUnseenWhenAScreamWasDue = false;
    while (frame.chasing && frames < 20 * 60) {
        EXPECT_FALSE(frame.waiting) << frames;
        EXPECT_EQ(frame.destination, destination) << frames;
        EXPECT_LE(bot.sounds.OneShotCount(), 1) << frames;
        frame = Step(level, bot);
        ++frames;
        if (frame.chasing && !bot.brain.IsSeeHunter() &&
            Engine::Time::GameTime() - screamed >= Survivor::SurvivorAI::ScreamInterval) {
            fledUnseenWhenAScreamWasDue = true;
            EXPECT_EQ(bot.sounds.OneShotCount(), 0) << frames;
        }
    }
    EXPECT_TRUE(fledUnseenWhenAScreamWasDue);
    EXPECT_GT(frames, 4 * 60);  // it ran there: about 23 m at 4 m/s
    EXPECT_FALSE(frame.chasing);
    EXPECT_TRUE(frame.waiting);
    EXPECT_FALSE(bot.brain.IsSeeHunter());
    EXPECT_LT(HorizontalDistance(frame.position, destination), 0.3f);
}

enum class Wander { NearTask, NearSection, Elsewhere };

// A wander point lies within range 2 plus search radius 1 of a task point, or is a section
// point.
Wander Classify(const TestMap& level, Vector3 destination) {
    for (const Bounds& section : level.map->GridSections()) {
        if (HorizontalDistance(destination, section.center) <= SectionPointReach) {
            return Wander::NearSection;
        }
    }
    for (Vector3 task : TaskPoints) {
        if (HorizontalDistance(destination, task) <= 3.01f) return Wander::NearTask;
    }
    return Wander::Elsewhere;
}

TEST(SurvivorAI, AFreshBotPausesThenWandersToATaskOrASection) {
    TestMap level;
    HunterBot hunter = level.MakeHunter({6, 0, -6});  // behind the inner wall
    const Vector3 start{-6, 0, -6};
    SurvivorBot bot = level.MakeBot(start, &hunter.body, {.waitTimeRange = {.Min = 1, .Max = 3}});
    bot.brain.Activate();
    Frame frame = Step(level, bot);
    EXPECT_FALSE(frame.chasing);
    ASSERT_TRUE(frame.waiting);
    while (frame.waiting) {
        EXPECT_EQ(frame.position, start);
        frame = Step(level, bot);
    }
    // Wandering: a destination chosen in the frame the pause ended, and on the way.
    EXPECT_FALSE(frame.chasing);
    EXPECT_TRUE(bot.agent.PathPending() || bot.agent.HasPath());
    EXPECT_NE(Classify(level, frame.destination), Wander::Elsewhere);
    for (int i = 0; i < 30; ++i) frame = Step(level, bot);
    EXPECT_FALSE(frame.waiting);
    EXPECT_GT(HorizontalDistance(frame.position, start), 1);
}

TEST(SurvivorAI, PausesNeverEndBeforeMinAreRedrawnEveryFrameAndEndInAWander) {
    const float min = 1, max = 3;
    std::vector<int> pauses;
    int toTasks = 0, toSections = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        TestMap level(seed);
        // Neither an inactive nor a completed task keeps wandering bots away.
        level.tasks[0]->Completed = true;
        HunterBot hunter = level.MakeHunter({6, 0, -6});
        SurvivorBot bot =
            level.MakeBot({-6, 0, -6}, &hunter.body, {.waitTimeRange = {.Min = min, .Max = max}});
        bot.brain.Activate();
        int frames = 0;
        Frame frame = Step(level, bot);
        for (; frame.waiting && frames < 1000; frame = Step(level, bot)) ++frames;
        pauses.push_back(frames);
        const Wander wander = Classify(level, frame.destination);
        EXPECT_NE(wander, Wander::Elsewhere) << "seed " << seed;
        toTasks += wander == Wander::NearTask;
        toSections += wander == Wander::NearSection;
        EXPECT_GE(frames, std::lround(min / FrameTime)) << "seed " << seed;
        EXPECT_LE(frames, std::lround(max / FrameTime) + 1) << "seed " << seed;
    }
    // One draw per pause would average the middle of the range (2 s); a draw every frame
    // ends the pause soon after Min.
    const float mean =
        float(std::accumulate(pauses.begin(), pauses.end(), 0)) / float(pauses.size()) * FrameTime;
    EXPECT_LT(mean, 1.5f);
    // Seven in ten wanders go to a task point.
    EXPECT_GT(toTasks, toSections);
    EXPECT_GT(toSections, 0);
}

TEST(SurvivorAI, TopCountZeroOrNoSectionOnItsSideRunsToTheOrigin) {
    struct Case {
        Vector3 bot;
        Vector3 hunter;
        int topCount;
    };
    for (const Case& c :
         {Case{{-7, 0, -7}, {-7, 0, -2}, 0}, Case{{-8.3f, 0, -8.3f}, {-7, 0, -7}, 4}}) {
        TestMap level;
        HunterBot hunter = level.MakeHunter(c.hunter);
        SurvivorBot bot =
            level.MakeBot(c.bot, &hunter.body, {.topCountSectionsChoose = c.topCount});
        bot.brain.Activate();
        const Frame frame = Step(level, bot);
        EXPECT_TRUE(frame.chasing) << c.topCount;
        EXPECT_TRUE(bot.brain.PossibleSectionsToMove().empty()) << c.topCount;
        EXPECT_EQ(bot.brain.ChosenSection(), Bounds{}) << c.topCount;
        EXPECT_LT(HorizontalDistance(frame.destination, Vector3(0)), 0.05f) << c.topCount;
    }
}

// The hunter stands in the open north of the inner wall's end, in sight of the whole west
// half: the bot flees into the south-west section and on arrival, still seeing it, flees on.
class SteadyFlight : public testing::Test {
protected:
    void SetUp() override {
        // The first scream needs 5 s of clock since 0.
        level.runtime.RunFor(5.5f);
        bot.brain.Activate();
    }
    TestMap level;
    HunterBot hunter = level.MakeHunter({3, 0, 6});
    SurvivorBot bot = level.MakeBot({-3, 0, 6}, &hunter.body, {.topCountSectionsChoose = 1});
};

TEST_F(SteadyFlight, ArrivingWithTheHunterInSightPicksANewFleePointAtOnce) {
    std::vector<Vector3> destinations;
    for (int i = 0; i < 16 * 60; ++i) {
        const Frame frame = Step(level, bot);
        ASSERT_TRUE(frame.chasing) << i;
        ASSERT_FALSE(frame.waiting) << i;
        if (destinations.empty() || destinations.back() != frame.destination) {
            destinations.push_back(frame.destination);
            EXPECT_LE(HorizontalDistance(frame.destination, level.Section(SouthWest).center),
                      SectionPointReach);
        }
    }
    EXPECT_GE(destinations.size(), 4u);
}

TEST_F(SteadyFlight, ScreamsAreFiveSecondsApart) {
    std::vector<float> screams;
    int playing = 0;
    float firstFrame = 0;
    for (int i = 0; i < 16 * 60; ++i) {
        Step(level, bot);
        if (i == 0) firstFrame = Engine::Time::GameTime();
        if (bot.sounds.OneShotCount() > playing) screams.push_back(Engine::Time::GameTime());
        playing = bot.sounds.OneShotCount();
    }
    ASSERT_EQ(screams.size(), 4u);
    EXPECT_EQ(screams[0], firstFrame);
    for (size_t i = 1; i < screams.size(); ++i) {
        EXPECT_GE(screams[i] - screams[i - 1], 5 - 1e-4f) << i;
        EXPECT_LT(screams[i] - screams[i - 1], 5 + 1.5f * FrameTime) << i;
    }
}

TEST(SurvivorAI, DeathSwitchesTheAgentOffAndTheBrainStops) {
    TestMap level;
    HunterBot hunter = level.MakeHunter({-7, 0, -2});
    SurvivorBot bot = level.MakeBot({-7, 0, -7}, &hunter.body);
    bot.brain.Activate();
    for (int i = 0; i < 30; ++i) Step(level, bot);
    ASSERT_TRUE(bot.agent.Enabled());
    bot.body.Kill();
    EXPECT_FALSE(bot.agent.Enabled());
    const Frame before = Step(level, bot);
    for (int i = 0; i < 60; ++i) {
        const Frame frame = Step(level, bot);
        EXPECT_EQ(frame.position, before.position);
        EXPECT_EQ(frame.chasing, before.chasing);
    }
}

}  // namespace
}  // namespace Shadehold::CharacterTests
