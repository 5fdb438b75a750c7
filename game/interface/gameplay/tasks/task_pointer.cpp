/*
 * Paints a label's two texts and its icon in one go; a part that was not assigned or has been
 * destroyed is skipped, so the others still take the colour.
 */
#include "game/interface/gameplay/tasks/task_pointer.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Shadehold::UserInterface::Gameplay::Tasks {

TaskPointer::TaskPointer(TaskPointerDef def)
    : _nameText(def.nameText), _distanceText(def.distanceText), _pointerIcon(def.pointerIcon) {}

void TaskPointer::SetColor(Engine::Color color) {
    if (Engine::UI::Text* name = _nameText.Get()) name->SetColor(color);
    if (Engine::UI::Text* distance = _distanceText.Get()) distance->SetColor(color);
    if (Engine::UI::Image* icon = _pointerIcon.Get()) icon->SetColor(color);
}

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
