/*
 * Ties one checklist line to its task: TasksList fills it through Initialize and later finds it by
 * the stored task to show the tick.
 */
#include "game/interface/gameplay/tasks/task_row.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::UserInterface::Gameplay::Tasks {

TaskRow::TaskRow(TaskRowDef def) : _completeImage(def.completeImage), _text(def.text) {}

void TaskRow::Initialize(LevelTasks::GameplayTask& gameplayTask) {
    // The tick is not touched here, so it starts as the template has it.
    _task = &gameplayTask;
    if (Engine::UI::Text* text = _text.Get()) text->SetText(gameplayTask.Name());
}

void TaskRow::SetComplete(bool complete) {
    if (Engine::UI::Image* tick = _completeImage.Get()) tick->GetGameObject().SetActive(complete);
}

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
