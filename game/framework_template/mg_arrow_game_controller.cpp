/*
 * Gives the multiplier minigame its pointer: how to put it back, move it and watch it. OnCreate
 * finds the pointer's rectangle and notes its position, which ResetPointer restores; Watch passes
 * the current x to CheckConditions. That method depends only on the position given, so it can be
 * called without a pointer. The tests use fixed places in both lists, which is why completeness is
 * checked first.
 */
#include "game/framework_template/mg_arrow_game_controller.h"

#include <array>

#include "engine/core/log.h"
#include "game/framework_template/mg_sector_condition_data.h"
#include "game/framework_template/mg_sector_controller.h"
#include "game/framework_template/mg_sector_data.h"
#include "game/framework_template/movement_to_poin.h"

namespace MG::Arrow {

MGArrowGameController::MGArrowGameController(MGArrowGameControllerDef def)
    : MultiplierMinigame(def.game),
      _arrowController(def.arrowController),
      _conditionRewardDataArray(std::move(def.conditionRewardDataArray)) {
    // The order of the sectors must be kept, since the tests pick them by position.
    for (MGSectorController* sector : def.sectorControllerArray)
        _sectorControllerArray.emplace_back(sector);
}

void MGArrowGameController::OnCreate() {
    if (auto* arrow = _arrowController.Get()) {
        _arrowRectTransform = Engine::UI::RectTransform::Of(*arrow);
        // This has to be read before the pointer first moves, or a reset would return it to some
        // point along its path.
        if (auto* rect = _arrowRectTransform.Get())
            _defaultAnchoredPosition = rect->AnchoredPosition();
    }
    if (!IsComplete()) {
        Engine::Log::Error(
            "MGArrowGameController: needs {} sectors and {} conditions, has {} and {}", SectorCount,
            ConditionCount, _sectorControllerArray.size(), _conditionRewardDataArray.size());
    }
}

bool MGArrowGameController::IsComplete() const {
    // Longer lists are accepted, but the tests reach only the first five sectors and three
    // conditions.
    return _sectorControllerArray.size() >= SectorCount &&
           _conditionRewardDataArray.size() >= ConditionCount;
}

void MGArrowGameController::ResetPointer() {
    if (auto* rect = _arrowRectTransform.Get()) rect->SetAnchoredPosition(_defaultAnchoredPosition);
}

void MGArrowGameController::SetPointerMoving(bool isMoving) {
    if (auto* arrow = _arrowController.Get()) arrow->SetActiveMove(isMoving);
}

void MGArrowGameController::Watch() {
    if (const auto* rect = _arrowRectTransform.Get()) CheckConditions(rect->AnchoredPosition().x);
}

bool MGArrowGameController::Met(size_t condition, size_t first, size_t second, float position) {
    const MGSectorConditionData* data = _conditionRewardDataArray[condition];
    // A null condition counts as not met, which lets CheckConditions use the entry unchecked after
    // a hit.
    return data && data->IsMetCondition(position, _sectorControllerArray[first].Get(),
                                        _sectorControllerArray[second].Get());
}

void MGArrowGameController::CheckConditions(float position) {
    if (!IsComplete()) return;
    // Each triple holds a condition and its two sectors: {1, 2, 3} tests condition 1 against
    // sectors 2 and 3. The loop goes on after a hit, so reordering the triples can change which
    // multiplier is kept.
    for (auto [condition, first, second] :
         {std::array<size_t, 3>{0, 0, 1}, std::array<size_t, 3>{1, 2, 3},
          std::array<size_t, 3>{2, 4, 4}}) {
        if (!Met(condition, first, second, position)) continue;
        const MGSectorData* sector = _conditionRewardDataArray[condition]->SectorData();
        // A condition that is met but has no sector data reports a multiplier of 0 rather than
        // being skipped.
        TryToChangeMultiplier(sector ? sector->RewardmMultiplier() : 0.0f);
    }
}

}  // namespace MG::Arrow
