/*
 * Tracks the work done on one task point and announces its completion. Time is added in slices
 * until the duration is reached; then the outline goes off, the shared event is raised and the
 * authored effects run, in that order. Handing over a key is a separate call that leaves the
 * progress untouched.
 */
#include "game/level_flow/gameplay_task.h"

#include "engine/core/game_object.h"
#include "engine/render/outline.h"
#include "engine/tween/tween.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"

namespace Shadehold::LevelTasks {

namespace {
Engine::GameObject* ObjectOf(Engine::Transform* transform) {
    return transform ? &transform->GetGameObject() : nullptr;
}
}  // namespace

GameplayTask::GameplayTask(GameplayTaskDef def)
    : _name(std::move(def.name)),
      _completeDuration(def.completeDuration),
      _pointerPoint(ObjectOf(def.pointerPoint)),
      _keyTemplate(std::move(def.keyTemplate)),
      _keyPoint(ObjectOf(def.keyPoint)),
      _keyAnimDuration(def.keyAnimDuration),
      _jumpHeight(def.jumpHeight),
      _onTaskComplete(std::move(def.onTaskComplete)) {}

Engine::Event<GameplayTask&>& GameplayTask::OnComplete() {
    // Shared by every task of every level; listeners bound to objects drop out with them.
    static Engine::Event<GameplayTask&> event;
    return event;
}

// The outline is looked up once; on a task without one, the outline methods do nothing and
// OutlineShown is false.
void GameplayTask::OnCreate() {
    _outline = GetComponent<Engine::Outline>();
}

Engine::Transform& GameplayTask::PointerPoint() const {
    Engine::GameObject* point = _pointerPoint.Get();
    return point ? point->GetTransform() : GetTransform();
}

void GameplayTask::SetActive(bool isActive) {
    Active = isActive;
    ShowOutline(isActive);
}

void GameplayTask::ShowOutline(bool show) {
    if (Engine::Outline* outline = _outline.Get()) outline->SetEnabled(show);
}

bool GameplayTask::OutlineShown() const {
    Engine::Outline* outline = _outline.Get();
    return outline && outline->Enabled();
}

// With a duration of 3, going from 2.9 by 0.2 gives 3.1 and completes the task; CompletePercent is
// then about 1.03, so readers must allow for values above 1.
void GameplayTask::AddCompletionTime(float time) {
    if (Completed) return;
    _completeTime += time;
    CompletePercent = _completeTime / _completeDuration;
    if (_completeTime < _completeDuration) return;
    // Set before the event, so a listener that adds time again returns at once and completion is
    // raised only once. Active keeps its value.
    Completed = true;
    ShowOutline(false);
    Engine::Ref<GameplayTask> self(this);
    OnComplete().Invoke(*this);
    // A listener may have destroyed this task, and its members must not be read after that.
    if (!self) return;
    // A copy: an effect may destroy the task.
    std::vector<std::function<void()>> effects = _onTaskComplete;
    for (const auto& effect : effects) {
        if (effect) effect();
    }
}

void GameplayTask::GiveKeyToSurvivor(Characters::Survivor::Survivor& survivor) {
    Characters::Survivor::SurvivorVisual* visual = survivor.Visual();
    if (_keyTemplate.IsEmpty() || !visual) return;
    Engine::Transform& hand = visual->KeyPoint();
    Engine::GameObject& key = _keyTemplate.Instantiate(&hand);
    Engine::GameObject* start = _keyPoint.Get();
    // The key is already a child of the hand, but starts at the key point in world space. The
    // tweens then bring its local position and rotation to zero, so it lands in the hand even if
    // the survivor moves.
    key.GetTransform().SetPosition((start ? start->GetTransform() : GetTransform()).Position());
    Engine::Tweening::LocalJump(key.GetTransform(), Engine::Vector3(0), _jumpHeight, 1,
                                _keyAnimDuration);
    Engine::Tweening::LocalRotate(key.GetTransform(), Engine::Math::Identity(), _keyAnimDuration);
    // The survivor gets the key at once, without waiting for the jump to end.
    survivor.AddKey(key);
}

}  // namespace Shadehold::LevelTasks
