#pragma once
// The level's exit: a trigger zone in front of the elevator. When the player's survivor walks
// in carrying the key, the escape runs once per level run: OnAnimationStart, the key into the
// lock, the doors open while the camera swings to the elevator's viewpoint, the survivor's
// model walks in and cheers, the doors close, OnAnimationEnd. Bots, a keyless player and any
// later entry start nothing. It also is where the on-screen exit marker aims.
//
// The component sits on the object carrying the trigger collider, so it hears its entries.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine
namespace Shadehold::Props {
class Elevator;
}
namespace Shadehold::Characters::Survivor {
class PlayerSurvivor;
class SurvivorVisual;
}  // namespace Shadehold::Characters::Survivor

namespace Shadehold::LevelOrganization {

class GameConfigurator;

struct LevelExitDef {
    Engine::Transform* pointerPoint = nullptr;  // where the exit marker aims
    Props::Elevator* elevator = nullptr;
    float cameraAnimDuration = 1;  // seconds of the camera's move to the elevator's viewpoint
};

class LevelExit final : public Engine::Component {
public:
    explicit LevelExit(LevelExitDef def = {});

    // The escape sequence has started (the mode pauses) / ended (the mode declares the win).
    Engine::Event<> OnAnimationStart;
    Engine::Event<> OnAnimationEnd;

    // Called by the level's configurator when it starts; the exit reads the running mode's
    // player and the player camera through it.
    void Initialize(GameConfigurator& gameConfigurator);

    Engine::Transform* PointerPoint() const;
    // The running mode's player survivor's visual; null without a mode or a player survivor.
    Characters::Survivor::SurvivorVisual* SurvivorVisual() const;
    bool Triggered() const { return _triggered; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroy() override;

private:
    void StartAnimation(Characters::Survivor::PlayerSurvivor& player);
    void StopListeningToElevator();
    Characters::Survivor::SurvivorVisual* PlayerVisual() const;
    void OnKeyPlaced();
    void OnDoorOpen();
    void OnSurvivorPlaced();
    void OnDoorClose();

    Engine::Ref<Engine::GameObject> _pointerPoint;
    Engine::Ref<Props::Elevator> _elevator;
    float _cameraAnimDuration;
    Engine::Ref<GameConfigurator> _gameConfigurator;
    // The player's survivor that set the sequence off.
    Engine::Ref<Characters::Survivor::PlayerSurvivor> _player;
    Engine::Tweening::Sequence _cameraTween;
    bool _triggered = false;
};

}  // namespace Shadehold::LevelOrganization
