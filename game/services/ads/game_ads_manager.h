#pragma once
// The placement policy of the game's ads. Ads begin once the player has passed a number of
// levels; before that the finish page's rewards are free. From then on the finish page shows
// the banner and, once enough real time has passed since the last full-screen ad outcome,
// asks for an interstitial; the leaderboard shows the banner while it is open. Leaving the
// finish page (skip, bonus money, bonus time) hides the banner.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Brightkit {
class AdvController;
}
namespace Shadehold::LevelOrganization {
class LevelsManager;
}
namespace Shadehold::UserInterface {
class UISystem;
}

namespace Shadehold::Advertising {

struct GameAdsManagerDef {
    UserInterface::UISystem* uiSystem = nullptr;
    LevelOrganization::LevelsManager* levelsManager = nullptr;
    int startShowAdsFromLevel = 0;  // passed levels
    float interstitialTimeOut = 0;  // seconds of real time
    Brightkit::AdvController* advController = nullptr;
};

class GameAdsManager final : public Engine::Component {
public:
    explicit GameAdsManager(GameAdsManagerDef def = {});

    // The saved passed-level count is below the threshold.
    bool IsFreeFinishRewards() const;
    // Real time since the start of the run when the last full-screen ad outcome came.
    double LastWatchAdTime() const { return _lastWatchAdTime; }

    void OnFinishPageShow();
    void OnFinishPageHide();
    void OnLeaderBoardShow();
    void OnLeaderBoardHide();
    void OnInterstitialWatched();
    void OnRewardedWatched(bool isGetRewarded);

    // Listens to the ads controller, the leaderboard and the finish page.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Listen(bool listen);

    Engine::Ref<UserInterface::UISystem> _uiSystem;
    Engine::Ref<LevelOrganization::LevelsManager> _levelsManager;
    int _startShowAdsFromLevel;
    float _interstitialTimeOut;
    Engine::Ref<Brightkit::AdvController> _advController;
    double _lastWatchAdTime = 0;
};

}  // namespace Shadehold::Advertising
