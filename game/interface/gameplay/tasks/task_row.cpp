/*
 * Links one list row to its task, copying the name once at Initialize and animating the row on
 * completion.
 */
#include "game/interface/gameplay/tasks/task_row.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::UserInterface::Gameplay::Tasks {

TaskRow::TaskRow(TaskRowDef def) : _completeImage(def.completeImage), _text(def.text) {}

void TaskRow::Initialize(LevelTasks::GameplayTask& gameplayTask) {
    _task = &gameplayTask;
    if (Engine::UI::Text* text = _text.Get()) text->SetText(gameplayTask.Name());
}

// With false only the tick changes; the colour and swell are left alone.
void TaskRow::SetComplete(bool complete) {
    if (Engine::UI::Image* tick = _completeImage.Get()) tick->GetGameObject().SetActive(complete);
    if (!complete) return;
    if (Engine::UI::Text* text = _text.Get()) Engine::Tweening::ColorTo(*text, DoneColor, DoneAnimation);
    // Any tween still running on the row is ended before the punch starts, so two swells never
    // drive the scale together.
    Engine::Tweening::Kill(GetTransform(), true);
    Engine::Tweening::PunchScale(GetTransform(), Engine::Vector3(0.25f, 0.25f, 0), DoneAnimation, 6);
}

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
