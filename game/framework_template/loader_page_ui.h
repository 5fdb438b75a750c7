#pragma once
// The loading page: runs its loader when shown and switches to the main page when the loader
// stops (by itself or when the interstitial closes).

#include "engine/core/object.h"
#include "game/framework_template/page_ui.h"

namespace Brightkit {

class Loadbar;

struct LoaderPageUIDef {
    PageUIDef page{};
    Loadbar* loader = nullptr;
};

class LoaderPageUI final : public PageUI {
public:
    explicit LoaderPageUI(LoaderPageUIDef def = {});

    void SetActivate(bool value, const PageParameters& parameters) override;
    void OnClosedInterstitial();

private:
    Engine::Ref<Loadbar> _loader;
};

}  // namespace Brightkit
