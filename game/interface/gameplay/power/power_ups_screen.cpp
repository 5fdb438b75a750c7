/*
 * Offers power-ups as cards and closes on a pick, on the skip button or by itself when no rewarded
 * ad is ready. CreatePowerUpFrames makes the cards and listens to them, and Show opens the screen.
 * The ways to close shown here all go through Hide, which raises OnHide; a pick raises
 * OnPowerUpChoose first. Disabling the screen destroys its cards.
 */
#include "game/interface/gameplay/power/power_ups_screen.h"

#include "engine/core/game_object.h"
#include "engine/sequence/delayed_call.h"
#include "engine/ui/button.h"
#include "game/interface/gameplay/power/power_up_card.h"

namespace Shadehold::UserInterface::Gameplay::Power {

PowerUpsScreen::PowerUpsScreen(PowerUpsScreenDef def)
    : _powerUpCardTemplate(std::move(def.powerUpCardTemplate)),
      _container(def.container ? &def.container->GetGameObject() : nullptr),
      _skipBtn(def.skipBtn),
      _showSkipBtnDelay(def.showSkipBtnDelay),
      _advController(def.advController) {}

void PowerUpsScreen::OnCreate() {
    if (Engine::UI::Button* skip = _skipBtn.Get()) skip->OnClick.Add(this, &PowerUpsScreen::Hide);
}

void PowerUpsScreen::Show() {
    ShowSkipButton(false);
    GetGameObject().SetActive(true);
    // Not cancelled by an early close: it then shows the button inside the hidden screen.
    Engine::InvokeRealtime(
        *this, [this] { ShowSkipButton(true); }, _showSkipBtnDelay);
    // A controller given to the constructor wins over the registered one, which is looked up again
    // on each Show.
    const Brightkit::IRewardedAdReadiness* ads =
        _advController ? _advController : Brightkit::RegisteredRewardedAdReadiness();
    if (!ads || !ads->IsRewardedAdReady()) {
        // The close comes a frame later and through Hide, so a listener of OnHide hears of it as
        // of any other.
        _autoHide = Engine::StartSequence(*this, HideAfterFrames(1));
    }
}

Engine::Sequence PowerUpsScreen::HideAfterFrames(int frames) {
    co_await Engine::WaitFrames(frames);
    Hide();
}

std::vector<PowerUpCard*> PowerUpsScreen::CreatePowerUpFrames(int count) {
    // Cards of an offer that was never closed would stay on screen and keep their listener.
    DestroyFrames();
    _frames.clear();
    std::vector<PowerUpCard*> cards;
    Engine::GameObject* container = _container.Get();
    // The cards come back without a power-up, and their clicks do nothing until the caller runs
    // Initialize on each. A count of 0 gives an empty list.
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& object =
            _powerUpCardTemplate.Instantiate(container ? &container->GetTransform() : nullptr);
        PowerUpCard* card = object.GetComponent<PowerUpCard>();
        SHADEHOLD_ASSERT(card, "the power-up card template's root has no PowerUpCard");
        card->OnClick.Add(this, &PowerUpsScreen::OnPowerUpChooseHandler);
        cards.push_back(card);
        _frames.emplace_back(card);
    }
    return cards;
}

void PowerUpsScreen::Hide() {
    // Deactivated before OnHide is raised, so its listeners find the screen already closed.
    GetGameObject().SetActive(false);
    OnHide();
}

void PowerUpsScreen::OnPowerUpChooseHandler(PowerUps::PowerUp& powerUp) {
    // Raised before Hide, so the choice is known by the time OnHide comes.
    OnPowerUpChoose(powerUp);
    Hide();
}

void PowerUpsScreen::OnDisable() {
    // Drops a close that is still pending, which would otherwise raise OnHide a second time.
    _autoHide.Stop();
    DestroyFrames();
}

void PowerUpsScreen::DestroyFrames() {
    for (const Engine::Ref<PowerUpCard>& card : _frames) {
        // The entries stay in _frames afterwards; CreatePowerUpFrames clears them before it adds
        // new ones.
        if (PowerUpCard* live = card.Get()) Engine::Destroy(live->GetGameObject());
    }
}

void PowerUpsScreen::ShowSkipButton(bool shown) const {
    if (Engine::UI::Button* skip = _skipBtn.Get()) skip->GetGameObject().SetActive(shown);
}

}  // namespace Shadehold::UserInterface::Gameplay::Power
