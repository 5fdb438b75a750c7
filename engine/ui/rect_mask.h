#pragma once
// Clips everything under its object to its rectangle: a renderer draws only the part
// inside, and pointer events outside it do not reach the widgets below (the viewport of a
// scroll view).

#include "engine/core/component.h"

namespace Engine::UI {

class RectMask final : public Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Engine::UI
