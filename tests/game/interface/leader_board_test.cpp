// The leaderboard: the rankings of both modes with their points, crown, skulls and fates, the
// stored rating (the player's points only), names shown as typed, opening and closing.
#include "game/interface/leader_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/rating_calculation_config.h"
#include "game/interface/leader_board_item.h"
#include "tests/game/interface/gameplay_test_util.h"

using namespace GameplayTest;
using Shadehold::Characters::Hunter::PlayerHunter;
using Shadehold::Characters::Hunter::PlayerHunterDef;
using Shadehold::Characters::Survivor::PlayerSurvivor;
using Shadehold::GameData::GameDataStorage;
using Shadehold::GameData::RatingCalculationConfig;
using Shadehold::GameData::RatingCalculationConfigDef;
using Shadehold::UserInterface::LeaderBoard;
using Shadehold::UserInterface::LeaderBoardDef;
using Shadehold::UserInterface::LeaderBoardItem;
using Shadehold::UserInterface::LeaderBoardItemDef;

namespace {

// Plays out short matches and checks the rows the leaderboard builds and the rating it stores.
// LeaderBoardTest creates the board, its row template and a known stored rating, and KillAtTimes
// makes survivors die on the game clock, so that the ranking rests on real deaths. RankingTest
// runs a table of matches in both modes and compares complete rows. LeaderBoardRowsTest looks at
// single rows and at opening and closing, timed in fractions of the 0.25 s duration. Tests call
// Show before adding rows, because showing starts with an empty list.
constexpr float Duration = 0.25f;
// Not zero, so that adding points can be told from overwriting: a gain of 30 must leave 130.
constexpr int StoredRating = 100;

// Hides the four-argument MakeText within this namespace, which is why the call inside is
// qualified. The rectangle is fixed because the tests read what the labels hold, not where they
// are.
Text& MakeText(const char* name, Transform* parent) {
    return UiTest::MakeText(name, parent, {0, 0}, {60, 20});
}

// A row with every label and image, and skulls made under its own container.
Template ItemTemplate() {
    // The first function fills in a new root and the second supplies its transform. Neither
    // captures anything, so a row refers only to widgets made under its own root.
    return Template(
        "Row",
        [](GameObject& root) {
            Transform* parent = &root.GetTransform();
            GameObject& skulls = MakeRect("Skulls", parent, {0, 0}, {100, 20}).GetGameObject();
            // The sprite names are made up and all different, so a wrong icon or background shows
            // up as a wrong string in the ranking cases.
            root.AddComponent<LeaderBoardItem>(LeaderBoardItemDef{
                .nameText = &MakeText("Name", parent),
                .placeText = &MakeText("Place", parent),
                .statusText = &MakeText("Status", parent),
                .rewardText = &MakeText("Reward", parent),
                .roleImage = &UiTest::MakeImage("Role", parent, {0, 0}, {20, 20}),
                .statusImage = &UiTest::MakeImage("StatusIcon", parent, {0, 0}, {20, 20}),
                .backgroundImage = &UiTest::MakeImage("Background", parent, {0, 0}, {400, 40}),
                .skullsContainer = &skulls,
                .skullTemplate = Template(
                    "Skull", [](GameObject& skull) { skull.AddComponent<Image>(); },
                    [] { return std::make_unique<RectTransform>(); }),
                .hunterIcon = "hunter",
                .survivorIcon = "survivor",
                .deadStatusIcon = "dead",
                .playerStatusIcon = "player",
                .playerBackground = "playerBg",
                .defaultBackground = "defaultBg",
            });
        },
        [] { return std::make_unique<RectTransform>(); });
}

// Not a gtest class itself: the ranking test creates one in its body with the points of the case,
// while LeaderBoardRowsTest inherits from it and takes the default points.
class LeaderBoardTest : public Fixture {
public:
    explicit LeaderBoardTest(RatingCalculationConfigDef points = {.perKill = 15,
                                                                  .firstPlace = 30,
                                                                  .secondPlace = 20,
                                                                  .thirdPlace = 10})
        : config(points) {
        GameObject& object = MakeRect("LeaderBoard", canvas, {0, 0}, {800, 600}).GetGameObject();
        object.SetActive(false);  // authored hidden; Show opens it
        popUp = &MakeRect("PopUp", &object.GetTransform(), {0, 0}, {600, 500}).GetGameObject();
        closeButton = &MakeRect("Close", &popUp->GetTransform(), {0, 0}, {40, 40})
                           .GetGameObject()
                           .AddComponent<Button>();
        GameObject& items =
            MakeRect("Items", &popUp->GetTransform(), {0, 0}, {500, 400}).GetGameObject();
        board = &object.AddComponent<LeaderBoard>(LeaderBoardDef{
            .popUp = popUp,
            .closeButton = closeButton,
            .itemTemplate = ItemTemplate(),
            .itemsContainer = &items,
            .ratingConfig = &config,
            .duration = Duration,
        });
        // Runs after the Fixture base is built, so the value goes into the preferences scope that
        // the base has opened.
        GameDataStorage::SetRatingPoints(StoredRating);
    }

    // Kills each survivor at its time of death (seconds of game time from the start, given
    // in any order); a survivor without one stays alive.
    void KillAtTimes(const std::vector<Survivor*>& survivors,
                     const std::vector<std::optional<float>>& deathTimes) {
        // The clock only moves forward, so the kills must be made in order of time, whatever order
        // the survivors come in. Deaths at 10, none, 30 and 20 give the index order 0, 3, 2. The
        // two lists run in parallel, so deathTimes needs an entry for each survivor.
        std::vector<size_t> order;
        for (size_t i = 0; i < survivors.size(); ++i) {
            if (deathTimes[i]) order.push_back(i);
        }
        // Both times can be dereferenced because survivors without one were left out above.
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return *deathTimes[a] < *deathTimes[b]; });
        for (size_t i : order) {
            // Runs only the time still missing: after a death at 10 s, one at 20 s needs another
            // 10 s. The first death must not lie before the current game time.
            runtime.RunFor(*deathTimes[i] - Time::GameTime());
            survivors[i]->Kill();
        }
    }

    // An index past the last row throws here instead of reading beyond the list.
    LeaderBoardItem& Row(size_t i) const { return *board->Items().at(i); }

    RatingCalculationConfig config;
    GameObject* popUp = nullptr;
    Button* closeButton = nullptr;
    LeaderBoard* board = nullptr;
};

// The row a ranked entry should show.
struct ExpectedRow {
    const char* name;
    int points;
    const char* role;    // sprite
    const char* status;  // the status text; null when hidden (the hunter)
    const char* statusIcon;
    bool statusIconShown;
    const char* background;
    int skulls = 0;
};

struct Entrant {
    const char* name;
    std::optional<float> diesAt;  // seconds; none: alive at the end
};

struct RankingCase {
    const char* title;
    RatingCalculationConfigDef points;
    std::vector<Entrant> survivors;  // in the order handed to the board
    int player;                      // index among the survivors in hide mode; -1: seek mode
    // Set directly on the hunter, so it need not match the deaths: SeekNoKills has three dead bots
    // and no kills.
    int kills;                       // of the player's hunter, in seek mode
    std::vector<ExpectedRow> rows;
    // Equals the points in the player's own row, and is added to StoredRating for the final check.
    int ratingGain;
};

// With these points three kills earn 45 and beat the 30 for first place.
constexpr RatingCalculationConfigDef Example{
    .perKill = 15, .firstPlace = 30, .secondPlace = 20, .thirdPlace = 10};
// Three kills at 15 make 45, the same as first place, which forces a tie between the hunter and
// the best survivor.
constexpr RatingCalculationConfigDef FirstPlaceEqualsThreeKills{
    .perKill = 15, .firstPlace = 45, .secondPlace = 20, .thirdPlace = 10};

// Four bots, one alive, handed over in an order the ranking must change.
const std::vector<Entrant> SeekBots{{"A", 10.f}, {"B", {}}, {"C", 30.f}, {"D", 20.f}};

// Lets gtest print the title of a failing case instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const RankingCase& c) {
    return out << c.title;
}

class RankingTest : public testing::TestWithParam<RankingCase> {};

TEST_P(RankingTest, RanksAndStoresOnlyThePlayersPoints) {
    const RankingCase& c = GetParam();
    // Created here and not in the fixture, because the board's points depend on the case.
    LeaderBoardTest scene(c.points);
    std::vector<Survivor*> survivors;
    std::vector<std::optional<float>> deaths;
    PlayerSurvivor* playerSurvivor = nullptr;
    for (size_t i = 0; i < c.survivors.size(); ++i) {
        Survivor& survivor = MakeSurvivor(c.survivors[i].name, {1, 0, 0, 1});
        survivor.SetName(c.survivors[i].name);
        // In seek mode player is -1 and matches no index, so playerSurvivor stays null. That null
        // later selects the hunter branch.
        if (int(i) == c.player) {
            playerSurvivor = &survivor.GetGameObject().AddComponent<PlayerSurvivor>();
        }
        survivors.push_back(&survivor);
        deaths.push_back(c.survivors[i].diesAt);
    }
    // All survivors exist before the clock starts to run, and all deaths are over before the
    // results are asked for, since the ranking depends on who is alive and when the others died.
    scene.KillAtTimes(survivors, deaths);

    scene.board->Show();
    if (playerSurvivor) {
        scene.board->ShowGameResults(*playerSurvivor, survivors);
    } else {
        // The hunter is created after the deaths and has no part in them; the board gets its kill
        // count from the value set here.
        Hunter& hunter = MakeHunter(Vector3(0));
        hunter.SetName("Hunter");
        hunter.Kills = c.kills;
        auto& player =
            hunter.GetGameObject().AddComponent<PlayerHunter>(PlayerHunterDef{.hunter = &hunter});
        scene.board->ShowGameResults(player, survivors);
    }

    // An assertion, because the loop below reads a row for each expected entry and would fail on a
    // missing one.
    ASSERT_EQ(scene.board->Items().size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const ExpectedRow& want = c.rows[i];
        LeaderBoardItem& row = scene.Row(i);
        SCOPED_TRACE(testing::Message() << "row " << i << " " << want.name);
        // Places follow the row order even when points are equal: two entries with 30 points are
        // still 1 and 2.
        EXPECT_EQ(row.PlaceText()->GetText(), std::to_string(i + 1));
        EXPECT_EQ(row.NameText()->GetText(), want.name);
        EXPECT_EQ(row.RewardText()->GetText(), std::to_string(want.points));
        EXPECT_EQ(row.RoleImage()->SpriteName(), want.role);
        EXPECT_EQ(row.StatusText()->GetGameObject().ActiveSelf(), want.status != nullptr);
        // The hunter's expected status is null, which must not be compared as text; for that row
        // only the hidden label is checked.
        if (want.status) {
            EXPECT_EQ(row.StatusText()->GetText(), want.status);
        }
        // The sprite is checked even when the icon is hidden: a living bot's row carries the dead
        // icon but does not show it.
        EXPECT_EQ(row.StatusImage()->SpriteName(), want.statusIcon);
        EXPECT_EQ(row.StatusImage()->GetGameObject().ActiveSelf(), want.statusIconShown);
        EXPECT_EQ(row.BackgroundImage()->SpriteName(), want.background);
        EXPECT_EQ(int(row.Skulls().size()), want.skulls);
    }
    // Only the player's points may be added; storing a bot's points as well would make the sum too
    // large.
    EXPECT_EQ(GameDataStorage::RatingPoints(), StoredRating + c.ratingGain);
}

// In hide mode all living survivors earn first place. In HidePlayerAlive two of them get 30, so B,
// the last to die, is third and gets 10, not 20. In seek mode bots earn points by their place
// among the bots, and the hunter by kills, so C still gets 20 when the hunter pushes it down to
// the third row. In SeekNoKills the hunter ties with A at 0 and goes ahead of it, but without the
// crown, since it is not first.
INSTANTIATE_TEST_SUITE_P(
    LeaderBoard, RankingTest,
    testing::Values(
        // The player ties with the living bot and goes first; the dead score by position
        // behind the living, and equal points keep the survivor sort (C before D).
        RankingCase{"HidePlayerAlive",
                    Example,
                    {{"D", 10.f}, {"A", {}}, {"You", {}}, {"C", 20.f}, {"B", 50.f}},
                    2,
                    0,
                    {{"You", 30, "survivor", "Survivor", "player", true, "playerBg"},
                     {"A", 30, "survivor", "Survivor", "dead", false, "defaultBg"},
                     {"B", 10, "survivor", "00:50", "dead", true, "defaultBg"},
                     {"C", 0, "survivor", "00:20", "dead", true, "defaultBg"},
                     {"D", 0, "survivor", "00:10", "dead", true, "defaultBg"}},
                    30},
        RankingCase{"HideAllDead",
                    Example,
                    {{"D", 10.f}, {"You", 40.f}, {"B", 30.f}, {"A", 50.f}, {"C", 20.f}},
                    1,
                    0,
                    {{"A", 30, "survivor", "00:50", "dead", true, "defaultBg"},
                     {"You", 20, "survivor", "00:40", "dead", true, "playerBg"},
                     {"B", 10, "survivor", "00:30", "dead", true, "defaultBg"},
                     {"C", 0, "survivor", "00:20", "dead", true, "defaultBg"},
                     {"D", 0, "survivor", "00:10", "dead", true, "defaultBg"}},
                    20},
        // First but dead: the dead icon replaces the crown.
        RankingCase{"HidePlayerFirstButDead",
                    Example,
                    {{"A", 20.f}, {"You", 30.f}},
                    1,
                    0,
                    {{"You", 30, "survivor", "00:30", "dead", true, "playerBg"},
                     {"A", 20, "survivor", "00:20", "dead", true, "defaultBg"}},
                    30},
        RankingCase{"SeekThreeKills",
                    Example,
                    SeekBots,
                    -1,
                    3,
                    {{"Hunter", 45, "hunter", nullptr, "player", true, "playerBg", 3},
                     {"B", 30, "survivor", "Survivor", "dead", false, "defaultBg"},
                     {"C", 20, "survivor", "00:30", "dead", true, "defaultBg"},
                     {"D", 10, "survivor", "00:20", "dead", true, "defaultBg"},
                     {"A", 0, "survivor", "00:10", "dead", true, "defaultBg"}},
                    45},
        RankingCase{"SeekHunterWinsTheTie",
                    FirstPlaceEqualsThreeKills,
                    SeekBots,
                    -1,
                    3,
                    {{"Hunter", 45, "hunter", nullptr, "player", true, "playerBg", 3},
                     {"B", 45, "survivor", "Survivor", "dead", false, "defaultBg"},
                     {"C", 20, "survivor", "00:30", "dead", true, "defaultBg"},
                     {"D", 10, "survivor", "00:20", "dead", true, "defaultBg"},
                     {"A", 0, "survivor", "00:10", "dead", true, "defaultBg"}},
                    45},
        RankingCase{"SeekNoKills",
                    Example,
                    SeekBots,
                    -1,
                    0,
                    {{"B", 30, "survivor", "Survivor", "dead", false, "defaultBg"},
                     {"C", 20, "survivor", "00:30", "dead", true, "defaultBg"},
                     {"D", 10, "survivor", "00:20", "dead", true, "defaultBg"},
                     {"Hunter", 0, "hunter", nullptr, "player", false, "playerBg", 0},
                     {"A", 0, "survivor", "00:10", "dead", true, "defaultBg"}},
                    0}),
    [](const testing::TestParamInfo<RankingCase>& info) { return info.param.title; });

// Each test gets a new, closed board and a stored rating of 100.
class LeaderBoardRowsTest : public testing::Test, public LeaderBoardTest {};

TEST_F(LeaderBoardRowsTest, DeathTimesShowMinutesAndSecondsWithoutHours) {
    board->Show();
    // Adds a bare row without any match, so the status can be set directly.
    board->AddItems(1);
    Row(0).SetStatusDied(std::chrono::duration<float>(125), false);
    EXPECT_EQ(Row(0).StatusText()->GetText(), "02:05");
    // 3725 s is an hour more than 125 s; the same row is set again, so both have to read 02:05.
    Row(0).SetStatusDied(std::chrono::duration<float>(3725), false);
    EXPECT_EQ(Row(0).StatusText()->GetText(), "02:05");
}

TEST_F(LeaderBoardRowsTest, ATagInANameShowsAsTyped) {
    // Mixes a sprite tag, a bold pair and a colour tag nested in stray angle brackets, so that
    // escaping only whole tags, or only the first one, would not be enough.
    const std::string typed = "<sprite=0> <b>Bob</b> <<color=#FF0000>x>";
    Survivor& survivor = MakeSurvivor("Tagged", {1, 0, 0, 1});
    survivor.SetName(typed);
    auto& player = survivor.GetGameObject().AddComponent<PlayerSurvivor>();
    board->Show();
    board->ShowGameResults(player, std::vector<Survivor*>{&survivor});

    // Runs holds the text after markup has been read. One plain run with the full string means
    // that no part of the name was taken as a tag.
    const std::vector<TextRun>& runs = Row(0).NameText()->Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, TextRun::Kind::Text);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_FALSE(runs[0].hasColor);
    EXPECT_EQ(runs[0].text, typed);
    EXPECT_EQ(Row(0).NameText()->GetText(), typed) << "the label holds the name itself";
}

TEST_F(LeaderBoardRowsTest, OpensClosesWithOnCloseAndBuildsFreshRowsEachShow) {
    int shown = 0;
    int closed = 0;
    board->OnShow.Add([&] { ++shown; });
    board->OnClose.Add([&] { ++closed; });

    board->Show();
    EXPECT_EQ(shown, 1);
    // The opening starts from scale 0 within the Show call itself, before any frame has run.
    EXPECT_EQ(popUp->GetTransform().LocalScale().x, 0);
    // The extra 0.05 s carries the clock past the last frame of the animation.
    runtime.RunFor(Duration + 0.05f);
    EXPECT_FLOAT_EQ(popUp->GetTransform().LocalScale().x, 1);
    board->AddItems(2);
    // A copy of the references, kept because the board drops its own list on the next Show. A Ref
    // turns false once its object is destroyed, which is what the later check relies on.
    std::vector<Engine::Ref<LeaderBoardItem>> old = board->Items();

    closeButton->Press();
    // At 0.125 s the closing is half done, so the object must still be active and OnClose not yet
    // raised.
    runtime.RunFor(Duration / 2);
    EXPECT_TRUE(board->GetGameObject().ActiveSelf()) << "still closing";
    EXPECT_EQ(closed, 0);
    runtime.RunFor(Duration);
    EXPECT_FALSE(board->GetGameObject().ActiveSelf());
    EXPECT_EQ(popUp->GetTransform().LocalScale().x, 0);
    EXPECT_EQ(closed, 1);

    board->Show();
    // The list is empty at once, although the old row objects live on until the step below
    // finishes.
    EXPECT_TRUE(board->Items().empty());
    runtime.Step();
    for (const auto& row : old) EXPECT_FALSE(row) << "destroyed at the end of the frame";
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(closed, 1);
}

TEST_F(LeaderBoardRowsTest, ShowingAgainWhileClosingKeepsItOpenWithoutOnClose) {
    int closed = 0;
    board->OnClose.Add([&] { ++closed; });
    board->Show();
    runtime.RunFor(Duration + 0.05f);
    board->Close();
    runtime.RunFor(Duration / 2);
    board->Show();
    // Twice the duration is enough for both the interrupted closing and the new opening to end, so
    // a leftover closing would have hidden the board and raised OnClose.
    runtime.RunFor(2 * Duration);
    EXPECT_TRUE(board->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(popUp->GetTransform().LocalScale().x, 1);
    EXPECT_EQ(closed, 0);
}

TEST_F(LeaderBoardRowsTest, ASecondCloseWhileClosingChangesNothing) {
    int closed = 0;
    board->OnClose.Add([&] { ++closed; });
    board->Show();
    runtime.RunFor(Duration + 0.05f);
    closeButton->Press();
    // The five extra presses come 1/32 s apart, the last at about 0.156 s, so all of them fall
    // within the 0.25 s closing.
    for (int press = 0; press < 5; ++press) {
        runtime.RunFor(Duration / 8);
        closeButton->Press();
    }
    runtime.RunFor(2 * Duration);
    EXPECT_FALSE(board->GetGameObject().ActiveSelf());
    // The whole vector is compared, so a wrong y or z is caught as well as a wrong x.
    const Engine::Vector3 scale = popUp->GetTransform().LocalScale();
    EXPECT_EQ(scale, Engine::Vector3(0)) << "the pop-up ends closed, not thrown off";
    EXPECT_EQ(closed, 1);
}

TEST_F(LeaderBoardRowsTest, ARowTemplateWithoutARowIsReportedAndTheRatingStillStored) {
    GameObject& object = MakeRect("Bad", canvas, {0, 0}, {10, 10}).GetGameObject();
    // The template makes a root without a LeaderBoardItem. This board also has no pop-up or close
    // button, and its own object is the container, so the child count at the end shows whether a
    // copy was left behind.
    auto& bad = object.AddComponent<LeaderBoard>(LeaderBoardDef{
        .itemTemplate = Template("Empty", [](GameObject&) {}),
        .itemsContainer = &object,
        .ratingConfig = &config,
    });
    Survivor& survivor = MakeSurvivor("You", {1, 0, 0, 1});
    auto& player = survivor.GetGameObject().AddComponent<PlayerSurvivor>();
    // Created before Show so that errors logged from there on are captured.
    LogCapture log;
    bad.Show();
    bad.ShowGameResults(player, std::vector<Survivor*>{&survivor});
    EXPECT_TRUE(bad.Items().empty());
    // There is one entrant and so one failed row, which must be reported once, with the template's
    // name in the message.
    EXPECT_EQ(log.Count(LogLevel::Error, "Empty"), 1);
    // The lone living player takes first place, so 100 becomes 130 even though no row could be
    // shown.
    EXPECT_EQ(GameDataStorage::RatingPoints(), StoredRating + 30);
    // The copy is destroyed at the end of the frame, so the children can be counted only after a
    // step.
    runtime.Step();
    EXPECT_EQ(object.GetTransform().ChildCount(), 0) << "the rowless copy is removed";
}

}  // namespace
