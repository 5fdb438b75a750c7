/*
 * Each late frame this turns the player's position, facing and progress ring into one hint state
 * with its task, and Show puts that on two text fields. LookedAtTask is asked first, and only if
 * it finds nothing does NearestOpenTask choose by distance. Both work from what Initialize stored.
 * Tasks, player and camera are held as Refs that may expire, in which case the hint falls back to
 * None.
 */
#include "game/interface/gameplay/tasks/task_hint.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::UserInterface::Gameplay::Tasks {

using LevelTasks::GameplayTask;

namespace {

// An expired Ref gives null here, so a destroyed task simply counts as not open.
bool IsOpen(const GameplayTask* task) {
    return task && task->Active && !task->Completed;
}

void SetShown(Engine::UI::Text* text, bool shown) {
    if (text && text->GetGameObject().ActiveSelf() != shown) text->GetGameObject().SetActive(shown);
}

// Show runs every frame, so the text is written only when it differs from what is displayed.
void SetTextIfChanged(Engine::UI::Text* text, const std::string& value) {
    if (text && text->GetText() != value) text->SetText(value);
}

}  // namespace

TaskHint::TaskHint(TaskHintDef def)
    : _hint(def.hint),
      _workingName(def.workingName),
      _progressRing(def.progressRing),
      _range(def.range) {}

void TaskHint::Initialize(std::span<GameplayTask* const> tasks, Engine::Transform& playerTransform,
                          Engine::Camera& playerCamera) {
    _tasks.assign(tasks.begin(), tasks.end());
    _player = &playerTransform.GetGameObject();
    _camera = &playerCamera;
}

// For "Wind the grandfather clock", " the " is found at 4, the increment moves to the "t" at 5,
// and substr(9) leaves "grandfather clock". A leading "the " is tested separately because it has
// no space before it.
std::string TaskHint::FaceText(const std::string& taskName) {
    // The word "the", not the letters inside "Soothe" or "theatre".
    size_t at = taskName.rfind("the ", 0) == 0 ? 0 : taskName.find(" the ");
    if (at != std::string::npos && at > 0) ++at;
    const std::string thing = at == std::string::npos ? taskName : taskName.substr(at + 4);
    return "Face the " + thing;
}

GameplayTask* TaskHint::NearestOpenTask(const Engine::Transform& player) const {
    GameplayTask* nearest = nullptr;
    // Starting at the range makes it the limit: a task exactly that far away still counts, and of
    // two equally near tasks the later one wins.
    float best = _range;
    for (const Engine::Ref<GameplayTask>& ref : _tasks) {
        GameplayTask* task = ref.Get();
        if (!IsOpen(task)) continue;
        const float distance =
            Engine::Math::Distance(player.Position(), task->GetTransform().Position());
        if (distance <= best) {
            best = distance;
            nearest = task;
        }
    }
    return nearest;
}

GameplayTask* TaskHint::LookedAtTask(const Engine::Transform& player,
                                     const Engine::Camera& camera) const {
    // The player's own work ray, only longer: what it would reach by walking straight on.
    Engine::RaycastHit hit;
    // The ray starts at the camera but follows the player's forward direction. Only the first
    // collider hit is examined, so a wall in between hides the task.
    if (!Engine::Physics::Raycast(camera.GetTransform().Position(), player.Forward(), hit, _range,
                                  Engine::Physics::DefaultRaycastLayers,
                                  Engine::QueryTriggers::Collide)) {
        return nullptr;
    }
    GameplayTask* task = hit.collider->GetComponent<GameplayTask>();
    return IsOpen(task) ? task : nullptr;
}

void TaskHint::OnLateUpdate() {
    Engine::GameObject* player = _player.Get();
    Engine::Camera* camera = _camera.Get();
    if (!player || !camera) {
        Show(TaskHintState::None, nullptr);
        return;
    }
    const Engine::UI::Image* ring = _progressRing.Get();
    GameplayTask* looked = LookedAtTask(player->GetTransform(), *camera);
    if (looked) {
        // The ring counts only while a task is looked at; otherwise the nearest task gets FaceIt
        // even with the ring up.
        const bool working = ring && ring->GetGameObject().ActiveInHierarchy();
        Show(working ? TaskHintState::Working : TaskHintState::ComeCloser, looked);
        return;
    }
    GameplayTask* nearest = NearestOpenTask(player->GetTransform());
    Show(nearest ? TaskHintState::FaceIt : TaskHintState::None, nearest);
}

void TaskHint::Show(TaskHintState state, GameplayTask* task) {
    _state = state;
    _target = task;
    Engine::UI::Text* hint = _hint.Get();
    Engine::UI::Text* name = _workingName.Get();
    SetShown(hint, state == TaskHintState::FaceIt || state == TaskHintState::ComeCloser);
    SetShown(name, state == TaskHintState::Working);
    if (!task) return;
    if (state == TaskHintState::FaceIt) SetTextIfChanged(hint, FaceText(task->Name()));
    if (state == TaskHintState::ComeCloser) SetTextIfChanged(hint, ComeCloserText);
    if (state == TaskHintState::Working) SetTextIfChanged(name, task->Name());
}

void TaskHint::Clear() {
    _tasks.clear();
    _player = nullptr;
    _camera = nullptr;
    Show(TaskHintState::None, nullptr);
}

// Unlike Clear, this keeps the tasks, player and camera, so the hint resumes when enabled again.
void TaskHint::OnDisable() {
    Show(TaskHintState::None, nullptr);
}

}  // namespace Shadehold::UserInterface::Gameplay::Tasks
