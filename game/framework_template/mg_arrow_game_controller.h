#pragma once
// The arrow-bar minigame: the pointer slides along authored points; at the end of every frame
// its anchored x is tested against the three conditions in order (sectors 0 and 1, then 2 and
// 3, then 4 for both ranges), and every condition met reports its multiplier in turn, so the
// last one met in a frame is the one kept. It needs five sectors and three conditions; with
// fewer it logs an error and does not start.

#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"
#include "game/framework_template/multiplier_minigame.h"

namespace Brightkit {
class MovementToPoin;
}

namespace MG::Arrow {

class MGSectorConditionData;
class MGSectorController;

struct MGArrowGameControllerDef {
    Brightkit::MultiplierMinigameDef game{};
    Brightkit::MovementToPoin* arrowController = nullptr;
    std::vector<MGSectorController*> sectorControllerArray{};
    std::vector<const MGSectorConditionData*> conditionRewardDataArray{};
};

class MGArrowGameController final : public Brightkit::MultiplierMinigame {
public:
    static constexpr size_t SectorCount = 5;
    static constexpr size_t ConditionCount = 3;

    explicit MGArrowGameController(MGArrowGameControllerDef def = {});

    // Runs the three condition tests for a pointer at `position` (what the watch does).
    void CheckConditions(float position);
    bool IsComplete() const;

    void OnCreate() override;

protected:
    void ResetPointer() override;
    void SetPointerMoving(bool isMoving) override;
    void Watch() override;

private:
    bool Met(size_t condition, size_t first, size_t second, float position);

    Engine::Ref<Brightkit::MovementToPoin> _arrowController;
    std::vector<Engine::Ref<MGSectorController>> _sectorControllerArray;
    std::vector<const MGSectorConditionData*> _conditionRewardDataArray;
    Engine::UI::RectRef _arrowRectTransform;
    Engine::Vector2 _defaultAnchoredPosition{0};
};

}  // namespace MG::Arrow
