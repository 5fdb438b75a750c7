#pragma once
// Switches between the pages found on its own object and its active descendants, by exact
// page type, and keeps the history of the pages switched on.
//
// Switching to a type it does not hold, or going back with fewer than two pages in the
// history, is a caller error: it is logged and changes nothing.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/framework_template/page_ui.h"

namespace Brightkit {

class PageUIController : public Engine::Component, public IPageUIController {
public:
    using IPageUIController::SwitchPageOn;

    // Finds the pages in hierarchy order and clears the history; `data` is not used.
    void Initialize(const void* data = nullptr);
    // Every page of the type is pushed (the last one wins); the others are hidden.
    void SwitchPageOn(std::type_index pageType, PageParameters parameters) override;
    void SwitchPageBack();
    void DeactivatePages();
    void Reset(bool isActive);

    template <class T>
    T* GetPage() const {
        for (const auto& page : pages) {
            if (PageUI* found = page.Get(); found && typeid(*found) == typeid(T))
                return static_cast<T*>(found);
        }
        return nullptr;
    }

    PageUI* CurrentActivePage() const { return _currentActivePage.Get(); }
    const std::vector<Engine::Ref<PageUI>>& Pages() const { return pages; }
    // Bottom first.
    const std::vector<Engine::Ref<PageUI>>& History() const { return _pagesHistory; }

protected:
    std::vector<Engine::Ref<PageUI>> pages;

private:
    Engine::Ref<PageUI> _currentActivePage;
    std::vector<Engine::Ref<PageUI>> _pagesHistory;
};

// The scene's one page controller: a later duplicate destroys its own object. Its first
// start finds the pages and shows the main page.
class PageController final : public PageUIController {
public:
    // The registered controller, or null when none is alive.
    static PageController* Instance();

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace Brightkit
