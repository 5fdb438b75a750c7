#pragma once
// The ads of the run, built in code: the ads controller with its banner controller, the
// placement policy and the rewarded offers on the kept root "Ads", and on the kept root
// "AdPages" the placeholder pages of the simulated ad network, a canvas drawn over every other one:
// - the full-screen ad page, shown while the network displays an interstitial or rewarded ad:
//   it covers the game and takes every press; an interstitial's close button comes after its
//   delay, a rewarded ad counts down to its reward notice and may be closed at any time
//   (before the notice, without the reward); a rewarded ad's page says what it is watched for
//   (the power-up picked on the offer, the finish page's extra time or bonus coins);
// - the banner strip at the bottom centre, shown while the network has a banner on screen, in
//   the banner's background colour.
// The pages follow the runtime's ad network each frame; its settings come from the asset with
// the command line's override (AdsService::OverrideSimulation) applied.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Brightkit::Ads {
struct AdsSettingsAsset;
}
namespace Shadehold::LevelOrganization {
class LevelsManager;
}
namespace Shadehold::UserInterface {
class UISystem;
}
namespace Shadehold::PowerUps {
class PowerUp;
}

namespace Shadehold::Content {

// Drawn over every other canvas of the game.
inline constexpr int AdPagesSortingOrder = 1000;
inline constexpr float BannerWidth = 728;
inline constexpr float BannerHeight = 90;

struct AdPagesDef {
    Engine::GameObject* fullScreenPage = nullptr;
    Engine::UI::Text* title = nullptr;
    Engine::UI::Text* notice = nullptr;  // the countdown, then the reward notice
    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Image* banner = nullptr;
    Engine::UI::Text* purpose = nullptr;  // what a rewarded ad is watched for
    // Whose offers lead to rewarded ads (the power-up offer, the finish page); may be null.
    UserInterface::UISystem* ui = nullptr;
};

class AdPages final : public Engine::Component {
public:
    explicit AdPages(AdPagesDef def);

    Engine::GameObject* FullScreenPage() const { return _fullScreenPage.Get(); }
    Engine::UI::Text* Title() const { return _title.Get(); }
    Engine::UI::Text* Notice() const { return _notice.Get(); }
    Engine::UI::Button* CloseButton() const { return _closeButton.Get(); }
    Engine::UI::Image* Banner() const { return _banner.Get(); }
    Engine::UI::Text* Purpose() const { return _purpose.Get(); }

    void OnCreate() override;
    // Follows the network: the page and the strip shown or hidden, the notice counted.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Follow();
    void OnCloseClick();
    void OnPowerUpChosen(PowerUps::PowerUp& powerUp);
    void OnBonusTimeChosen() { _reward = "For extra time to finish the level"; }
    void OnBonusMoneyChosen() { _reward = "For the bonus coins"; }

    Engine::Ref<Engine::GameObject> _fullScreenPage;
    Engine::Ref<Engine::UI::Text> _title;
    Engine::Ref<Engine::UI::Text> _notice;
    Engine::Ref<Engine::UI::Button> _closeButton;
    Engine::Ref<Engine::UI::Image> _banner;
    Engine::Ref<Engine::UI::Text> _purpose;
    Engine::Ref<UserInterface::UISystem> _ui;
    std::string _reward;  // the offer last taken, shown on the rewarded ad it leads to
};

// The ad pages' canvas root in the scene being built.
AdPages& BuildAdPages(UserInterface::UISystem* ui = nullptr);

// Everything above, in the scene being built; the settings outlive the objects.
void BuildAds(const Brightkit::Ads::AdsSettingsAsset& ads, UserInterface::UISystem& ui,
              LevelOrganization::LevelsManager& levels);

}  // namespace Shadehold::Content
