/*
 * Drives the survivor's body from the player's input and adds what only the player needs: tired
 * breathing, work on tasks and the vibration at death. An update turns and moves the body, while
 * trigger contacts with a hunter decide whether the breathing may be heard. Updates stop when the
 * control is inactive or the survivor is dead, so deactivation and death end the task work
 * themselves.
 */
#include "game/characters/survivor/player_survivor.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/gameplay_task.h"

namespace Shadehold::Characters::Survivor {

PlayerSurvivor::PlayerSurvivor(PlayerSurvivorDef def)
    : PlayerCharacterController(def.controller),
      _cameraViewSensitivity(def.cameraViewSensitivity) {}

void PlayerSurvivor::OnCreate() {
    _uiSystem = Engine::FindObjectOfType<UserInterface::UISystem>();
    _survivor = GetComponent<Characters::Survivor::Survivor>();
    Characters::Survivor::Survivor* survivor = _survivor.Get();
    if (!survivor) return;
    if (SurvivorVisual* visual = survivor->Visual()) {
        // Only the first-person hands stay visible; only the player's survivor sounds its steps.
        visual->ShowBody(false);
        visual->AudioEnabled = true;
    }
    // Paired with the removal in OnDestroy; without a survivor the method has already returned and
    // nothing is subscribed.
    survivor->OnDeath.Add(this, &PlayerSurvivor::OnDeath);
}

void PlayerSurvivor::OnDestroy() {
    if (Characters::Survivor::Survivor* survivor = _survivor.Get()) {
        survivor->OnDeath.Remove(this, &PlayerSurvivor::OnDeath);
    }
    // The base must still run to remove its joystick subscription.
    PlayerCharacterController::OnDestroy();
}

void PlayerSurvivor::Activate() {
    IsActive = true;
    if (Characters::Survivor::Survivor* survivor = _survivor.Get()) survivor->Activate();
}

void PlayerSurvivor::Deactivate() {
    IsActive = false;
    // Updates return early once inactive and would leave the progress bar on screen.
    StopTaskWork();
    if (Characters::Survivor::Survivor* survivor = _survivor.Get()) survivor->Deactivate();
}

void PlayerSurvivor::OnUpdate() {
    Characters::Survivor::Survivor* survivor = _survivor.Get();
    if (!IsActive || !survivor || survivor->IsDead) return;
    const Engine::Vector2 drag = SwipeDragDelta();
    _rotating = SwipeTouched() && glm::length(drag) > RotateThreshold;
    _moving = _movingJoystickInteract && glm::length(JoystickDirection()) > MoveThreshold;
    ProcessTiredSoundEffects();
    ProcessTasks();
    if (_rotating) survivor->Rotate(_cameraViewSensitivity * drag.x);
    // Stop is sent on every frame without movement, not just on the frame when the joystick is
    // released.
    if (!_moving) {
        survivor->Stop();
    } else {
        survivor->Move(GetMoveDirection());
    }
}

// _tiredStart remembers that the breathing was started, so the sound is switched only on a change.
// A chase silences it and clears the flag; if the survivor is still tired when the chase ends, the
// next update starts it again. The survivor is not checked here because OnUpdate has done so.
void PlayerSurvivor::ProcessTiredSoundEffects() {
    Characters::Survivor::Survivor* survivor = _survivor.Get();
    if (_hunterChasing) {
        if (_tiredStart) StopBreathing();
        return;
    }
    if (survivor->IsTired && !_tiredStart) {
        _tiredStart = true;
        if (SurvivorVisual* visual = survivor->Visual()) visual->PlayExhaustedSound(true);
    }
    if (!survivor->IsTired && _tiredStart) StopBreathing();
}

void PlayerSurvivor::StopBreathing() {
    _tiredStart = false;
    Characters::Survivor::Survivor* survivor = _survivor.Get();
    if (SurvivorVisual* visual = survivor ? survivor->Visual() : nullptr) {
        visual->PlayExhaustedSound(false);
    }
}

// Work goes on only while the look ray hits an open task within reach. The ray starts at the
// camera point but follows the body's forward. Looking away, or a task that is completed or
// inactive, ends the work and hides the bar.
void PlayerSurvivor::ProcessTasks() {
    Engine::Transform* cameraPoint = CameraPoint();
    const Engine::Vector3 origin = (cameraPoint ? *cameraPoint : GetTransform()).Position();
    Engine::RaycastHit hit;
    LevelTasks::GameplayTask* task = nullptr;
    // Task points are triggers (they block no one), so the look ray takes triggers too.
    if (Engine::Physics::Raycast(origin, GetTransform().Forward(), hit, TaskReach,
                                 Engine::Physics::DefaultRaycastLayers,
                                 Engine::QueryTriggers::Collide)) {
        task = hit.collider->GetComponent<LevelTasks::GameplayTask>();
    }
    if (task && task->Active && !task->Completed) {
        if (!_startTask) SetTaskProgressShown(true, task->CompletePercent);
        _startTask = true;
        // Taken before time is added, because the plain pointer may be dangling afterwards. If the
        // task is gone, the bar is shown full for this frame.
        Engine::Ref<LevelTasks::GameplayTask> worked(task);
        task->AddCompletionTime(Engine::Time::DeltaTime());
        // A completion listener may have destroyed the task at once.
        SetTaskProgressShown(true, worked ? worked->CompletePercent : 1);
        return;
    }
    StopTaskWork();
}

// Does nothing when the UI, page or bar is missing. The fill is ignored when hiding.
void PlayerSurvivor::SetTaskProgressShown(bool shown, float fill) {
    UserInterface::UISystem* ui = _uiSystem.Get();
    UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
    Engine::UI::Image* bar = page ? page->TaskProgressBar() : nullptr;
    if (!bar) return;
    bar->GetGameObject().SetActive(shown);
    if (shown) bar->SetFillAmount(fill);
}

void PlayerSurvivor::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetComponent<Hunter::Hunter>()) return;
    // Counts contacts because one hunter may touch with several colliders: two entering give 2,
    // one leaving gives 1 and the chase goes on, and the second leaving gives 0 and ends it.
    ++_hunterCollidersInside;
    _hunterChasing = true;
}

void PlayerSurvivor::OnTriggerLeave(Engine::Collider& other) {
    if (!other.GetComponent<Hunter::Hunter>()) return;
    // Held at zero so that an unmatched leave can't make the count negative and hide a later
    // contact.
    _hunterCollidersInside = std::max(0, _hunterCollidersInside - 1);
    _hunterChasing = _hunterCollidersInside > 0;
}

void PlayerSurvivor::StopTaskWork() {
    // Hides the bar only if this control was working on a task, so repeated calls do not touch the
    // UI.
    if (_startTask) SetTaskProgressShown(false, 0);
    _startTask = false;
}

void PlayerSurvivor::OnDeath() {
    // A dead survivor gets no further task processing in OnUpdate, so the bar has to be hidden
    // here.
    StopTaskWork();
    if (GameData::GameDataStorage::IsVibrationsOn()) {
        Engine::Haptics::MediumImpact();
    }
}

}  // namespace Shadehold::Characters::Survivor
