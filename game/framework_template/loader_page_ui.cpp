/*
 * Starts the loader on activation and leaves the page switch to the callback.
 */
#include "game/framework_template/loader_page_ui.h"

#include "game/framework_template/loadbar.h"
#include "game/framework_template/main_page_ui.h"

namespace Brightkit {

LoaderPageUI::LoaderPageUI(LoaderPageUIDef def)
    : PageUI(std::move(def.page)), _loader(def.loader) {}

void LoaderPageUI::SetActivate(bool value, const PageParameters& parameters) {
    PageUI::SetActivate(value, parameters);
    Loadbar* loader = _loader.Get();
    if (!value || !loader) return;
    // The callback holds a reference that can be tested, since the loader may keep it longer than
    // the page lives.
    loader->StartLoader([page = Engine::Ref<LoaderPageUI>(this)] {
        if (!page) return;
        if (IPageUIController* controller = page->PageController())
            controller->SwitchPageOn<MainPageUI>();
    });
}

void LoaderPageUI::OnClosedInterstitial() {
    // The page changes only if the loader's Stop runs the callback.
    if (Loadbar* loader = _loader.Get()) loader->Stop();
}

}  // namespace Brightkit
