/*
 * Turns the pointer's rotation into a multiplier. OnCreate caches the arrow's rect, the inherited
 * start and stop drive ResetPointer and SetPointerMoving, and Watch hands the hit sector's
 * multiplier to TryToChangeMultiplier, which drops repeats.
 */
#include "game/framework_template/mg_roulet.h"

#include <cmath>

#include "game/framework_template/arrow_controller.h"
#include "game/framework_template/mg_roulet_selector.h"

namespace MG::Roulet {

MGRoulet::MGRoulet(MGRouletDef def)
    : MultiplierMinigame(def.game), _arrowController(def.arrowController) {
    for (Brightkit::MGRouletSelector* sector : def.sectorsArray) _sectorsArray.emplace_back(sector);
}

void MGRoulet::OnCreate() {
    if (auto* arrow = _arrowController.Get())
        _arrowRectTransform = Engine::UI::RectTransform::Of(*arrow);
}

float MGRoulet::PointerAngle() const {
    const auto* rect = _arrowRectTransform.Get();
    return rect ? std::fmod(rect->LocalEulerAngles().z, 360.0f) : 0.0f;
}

void MGRoulet::ResetPointer() {
    if (auto* rect = _arrowRectTransform.Get()) rect->SetLocalEulerAngles(Engine::Vector3(0));
}

void MGRoulet::SetPointerMoving(bool isMoving) {
    if (auto* arrow = _arrowController.Get()) arrow->SetActiveMove(isMoving);
}

void MGRoulet::Watch() {
    const float angle = PointerAngle();
    // Sector bounds are inclusive, so two sectors that meet at 90 both hold that angle; the return
    // keeps the later one from reporting too. In a gap nothing is reported and the last multiplier
    // stands.
    for (const auto& ref : _sectorsArray) {
        const Brightkit::MGRouletSelector* sector = ref.Get();
        if (sector && sector->IsSelected(angle)) {
            TryToChangeMultiplier(sector->Multiplier());
            return;
        }
    }
}

}  // namespace MG::Roulet
