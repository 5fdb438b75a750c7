/*
 * Sets up one sector's toggle and label on creation, then forwards selection to the toggle, which
 * holds the on/off state itself. A missing widget is skipped, and without a toggle IsSelect
 * reports false.
 */
#include "game/framework_template/mg_sector_controller.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/framework_template/mg_roulet_selector.h"
#include "game/framework_template/mg_sector_data.h"

namespace MG::Arrow {

MGSectorController::MGSectorController(MGSectorControllerDef def)
    : _data(def.data), _text(def.text), _image(def.image), _toggle(def.toggle) {}

void MGSectorController::OnCreate() {
    // Must come before the toggle block, which passes this colour on; without an image it stays
    // white.
    if (const auto* image = _image.Get()) _colorBlock.normal = image->GetColor();
    if (auto* toggle = _toggle.Get()) {
        if (const auto* graphic = toggle->TargetGraphic())
            _colorBlock.selected = graphic->GetColor();
        toggle->SetTransition(Engine::UI::ColorTransition{.normal = _colorBlock.normal});
    }
    // Without data the label reads "x0".
    if (auto* text = _text.Get())
        text->SetText(Brightkit::MultiplierLabel(_data ? _data->RewardmMultiplier() : 0.0f));
}

void MGSectorController::SetSelect(bool isSelect) {
    if (auto* toggle = _toggle.Get()) toggle->SetIsOn(isSelect);
}

bool MGSectorController::IsSelect() const {
    const auto* toggle = _toggle.Get();
    return toggle && toggle->IsOn();
}

}  // namespace MG::Arrow
