/*
 * Turns page changes and shared events into the demo's behaviour and reports what happens as text.
 * The level and start callbacks live from creation to destruction, while the claim click and
 * multiplier callbacks follow enabling and disabling. OnUpdate compares the active page with the
 * one seen last; reaching the end-of-level page only raises a flag, and the next update starts the
 * minigame. The chosen minigame is kept in _running, which both Claim and the page change read.
 */
#include "content/template_demo/template_demo_director.h"

#include <fmt/format.h>

#include "content/template_demo/template_demo_assets.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/framework_template/end_game_page_ui.h"
#include "game/framework_template/loader_page_ui.h"
#include "game/framework_template/main_page_ui.h"
#include "game/framework_template/multiplier_minigame.h"
#include "game/framework_template/page_ui_controller.h"
#include "game/framework_template/settings_page_ui.h"
#include "game/framework_template/ui_fake_main_screen.h"

namespace Shadehold::Content::TemplateDemo {
namespace {

// The checks run in order and the first matching type wins; null is caught first, as no cast would
// tell it from an unknown page.
std::string PageName(const Brightkit::PageUI* page) {
    if (!page) return "none";
    if (dynamic_cast<const Brightkit::LoaderPageUI*>(page)) return "loader";
    if (dynamic_cast<const Brightkit::MainPageUI*>(page)) return "main";
    if (dynamic_cast<const Brightkit::SettingsPageUI*>(page)) return "settings";
    if (dynamic_cast<const Brightkit::EndGamePageUI*>(page)) return "end of level";
    return "other";
}

}  // namespace

TemplateDemoDirector::TemplateDemoDirector(TemplateDemoDirectorDef def)
    : _assets(def.assets),
      _pages(def.pages),
      _overlay(def.overlay),
      _wheel(def.wheel),
      _bar(def.bar),
      _claimButton(def.claimButton) {}

// Listening from creation on, after the overlay (made earlier), which hides itself first.
void TemplateDemoDirector::OnCreate() {
    Engine::Ref<TemplateDemoDirector> self(this);
    _levelChangedToken = _assets->levelChanged.OnLevelChanged.Add(
        [self](int levelNumber, const Brightkit::LevelData*) {
            if (!self) return;
            // The number passed in counts from 0, so 0 is noted as "level 1 loaded".
            self->Note(fmt::format("level {} loaded", levelNumber + 1));
            if (auto* overlay = self->_overlay.Get()) overlay->SetActiveMain(true);
            self->_overlayShown = true;
        });
    // The flag lets one active start through per level load; further ones are not noted until
    // another level loads.
    _startToken = _assets->startGame.OnGameStarted.Add([self](bool active) {
        if (self && active && self->_overlayShown) {
            self->_overlayShown = false;
            self->Note("tapped: the game starts");
        }
    });
    // The button stays hidden until StartMinigame shows it.
    if (auto* button = _claimButton.Get()) button->GetGameObject().SetActive(false);
}

void TemplateDemoDirector::OnDestroy() {
    // Pairs with OnCreate; disabling the component leaves these two callbacks in place.
    _assets->levelChanged.OnLevelChanged.Remove(_levelChangedToken);
    _assets->startGame.OnGameStarted.Remove(_startToken);
}

void TemplateDemoDirector::OnStart() {
    if (auto* pages = _pages.Get()) pages->SwitchPageOn<Brightkit::LoaderPageUI>();
}

void TemplateDemoDirector::OnEnable() {
    if (auto* button = _claimButton.Get()) button->OnClick.Add(this, &TemplateDemoDirector::Claim);
    for (auto* game : {_wheel.Get(), _bar.Get()})
        if (game) game->OnGameStateChanged.Add(this, &TemplateDemoDirector::OnMultiplier);
}

void TemplateDemoDirector::OnDisable() {
    if (auto* button = _claimButton.Get())
        button->OnClick.Remove(this, &TemplateDemoDirector::Claim);
    for (auto* game : {_wheel.Get(), _bar.Get()})
        if (game) game->OnGameStateChanged.Remove(this, &TemplateDemoDirector::OnMultiplier);
}

void TemplateDemoDirector::OnUpdate() {
    const auto* pages = _pages.Get();
    const Brightkit::PageUI* page = pages ? pages->CurrentActivePage() : nullptr;
    // Runs before the page check, so a flag raised in this update waits for the next one, and a
    // minigame started just as the page goes away is stopped again by OnPageChanged.
    if (_startPending) StartMinigame();
    if (page != _lastPage) OnPageChanged(page);
    _lastPage = page;
}

void TemplateDemoDirector::OnPageChanged(const Brightkit::PageUI* page) {
    Note("page: " + PageName(page));
    const bool endOfLevel = dynamic_cast<const Brightkit::EndGamePageUI*>(page) != nullptr;
    if (!endOfLevel) {
        // Leaving the page stops the minigame with true, where Claim passes false; clearing the
        // flag cancels a start still waiting.
        if (auto* running = _running.Get()) running->StopMinigame(true);
        _running.Reset();
        _startPending = false;
        return;
    }
    // A frame later: the page's pointers first run their own start, which stops them.
    _startPending = true;
}

void TemplateDemoDirector::StartMinigame() {
    _startPending = false;
    // The level index is saved when the level loads: 0 for the first level.
    const bool wheel = _assets->levelManagerData.LevelIndex() % 2 == 0;
    // Index 0 gives the wheel, 1 the bar, 2 the wheel again.
    _running = wheel ? _wheel : _bar;
    if (auto* running = _running.Get()) {
        Note(wheel ? "the wheel spins" : "the arrow slides");
        running->StartMinigame();
    }
    if (auto* button = _claimButton.Get()) button->GetGameObject().SetActive(true);
}

void TemplateDemoDirector::OnMultiplier(float multiplier) {
    Note(fmt::format("multiplier x{}", multiplier));
}

void TemplateDemoDirector::Claim() {
    auto* running = _running.Get();
    if (!running) return;
    // The stop comes first, so the multiplier is read from a minigame already told to halt.
    // _running stays set until the page changes.
    running->StopMinigame(false);
    _claimed = running->PrevMultiplier();
    Note(fmt::format("claimed x{}", _claimed));
    if (auto* button = _claimButton.Get()) button->GetGameObject().SetActive(false);
}

void TemplateDemoDirector::Note(const std::string& text) {
    OnNote.Invoke(text);
}

}  // namespace Shadehold::Content::TemplateDemo
