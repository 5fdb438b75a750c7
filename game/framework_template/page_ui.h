#pragma once
// A full-screen page of the framework's page system: a set of scene objects (its visible
// parts) shown and hidden together, driven by the page controller on its parent object.
// Pages start hidden. Derived pages read what they need from the parameters of SetActivate.

#include <any>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}

namespace Brightkit {

using PageParameters = std::vector<std::any>;

class PageUI;

class IPageUIController {
public:
    virtual ~IPageUIController() = default;
    // Shows the page whose exact type is `pageType`, hides every other one.
    virtual void SwitchPageOn(std::type_index pageType, PageParameters parameters) = 0;

    template <class T>
    void SwitchPageOn(PageParameters parameters = {}) {
        SwitchPageOn(std::type_index(typeid(T)), std::move(parameters));
    }
};

struct PageUIDef {
    std::vector<Engine::GameObject*> uIElement{};
};

class PageUI : public Engine::Component {
public:
    explicit PageUI(PageUIDef def = {});

    // Shows or hides the elements; a page already in that state is left alone.
    virtual void SetActivate(bool value, const PageParameters& parameters);
    // Shows the elements whatever the state.
    virtual void ReOpen();
    void DeactivatedElement();

    bool IsActivated() const { return isActivated; }
    IPageUIController* PageController() const { return _pageController; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Elements() const { return uIElement; }

    void OnCreate() override;

protected:
    std::vector<Engine::Ref<Engine::GameObject>> uIElement;
    bool isActivated = false;

private:
    void SetElementsActive(bool active);

    // The controller is a component of the parent object; the page never outlives it.
    IPageUIController* _pageController = nullptr;
};

void WarnBadPageParameter(const char* page);

// The first parameter read as T, or `fallback` (with a warning naming the page) when it is
// missing or of another type.
template <class T>
T FirstParameter(const PageParameters& parameters, T fallback, const char* page) {
    if (!parameters.empty()) {
        if (const T* value = std::any_cast<T>(&parameters.front())) return *value;
    }
    WarnBadPageParameter(page);
    return fallback;
}

}  // namespace Brightkit
