/*
 * Runs the escape as a chain of elevator events, each handler starting the next step.
 * OnTriggerEnter admits the player with the key, StartAnimation subscribes to the elevator and
 * places the key, and then the doors open, the survivor is placed and the doors close. The game
 * mode hears just the two ends of the chain, so a step that cannot be played is skipped in a way
 * that still reaches OnAnimationEnd.
 */
#include "game/level_flow/level_exit.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/characters/camera_glide.h"
#include "game/characters/camera_glide.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/props/elevator.h"
#include "game/power_ups/power_ups_manager.h"

namespace Shadehold::LevelOrganization {

namespace Tweening = Engine::Tweening;
using Characters::Survivor::PlayerSurvivor;
using Characters::Survivor::Survivor;

LevelExit::LevelExit(LevelExitDef def)
    : _pointerPoint(def.pointerPoint ? &def.pointerPoint->GetGameObject() : nullptr),
      _elevator(def.elevator),
      _cameraAnimDuration(def.cameraAnimDuration) {}

void LevelExit::Initialize(GameConfigurator& gameConfigurator) {
    _gameConfigurator = gameConfigurator;
}

Engine::Transform* LevelExit::PointerPoint() const {
    Engine::GameObject* point = _pointerPoint.Get();
    return point ? &point->GetTransform() : nullptr;
}

// Asks the running mode for its player at the time of the call, whereas PlayerVisual uses the
// player who set off the escape and gives null before that.
Characters::Survivor::SurvivorVisual* LevelExit::SurvivorVisual() const {
    GameConfigurator* configurator = _gameConfigurator.Get();
    GameModeLogic::GameMode* mode = configurator ? configurator->CurrentGameMode() : nullptr;
    PlayerSurvivor* player = mode ? mode->PlayerSurvivor() : nullptr;
    Survivor* survivor = player ? player->Survivor() : nullptr;
    return survivor ? survivor->Visual() : nullptr;
}

Characters::Survivor::SurvivorVisual* LevelExit::PlayerVisual() const {
    PlayerSurvivor* player = _player.Get();
    Survivor* survivor = player ? player->Survivor() : nullptr;
    return survivor ? survivor->Visual() : nullptr;
}

// An entry without the key leaves _triggered unset, so the player can come back with it. Once set,
// the flag is not cleared, and later entries are ignored even after the sequence has ended.
void LevelExit::OnTriggerEnter(Engine::Collider& other) {
    // Only the body walks in: the player's own trigger (the hunter-notice sphere) reaches
    // far beyond it.
    if (_triggered || other.IsTrigger()) return;
    auto* player = other.GetGameObject().GetComponent<PlayerSurvivor>();
    Survivor* survivor = player ? player->Survivor() : nullptr;
    if (!survivor || !survivor->HasKey()) return;
    _triggered = true;
    if (PowerUps::PowerUpsManager* powerUps = PowerUps::PowerUpsManager::Instance()) {
        powerUps->ClearActivePowerUps();
    }
    StartAnimation(*player);
}

// The player is stored before the start event because the later steps find the visual through it.
// The elevator and the key are looked up after the event, so whatever its listeners did is already
// taken into account.
void LevelExit::StartAnimation(PlayerSurvivor& player) {
    _player = player;
    OnAnimationStart.Invoke();
    Props::Elevator* elevator = _elevator.Get();
    Engine::GameObject* key = player.Survivor() ? player.Survivor()->Key.Get() : nullptr;
    if (!elevator || !key) {
        // The level still ends: the escape's end is what the mode waits for.
        Engine::Log::Error("Exit '{}': {}; the escape ends at once", GetGameObject().Name(),
                           elevator ? "the player's key is gone" : "no elevator");
        OnAnimationEnd.Invoke();
        return;
    }
    // Subscribing comes before PlaceKey, so that no step is missed even if the elevator reports it
    // at once.
    elevator->OnKeyPlaced.Add(this, &LevelExit::OnKeyPlaced);
    elevator->OnDoorClose.Add(this, &LevelExit::OnDoorClose);
    elevator->OnDoorOpen.Add(this, &LevelExit::OnDoorOpen);
    elevator->OnSurvivorPlaced.Add(this, &LevelExit::OnSurvivorPlaced);
    elevator->PlaceKey(key->GetTransform());
}

void LevelExit::OnKeyPlaced() {
    Props::Elevator& elevator = *_elevator;
    elevator.OpenDoors();
    GameConfigurator* configurator = _gameConfigurator.Get();
    Engine::Camera* camera = configurator ? configurator->PlayerCamera() : nullptr;
    if (Engine::Transform* point = elevator.CameraPoint(); camera && point) {
        Engine::Transform& view = camera->GetTransform();
        // The camera rides on the player's survivor, whose model walks in next; the view
        // must stay on the elevator, so it moves to the level's root.
        view.SetParent(&configurator->GetTransform(), true);
        // The tween is kept so that OnDestroy can stop it if the level closes in the middle of the
        // move.
        _cameraTween = Characters::GlideTo(view, *point, _cameraAnimDuration);
        _cameraTween.SetTarget(Tweening::TweenTarget(*this));
    }
    if (Characters::Survivor::SurvivorVisual* visual = PlayerVisual()) {
        visual->ShowBody(true);
        visual->ResetOrientation();
        visual->PlayIdle();
    }
}

// With no model to walk in, the placed step is called directly; otherwise the doors would stay
// open and the escape would not end.
void LevelExit::OnDoorOpen() {
    if (Characters::Survivor::SurvivorVisual* visual = PlayerVisual()) {
        _elevator->PlaceSurvivor(*visual);
    } else {
        OnSurvivorPlaced();
    }
}

void LevelExit::OnSurvivorPlaced() {
    _elevator->CloseDoors();
}

// The handlers are removed before the end is announced, so later door movements no longer reach
// this exit.
void LevelExit::OnDoorClose() {
    StopListeningToElevator();
    OnAnimationEnd.Invoke();
}

// Also called from OnDestroy, where the sequence may not have begun or may be over, and where the
// elevator may have been destroyed first.
void LevelExit::StopListeningToElevator() {
    Props::Elevator* elevator = _elevator.Get();
    if (!elevator) return;
    elevator->OnKeyPlaced.Remove(this, &LevelExit::OnKeyPlaced);
    elevator->OnDoorClose.Remove(this, &LevelExit::OnDoorClose);
    elevator->OnDoorOpen.Remove(this, &LevelExit::OnDoorOpen);
    elevator->OnSurvivorPlaced.Remove(this, &LevelExit::OnSurvivorPlaced);
}

void LevelExit::OnDestroy() {
    _cameraTween.Kill();
    StopListeningToElevator();
}

}  // namespace Shadehold::LevelOrganization
