#pragma once
// The wheel minigame: the pointer spins from angle 0; at the end of every frame the first
// sector (in list order) whose span holds the pointer's angle gives the multiplier.

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/framework_template/multiplier_minigame.h"

namespace Brightkit {
class ArrowController;
class MGRouletSelector;
}  // namespace Brightkit

namespace MG::Roulet {

struct MGRouletDef {
    Brightkit::MultiplierMinigameDef game{};
    Brightkit::ArrowController* arrowController = nullptr;
    std::vector<Brightkit::MGRouletSelector*> sectorsArray{};
};

class MGRoulet final : public Brightkit::MultiplierMinigame {
public:
    explicit MGRoulet(MGRouletDef def = {});

    // The pointer's z angle in 0..360.
    float PointerAngle() const;

    void OnCreate() override;

protected:
    void ResetPointer() override;
    void SetPointerMoving(bool isMoving) override;
    void Watch() override;

private:
    Engine::Ref<Brightkit::ArrowController> _arrowController;
    std::vector<Engine::Ref<Brightkit::MGRouletSelector>> _sectorsArray;
    Engine::UI::RectRef _arrowRectTransform;
};

}  // namespace MG::Roulet
