#pragma once
// The pages as a run builds and fills them: the gameplay page with both power-up sets, its
// leaderboard rows in every look, the power-up offer, the finish page and the lobby's counters.
// What the interface renderer is asked to draw.

#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/leader_board_item.h"
#include "game/interface/ui_system.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_ups_manager.h"
#include "tests/content/game/game_test_util.h"

namespace PageSprites {

using namespace Shadehold;

// Fills the gameplay page's lists so every template has made its widgets.
inline void FillGameplayPage(GameTest::Run& run) {
    UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
    ui.ShowGameplayPage();
    UserInterface::Gameplay::GameplayPage& page = *ui.GameplayPage();
    page.PowerUpPanel()->SetPowerUps(PowerUps::PowerUpsManager::Instance()->SurvivorPowerUps());
    run.runtime.Step();
}

// Every sprite name the built pages hold or set (inline icons as "<sheet>/N"), after each
// look of the leaderboard rows and the power-up offer has been shown.
inline std::set<std::string> Collect(GameTest::Run& run) {
    std::set<std::string> names;
    auto gather = [&names] {
        for (Engine::UI::Image* image : Engine::FindObjectsOfType<Engine::UI::Image>(true)) {
            if (!image->SpriteName().empty()) names.insert(image->SpriteName());
        }
        for (Engine::UI::Text* text : Engine::FindObjectsOfType<Engine::UI::Text>(true)) {
            for (const Engine::UI::TextRun& r : Engine::UI::ParseRichText(text->GetText())) {
                if (r.kind == Engine::UI::TextRun::Kind::Sprite)
                    names.insert(text->GlyphSpriteName(r.spriteIndex));
            }
        }
    };
    UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
    gather();
    FillGameplayPage(run);
    UserInterface::Gameplay::GameplayPage& page = *ui.GameplayPage();
    gather();
    for (PowerUps::PowerUp* p : PowerUps::PowerUpsManager::Instance()->HunterPowerUps())
        names.insert(p->Icon());
    for (PowerUps::PowerUp* p : PowerUps::PowerUpsManager::Instance()->SurvivorPowerUps())
        names.insert(p->Icon());
    UserInterface::LeaderBoard& board = *page.LeaderBoard();
    board.Show();
    board.AddItems(3);
    run.runtime.Step();
    const auto& rows = board.Items();
    if (rows.size() >= 3) {
        rows[0]->SetRoleHunter(2, true);
        rows[0]->SetCrown(true);
        rows[1]->SetRoleSurvivor();
        rows[1]->SetStatusDied(std::chrono::duration<float>(12), false);
        rows[2]->SetRoleSurvivor();
        rows[2]->SetStatusSurvived(true);
    }
    gather();
    board.Close();
    page.PowerUpsScreen()->Show();
    page.PowerUpsScreen()->CreatePowerUpFrames(PowerUps::PowerUpsManager::Instance()->SetCount());
    gather();
    ui.ShowFinishPage();
    ui.FinishPage()->ResultsPanel()->SetRewardText(10);  // an amount of coins, inline icon
    run.runtime.Step();
    gather();
    for (const auto* chapter : run.game.asset->Assets().Chapters()) {
        names.insert(chapter->LevelIcon());
        names.insert(chapter->LevelIconLocked());
    }
    return names;
}

}  // namespace PageSprites
