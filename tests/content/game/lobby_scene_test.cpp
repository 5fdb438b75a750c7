// The lobby scene as a run starts it: every long-lived object kept across loads, the single
// instances registered, the pages as authored, and a second load of the lobby leaves the
// first objects the only ones.

#include "content/game/lobby_scene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/game/ad_pages_builder.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/wallet.h"
#include "game/interface/currency_frame.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/leave_confirm.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/overlay_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/core/do_not_destroy_on_load.h"
#include "game/level_flow/core/levels_loader.h"
#include "game/level_flow/levels_manager.h"
#include "game/power_ups/power_ups_manager.h"
#include "game/services/ads/adv_controller.h"
#include "game/services/ads/game_ads_manager.h"
#include "game/services/analytics_module.h"
#include "game/services/social_sdk_starter.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;
using Engine::GameObject;

namespace {

// These names are matched exactly against the kept scene's roots, and the size of the set is also
// the expected root count after a second load, so a new long-lived root must be added here or both
// tests fail.
const std::set<std::string> LongLivedRoots{"UISystem", "LevelsManager", "Wallet", "PowerUpsManager",
                                           "Services", "Ads",           "AdPages"};

// Gathering into a set drops the order of the roots but also hides a repeated name: two roots
// called "Wallet" would look like one. The root count in the second-load test covers that case.
std::set<std::string> RootNames(const Engine::Scene& scene) {
    std::set<std::string> names;
    for (GameObject* root : scene.GetRootGameObjects()) names.insert(root->Name());
    return names;
}

// Every lobby component, counted also where its object is inactive.
template <class T>
size_t Count() {
    return Engine::FindObjectsOfType<T>(true).size();
}

class LobbySceneTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test begins with its own run and not with
    // what the one before left behind.
    GameTest::Run _run{3};
};

TEST_F(LobbySceneTest, EveryLongLivedObjectIsKeptAndRegistered) {
    Engine::SceneManager& scenes = _run.runtime.Scenes();
    // Equality works both ways: a missing root fails, and so does an unexpected one.
    EXPECT_EQ(RootNames(scenes.KeptScene()), LongLivedRoots);
    EXPECT_EQ(scenes.ActiveScene().RootCount(), 0)
        << "nothing of the lobby is left to a later load";
    for (GameObject* root : scenes.KeptScene().GetRootGameObjects()) {
        EXPECT_NE(root->GetComponent<Core::DoNotDestroyOnLoad>(), nullptr) << root->Name();
    }

    auto* manager = LevelOrganization::LevelsManager::Instance();
    // ASSERT and not EXPECT, because the next lines dereference the pointer and must not run when
    // it is null.
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "LevelsManager");
    EXPECT_NE(manager->GetGameObject().GetComponent<Core::LevelsLoader>(), nullptr);
    auto* ui = UserInterface::UISystem::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetGameObject().Name(), "UISystem");
    ASSERT_NE(Base::Wallet::Instance(), nullptr);
    EXPECT_EQ(Base::Wallet::Instance()->GetGameObject().Name(), "Wallet");
    ASSERT_NE(PowerUps::PowerUpsManager::Instance(), nullptr);
    // The expected count is read from the run's own asset, so changing the authored number needs
    // no change here.
    EXPECT_EQ(PowerUps::PowerUpsManager::Instance()->SetCount(),
              _run.game.asset->Assets().powerUps->setCount);
    EXPECT_FALSE(PowerUps::PowerUpsManager::Instance()->SurvivorPowerUps().empty());

    EXPECT_TRUE(ui->LobbyPage()->GetGameObject().ActiveInHierarchy())
        << "the lobby page is authored active";
    // ActiveSelf asks for the page's own switch, so an inactive parent would not be enough to
    // satisfy this.
    EXPECT_FALSE(ui->GameplayPage()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->FinishPage()->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->LobbyPage()->Chapters().size(), 3u)
        << "the launcher handed the catalogue to the page";

    ASSERT_NE(ui->OverlayPage(), nullptr);
    EXPECT_TRUE(ui->OverlayPage()->GetGameObject().ActiveInHierarchy());
    // The text below must read exactly "25", which holds only while the run starts with an empty
    // wallet: 0 + 25. The step gives the frame a chance to pick up the new amount.
    Base::Wallet::Instance()->AddCoins(25);
    _run.runtime.Step();
    EXPECT_EQ(ui->OverlayPage()->CoinsFrame()->CountText()->GetText(), "25");
    EXPECT_EQ(ui->OverlayPage()->KeysFrame()->CountText()->GetText(),
              std::to_string(GameData::GameDataStorage::Keys()));

    // The launcher switches the listener's object off in a level, never its own.
    Engine::AudioListener* listener = Engine::AudioListener::Active();
    ASSERT_NE(listener, nullptr);
    EXPECT_NE(&listener->GetGameObject(), &manager->GetGameObject());
    // As a child of the manager the listener stays across loads with it, while being a separate
    // object lets it go silent without the manager stopping.
    EXPECT_EQ(listener->GetTransform().Parent(), &manager->GetTransform());
}

TEST_F(LobbySceneTest, ASecondLoadOfTheLobbyLeavesTheFirstObjectsTheOnlyOnes) {
    // The pointers are taken before the load, so the comparisons afterwards are about identity and
    // not merely about some instance being registered.
    auto* manager = LevelOrganization::LevelsManager::Instance();
    auto* ui = UserInterface::UISystem::Instance();
    auto* wallet = Base::Wallet::Instance();
    auto* powerUps = PowerUps::PowerUpsManager::Instance();
    auto* lobbyPage = ui->LobbyPage();

    ASSERT_TRUE(_run.runtime.Scenes().LoadScene(Content::LobbySceneName));
    // Both steps have to pass before anything is counted, since a refused copy exists until its
    // object is removed.
    _run.runtime.Step();  // the copies are built and refuse
    _run.runtime.Step();  // their objects go at the end of the frame

    // A copy that took over the registration would fail here; a copy that merely stayed beside the
    // first would pass these four lines and fail the counts that follow.
    EXPECT_EQ(LevelOrganization::LevelsManager::Instance(), manager);
    EXPECT_EQ(UserInterface::UISystem::Instance(), ui);
    EXPECT_EQ(Base::Wallet::Instance(), wallet);
    EXPECT_EQ(PowerUps::PowerUpsManager::Instance(), powerUps);
    EXPECT_EQ(Count<LevelOrganization::LevelsManager>(), 1u);
    EXPECT_EQ(Count<Core::LevelsLoader>(), 1u);
    EXPECT_EQ(Count<UserInterface::UISystem>(), 1u);
    EXPECT_EQ(Count<UserInterface::Lobby::LobbyPage>(), 1u);
    EXPECT_EQ(Count<UserInterface::Gameplay::GameplayPage>(), 1u);
    EXPECT_EQ(Count<UserInterface::Gameplay::LeaveConfirm>(), 1u);
    EXPECT_EQ(Count<UserInterface::Finish::FinishPage>(), 1u);
    EXPECT_EQ(Count<UserInterface::OverlayPage>(), 1u);
    EXPECT_EQ(Count<Base::Wallet>(), 1u);
    EXPECT_EQ(Count<PowerUps::PowerUpsManager>(), 1u);
    EXPECT_EQ(Count<Engine::AudioListener>(), 1u);
    EXPECT_EQ(Count<Analytics::AnalyticsModule>(), 1u);
    EXPECT_EQ(Count<Analytics::SocialSdkStarter>(), 1u);
    EXPECT_EQ(Count<Brightkit::AdvController>(), 1u);
    EXPECT_EQ(Count<Advertising::GameAdsManager>(), 1u);
    EXPECT_EQ(Count<Content::AdPages>(), 1u);
    // Counting roots, not names, also catches a second root that shares its name with a kept one.
    EXPECT_EQ(_run.runtime.Scenes().KeptScene().RootCount(), int(LongLivedRoots.size()));
    // The page is the one found before the load, so this shows that the first lobby page is still
    // the visible one.
    EXPECT_TRUE(lobbyPage->GetGameObject().ActiveInHierarchy());
}

}  // namespace
