#pragma once
// The demo's own glue around the framework pieces: it opens the loader first, puts the
// tap-to-start overlay back whenever a level loads, runs a reward minigame on the end-of-level
// page (the wheel on odd levels, the arrow bar on even ones) until the claim button takes the
// multiplier, and tells what happens through OnNote.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/services/callback_list.h"

namespace Engine::UI {
class Button;
}
namespace Brightkit {
class MultiplierMinigame;
class PageController;
class PageUI;
class UIFakeMainScreen;
}  // namespace Brightkit

namespace Shadehold::Content::TemplateDemo {

struct TemplateDemoAssets;

struct TemplateDemoDirectorDef {
    TemplateDemoAssets* assets = nullptr;
    Brightkit::PageController* pages = nullptr;
    Brightkit::UIFakeMainScreen* overlay = nullptr;
    Brightkit::MultiplierMinigame* wheel = nullptr;
    Brightkit::MultiplierMinigame* bar = nullptr;
    Engine::UI::Button* claimButton = nullptr;
};

class TemplateDemoDirector final : public Engine::Component {
public:
    explicit TemplateDemoDirector(TemplateDemoDirectorDef def);

    Engine::Event<const std::string&> OnNote;

    // The multiplier the claim button took last; 0 before the first claim.
    float ClaimedMultiplier() const { return _claimed; }
    Brightkit::MultiplierMinigame* RunningMinigame() const { return _running.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void StartMinigame();
    void Claim();
    void OnMultiplier(float multiplier);
    void OnPageChanged(const Brightkit::PageUI* page);
    void Note(const std::string& text);

    TemplateDemoAssets* _assets;
    Engine::Ref<Brightkit::PageController> _pages;
    Engine::Ref<Brightkit::UIFakeMainScreen> _overlay;
    Engine::Ref<Brightkit::MultiplierMinigame> _wheel;
    Engine::Ref<Brightkit::MultiplierMinigame> _bar;
    Engine::Ref<Engine::UI::Button> _claimButton;
    Engine::Ref<Brightkit::MultiplierMinigame> _running;
    const Brightkit::PageUI* _lastPage = nullptr;
    bool _overlayShown = false;
    bool _startPending = false;
    float _claimed = 0;
    Brightkit::CallbackToken _levelChangedToken = 0;
    Brightkit::CallbackToken _startToken = 0;
};

}  // namespace Shadehold::Content::TemplateDemo
