#pragma once
// One sector of the wheel: its label shows "x" and the multiplier.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Text;
}
namespace MG::Arrow {
class MGRouletData;
}

namespace Brightkit {

// "x" followed by the multiplier in its shortest form ("x2", "x1.5").
std::string MultiplierLabel(float multiplier);

struct MGRouletSelectorDef {
    const MG::Arrow::MGRouletData* rouletData = nullptr;
    Engine::UI::Text* multiplayer = nullptr;
};

class MGRouletSelector final : public Engine::Component {
public:
    explicit MGRouletSelector(MGRouletSelectorDef def = {});

    float Multiplier() const;
    // The pointer angle (0..360) lies within the sector's lowest and highest angle.
    bool IsSelected(float arrowRotation) const;
    static bool IsBetween(float testValue, float bound1, float bound2);

    void OnCreate() override;

private:
    const MG::Arrow::MGRouletData* _rouletData;
    Engine::Ref<Engine::UI::Text> _multiplayer;
};

}  // namespace Brightkit
