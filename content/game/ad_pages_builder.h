#pragma once
// The ads of the run, built in code: the ads controller with its banner controller, the
// placement policy and the rewarded offers on the kept root "Ads", and on the kept root
// "AdPages" the placeholder pages of the simulated ad network, a canvas drawn over every other one:
// - the full-screen ad page, shown while the network displays an interstitial or rewarded ad:
//   it covers the game and takes every press; an interstitial's close button comes after its
//   delay, a rewarded ad counts down to its reward notice and may be closed at any time
//   (before the notice, without the reward);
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
};

class AdPages final : public Engine::Component {
public:
    explicit AdPages(AdPagesDef def);

    Engine::GameObject* FullScreenPage() const { return _fullScreenPage.Get(); }
    Engine::UI::Text* Title() const { return _title.Get(); }
    Engine::UI::Text* Notice() const { return _notice.Get(); }
    Engine::UI::Button* CloseButton() const { return _closeButton.Get(); }
    Engine::UI::Image* Banner() const { return _banner.Get(); }

    void OnCreate() override;
    // Follows the network: the page and the strip shown or hidden, the notice counted.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Follow();
    void OnCloseClick();

    Engine::Ref<Engine::GameObject> _fullScreenPage;
    Engine::Ref<Engine::UI::Text> _title;
    Engine::Ref<Engine::UI::Text> _notice;
    Engine::Ref<Engine::UI::Button> _closeButton;
    Engine::Ref<Engine::UI::Image> _banner;
};

// The ad pages' canvas root in the scene being built.
AdPages& BuildAdPages();

// Everything above, in the scene being built; the settings outlive the objects.
void BuildAds(const Brightkit::Ads::AdsSettingsAsset& ads, UserInterface::UISystem& ui,
              LevelOrganization::LevelsManager& levels);

}  // namespace Shadehold::Content
