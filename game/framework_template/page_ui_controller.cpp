/*
 * Keeps a list of pages, shows one by type and remembers the order in which they were shown.
 * Initialize fills the list, SwitchPageOn pushes onto the history, and SwitchPageBack pops it and
 * reopens the page beneath. PageController adds a single global instance that does the first two
 * steps when it starts.
 */
#include "game/framework_template/page_ui_controller.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/framework_template/main_page_ui.h"

namespace Brightkit {
namespace {

Engine::Ref<PageController> g_instance;

std::string Readable(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string TypeName(const PageUI* page) {
    return page ? Readable(typeid(*page).name()) : "none";
}

}  // namespace

void PageUIController::Initialize(const void*) {
    pages.clear();
    for (PageUI* page : GetGameObject().GetComponentsInChildren<PageUI>()) pages.emplace_back(page);
    _pagesHistory.clear();
}

void PageUIController::SwitchPageOn(std::type_index pageType, PageParameters parameters) {
    PageUI* chosen = nullptr;
    for (const auto& ref : pages) {
        PageUI* page = ref.Get();
        if (!page) continue;
        // The dynamic types must be equal: a page derived from the requested type does not match
        // and is hidden.
        if (std::type_index(typeid(*page)) == pageType) {
            chosen = page;
            _currentActivePage = page;
            _pagesHistory.emplace_back(page);
        } else {
            page->SetActivate(false, {});
        }
    }
    if (!chosen) {
        Engine::Log::Error("PageUIController: no page of type {}", Readable(pageType.name()));
        return;
    }
    // Runs after the loop, so the other pages are told to hide before this one is shown.
    chosen->SetActivate(true, parameters);
}

void PageUIController::SwitchPageBack() {
    if (_pagesHistory.size() < 2) {
        Engine::Log::Error("PageUIController: going back needs two pages in the history, has {}",
                           _pagesHistory.size());
        return;
    }
    Engine::Log::Info("PageUIController: back from {}", TypeName(_pagesHistory.back().Get()));
    // The top entry is the page being left: a history of A, B, C becomes A, B, and B is reopened.
    _pagesHistory.pop_back();
    PageUI* top = _pagesHistory.back().Get();
    Engine::Log::Info("PageUIController: back to {}", TypeName(top));
    if (!top) return;
    const std::type_index type(typeid(*top));
    for (const auto& ref : pages) {
        PageUI* page = ref.Get();
        if (!page) continue;
        if (std::type_index(typeid(*page)) == type) {
            _currentActivePage = page;
        } else {
            page->SetActivate(false, {});
        }
    }
    // The history holds no parameters, so the page is reopened as it stands instead of through
    // SetActivate.
    if (PageUI* current = _currentActivePage.Get()) current->ReOpen();
}

void PageUIController::DeactivatePages() {
    for (const auto& ref : pages) {
        if (PageUI* page = ref.Get()) page->SetActivate(false, {});
    }
    // The history is kept, so going back still works afterwards.
    _currentActivePage.Reset();
}

void PageUIController::Reset(bool isActive) {
    if (!isActive) DeactivatePages();
}

PageController* PageController::Instance() {
    return g_instance.Get();
}

void PageController::OnCreate() {
    // An empty reference, as when the earlier controller is gone, lets a new one register.
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(GetGameObject());
        return;
    }
    g_instance = this;
}

void PageController::OnStart() {
    // Should a duplicate still reach its start, this keeps it from showing a main page too.
    if (g_instance.Get() != this) return;
    // Must come before the switch, which would otherwise search an empty list and only log an
    // error.
    Initialize();
    SwitchPageOn<MainPageUI>();
}

}  // namespace Brightkit
