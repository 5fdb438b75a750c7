#pragma once
// The offer over the gameplay page after a level has loaded and before it starts: one card per
// offered power-up. Tapping a card raises OnPowerUpChoose with its power-up (the rewarded
// offer then plays an advertisement for one more of it) and closes the screen; a skip button,
// shown after a real-time delay, closes it without a choice; with no rewarded advertisement
// ready the screen closes itself one frame after Show. Every close raises OnHide.
//
// The caller runs Show, then CreatePowerUpFrames and Initialize on each card, and only then
// adds its OnHide listener, all in one frame: the automatic close comes a frame later, when
// the listener is in place.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/sequence/sequence.h"
#include "game/services/rewarded_ad_readiness.h"

namespace Engine::UI {
class Button;
}
namespace Shadehold::PowerUps {
class PowerUp;
}

namespace Shadehold::UserInterface::Gameplay::Power {

class PowerUpCard;

struct PowerUpsScreenDef {
    Engine::Template powerUpCardTemplate{};  // its root carries a PowerUpCard
    Engine::Transform* container = nullptr;  // receives the cards
    Engine::UI::Button* skipBtn = nullptr;
    float showSkipBtnDelay = 0;  // seconds of real time
    // Outlives the screen; null: the registered ads controller, asked at each Show (with none
    // registered, no advertisement is ready).
    const Brightkit::IRewardedAdReadiness* advController = nullptr;
};

class PowerUpsScreen final : public Engine::Component {
public:
    explicit PowerUpsScreen(PowerUpsScreenDef def = {});

    Engine::Event<> OnHide;
    Engine::Event<PowerUps::PowerUp&> OnPowerUpChoose;

    // Hides the skip button and activates the screen; the skip button shows after its delay
    // (also inside an already closed screen), and with no rewarded advertisement ready the
    // screen closes itself on the next frame.
    void Show();
    // `count` (negative: 0) fresh cards from the template in the container, each listened to;
    // they replace the current cards, any still alive being destroyed (the caller initialises
    // card i with offered power-up i).
    std::vector<PowerUpCard*> CreatePowerUpFrames(int count);
    // Deactivates the screen and raises OnHide.
    void Hide();
    // Raises OnPowerUpChoose(powerUp), then Hide.
    void OnPowerUpChooseHandler(PowerUps::PowerUp& powerUp);

    // The cards of the current offer; entries read empty once destroyed.
    const std::vector<Engine::Ref<PowerUpCard>>& Frames() const { return _frames; }
    Engine::UI::Button* SkipButton() const { return _skipBtn.Get(); }

    // The skip button closes the screen.
    void OnCreate() override;
    // Destroys the cards' objects; a pending automatic close is dropped, so a screen closed
    // by a card is not closed twice.
    void OnDisable() override;

private:
    Engine::Sequence HideAfterFrames(int frames);
    void ShowSkipButton(bool shown) const;
    void DestroyFrames();

    Engine::Template _powerUpCardTemplate;
    Engine::Ref<Engine::GameObject> _container;
    Engine::Ref<Engine::UI::Button> _skipBtn;
    float _showSkipBtnDelay;
    const Brightkit::IRewardedAdReadiness* _advController;
    std::vector<Engine::Ref<PowerUpCard>> _frames;
    Engine::SequenceHandle _autoHide;
};

}  // namespace Shadehold::UserInterface::Gameplay::Power
