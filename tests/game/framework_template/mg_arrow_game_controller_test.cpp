/*
 * Checks how a pointer position on a bar is turned into reward multipliers, sector toggles and
 * callbacks. The fixture wires a pointer, five sectors and three conditions to one
 * MGArrowGameController and records the reported values. Most tests pass a position straight to
 * CheckConditions, which needs no frames; one starts the minigame and lets the watch read the
 * pointer by itself. The kept multiplier and the toggles carry over from one check to the next, so
 * a test that runs several cases resets both.
 */
#include "game/framework_template/mg_arrow_game_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/framework_template/mg_sector_condition_data.h"
#include "game/framework_template/mg_sector_controller.h"
#include "game/framework_template/mg_sector_data.h"
#include "game/framework_template/movement_to_poin.h"

namespace {

using namespace MG::Arrow;

Engine::GameObject& MakeRect(const char* name, Engine::Transform* parent) {
    return Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
}

// Five sectors; x1.5 on -100..-50 (sector 0) and 50..100 (sector 1), x2 on -50..-10 (sector 2)
// and 10..50 (sector 3), x5 on -20..20 (sector 4), overlapping the x2 ranges.
class MGArrowGameControllerTest : public testing::Test {
protected:
    MGArrowGameControllerTest() {
        Engine::GameObject& root = MakeRect("Bar", nullptr);
        auto& group = root.AddComponent<Engine::UI::CanvasGroup>();
        Engine::GameObject& pointer = MakeRect("Pointer", &root.GetTransform());
        // Placed before the mover is added: StartMinigame later puts the pointer back to this x of
        // -80.
        Engine::UI::RectTransform::Of(pointer)->SetAnchoredPosition({-80, 0});
        mover = &pointer.AddComponent<Brightkit::MovementToPoin>();
        std::vector<MGSectorController*> sectors;
        // Iterates by reference because the sector controllers are given the addresses of the
        // fixture's own elements; a copy would be gone after its turn of the loop.
        for (const MGSectorData& sector : sectorData) {
            Engine::GameObject& object = MakeRect("Sector", &root.GetTransform());
            auto& image = object.AddComponent<Engine::UI::Image>();
            image.SetColor(sector.Color());
            toggles.push_back(&object.AddComponent<Engine::UI::Toggle>());
            sectors.push_back(&object.AddComponent<MGSectorController>(
                MGSectorControllerDef{.data = &sector, .image = &image, .toggle = toggles.back()}));
        }
        std::vector<const MGSectorConditionData*> conditionPointers;
        for (const MGSectorConditionData& condition : conditions)
            conditionPointers.push_back(&condition);
        game = &root.AddComponent<MGArrowGameController>(
            MGArrowGameControllerDef{.game = {.canvasGroup = &group},
                                     .arrowController = mover,
                                     .sectorControllerArray = sectors,
                                     .conditionRewardDataArray = conditionPointers});
        game->OnGameStateChanged.Add([this](float value) { reported.push_back(value); });
    }
    std::vector<bool> TogglesOn() const {
        std::vector<bool> on;
        for (const auto* toggle : toggles) on.push_back(toggle->IsOn());
        return on;
    }

    Engine::Runtime runtime;
    // Declared before `conditions`, whose entries take addresses into this vector while the
    // members are being initialised. Adding elements later could move the storage and leave those
    // pointers dangling.
    std::vector<MGSectorData> sectorData{
        MGSectorData({.rewardmMultiplier = 1.5f, .color = Engine::Color::Red()}),
        MGSectorData({.rewardmMultiplier = 1.5f}), MGSectorData({.rewardmMultiplier = 2}),
        MGSectorData({.rewardmMultiplier = 2}), MGSectorData({.rewardmMultiplier = 5})};
    // A position holds two ranges, each with its upper bound first: {-50, -100, 100, 50} means
    // -100..-50 and 50..100. The first range belongs to the left sector of a pair and the second
    // to the right one. The last condition repeats -20..20 because it has a single sector.
    std::vector<MGSectorConditionData> conditions{
        MGSectorConditionData(
            {.sectorData = &sectorData[0], .conditionPosition = {-50, -100, 100, 50}}),
        MGSectorConditionData(
            {.sectorData = &sectorData[2], .conditionPosition = {-10, -50, 50, 10}}),
        MGSectorConditionData(
            {.sectorData = &sectorData[4], .conditionPosition = {20, -20, 20, -20}})};
    std::vector<Engine::UI::Toggle*> toggles;
    Brightkit::MovementToPoin* mover = nullptr;
    MGArrowGameController* game = nullptr;
    std::vector<float> reported;
};

// Conditions are tested in list order and a match does not end the search. At -15 the x2 range
// -50..-10 and the x5 range -20..20 both hold, so 2 and then 5 are reported, sectors 2 and 4 are
// switched on and 5 is kept. At 300 nothing matches and the kept value stays at -1.
TEST_F(MGArrowGameControllerTest, EveryConditionMetInOneFrameReportsInTurnAndTheLastIsKept) {
    struct Case {
        float position;
        std::vector<float> reported;
        std::vector<bool> toggles;
        float kept;
    };
    for (const Case& c : std::vector<Case>{
             {-80, {1.5f}, {true, false, false, false, false}, 1.5f},
             {75, {1.5f}, {false, true, false, false, false}, 1.5f},
             {-15, {2, 5}, {false, false, true, false, true}, 5},
             {15, {2, 5}, {false, false, false, true, true}, 5},
             {0, {5}, {false, false, false, false, true}, 5},
             {-30, {2}, {false, false, true, false, false}, 2},
             {300, {}, {false, false, false, false, false}, -1},
         }) {
        SCOPED_TRACE(c.position);
        // A full stop sets the kept multiplier back to -1. The cases -80 and 75 both give 1.5, and
        // a multiplier that is still kept from before is not reported again.
        game->StopMinigame(true);
        // The controller switches toggles on but not off, so those of the previous case have to be
        // cleared by hand.
        for (auto* toggle : toggles) toggle->SetIsOn(false);
        reported.clear();
        game->CheckConditions(c.position);
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(TogglesOn(), c.toggles);
        EXPECT_EQ(game->PrevMultiplier(), c.kept);
    }
}

TEST_F(MGArrowGameControllerTest, TogglesAreOnlyEverSwitchedOn) {
    game->CheckConditions(-80);
    // 30 lies in 10..50 but outside -20..20, so sector 3 is added alone, while sector 0 stays on
    // from the first call.
    game->CheckConditions(30);
    EXPECT_EQ(TogglesOn(), (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(MGArrowGameControllerTest, TheWatchReadsThePointersAnchoredXEachFrameFromItsStart) {
    runtime.Step();
    auto& pointer = *Engine::UI::RectTransform::Of(*mover);
    // 30 would give x2. As the only report expected is 1.5, the test also shows that the watch
    // does not see this position once StartMinigame has moved the pointer back.
    pointer.SetAnchoredPosition({30, 0});
    game->StartMinigame();
    EXPECT_EQ(pointer.AnchoredPosition().x, -80) << "back to where it was made";
    // Three frames at the same place give one report, since an unchanged multiplier is passed
    // over.
    runtime.RunFrames(3);
    EXPECT_EQ(reported, std::vector<float>{1.5f});
    EXPECT_TRUE(game->IsWatching());
}

TEST_F(MGArrowGameControllerTest, SectorsTakeTheirImageColourAndShowTheirMultiplier) {
    Engine::GameObject& object = MakeRect("Sector", nullptr);
    auto& image = object.AddComponent<Engine::UI::Image>();
    image.SetColor(Engine::Color::Red());
    auto& label = MakeRect("Label", &object.GetTransform()).AddComponent<Engine::UI::Text>();
    auto& toggle = object.AddComponent<Engine::UI::Toggle>();
    auto& sector = object.AddComponent<MGSectorController>(MGSectorControllerDef{
        .data = &sectorData[0], .text = &label, .image = &image, .toggle = &toggle});
    EXPECT_EQ(label.GetText(), "x1.5");
    EXPECT_EQ(sector.ColorBlock().normal, Engine::Color::Red());
    sector.SetSelect(true);
    EXPECT_TRUE(toggle.IsOn());
}

// Uses no fixture because the controller must have no sectors at all. Position 0 gives x5 in the
// fixture's setup, so the missing report is due to the sector check and not to a position without
// a match.
TEST(MGArrowGameControllerShortTest, TooFewSectorsIsAnErrorAndNothingIsReported) {
    Engine::Runtime runtime;
    Engine::LogCapture log;
    auto& game = MakeRect("Bar", nullptr).AddComponent<MGArrowGameController>();
    int reports = 0;
    game.OnGameStateChanged.Add([&reports](float) { ++reports; });
    game.CheckConditions(0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "needs 5 sectors"), 1);
    EXPECT_EQ(reports, 0);
}

}  // namespace
