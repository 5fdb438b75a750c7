#pragma once
// The three rewarded offers: one more of a power-up from the offer before a level, bonus time
// that continues a level whose time ran out, and the finish page's multiplied coins. Each asks
// the ads controller for a rewarded ad and grants its reward on that request's outcome; below
// the placement policy's threshold bonus time and bonus money are free.
//
// Every request listens to the controller's OnGetReward just before ShowRewarded and stops on
// the first outcome, so it serves exactly one (also the "false" that a missing ad gives at once).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Brightkit {
class AdvController;
}
namespace Shadehold::LevelOrganization {
class LevelsManager;
}
namespace Shadehold::PowerUps {
class PowerUp;
}
namespace Shadehold::UserInterface {
class UISystem;
}
namespace Shadehold::Advertising {
class GameAdsManager;
}

namespace Shadehold {

struct GameRewardsManagerDef {
    UserInterface::UISystem* uiSystem = nullptr;
    LevelOrganization::LevelsManager* levelsManager = nullptr;
    Advertising::GameAdsManager* gameAdsManager = nullptr;
    Brightkit::AdvController* advController = nullptr;
};

class GameRewardsManager final : public Engine::Component {
public:
    explicit GameRewardsManager(GameRewardsManagerDef def = {});

    void OnPowerUpAdClick(PowerUps::PowerUp& powerUp);
    void OnBonusTimeClick();
    void OnBonusMoneyClick();

    // One more of the watched power-up, and the level's power-up panel refreshed.
    void BoosterRewardCallback(bool isRewardGet);
    // The level continues with bonus time; without the reward it is abandoned for the lobby.
    void BonusTimeRewardCallback(bool isRewardGet);
    // The bonus money is granted whatever the outcome.
    void BonusMoneyRewardCallback(bool isRewardGet);
    // The multiplied coins, and after a loss the level's pass and key for the mode played;
    // then the counters refresh and the level closes for the lobby.
    void GiveBonusMoneyReward(bool isRewardGet);

    // Listens to the finish page's bonus buttons and the power-up offer.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Listen(bool listen);
    // Waits for the next rewarded outcome with `callback`, then asks for the ad.
    void RequestReward(void (GameRewardsManager::*callback)(bool));
    bool IsFree() const;
    void CloseLevelForLobby();

    Engine::Ref<UserInterface::UISystem> _uiSystem;
    Engine::Ref<LevelOrganization::LevelsManager> _levelsManager;
    Engine::Ref<Advertising::GameAdsManager> _gameAdsManager;
    Engine::Ref<Brightkit::AdvController> _advController;
    PowerUps::PowerUp* _powerUpReward = nullptr;  // an asset of the run
};

}  // namespace Shadehold
