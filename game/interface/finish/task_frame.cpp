/*
 * Keeps a row's done flag and mirrors it onto the mark, so the flag holds even without a mark.
 */
#include "game/interface/finish/task_frame.h"

#include "engine/core/game_object.h"

namespace Shadehold::UserInterface::Finish {

TaskFrame::TaskFrame(TaskFrameDef def) : _completeMark(def.completeMark) {}

void TaskFrame::SetComplete(bool isComplete) {
    _isComplete = isComplete;
    if (Engine::GameObject* mark = _completeMark.Get()) mark->SetActive(isComplete);
}

}  // namespace Shadehold::UserInterface::Finish
