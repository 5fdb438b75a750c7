#pragma once
// The elevator behind a level's exit: a lock that takes the key, two pairs of sliding door
// leaves (front and cap), standing points inside and outside for the survivor's model, and the
// camera's viewpoint for the escape. Each step runs as one tween sequence and reports its end
// through its event; the level exit chains them.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"

namespace Engine {
class AudioSource;
class Transform;
}  // namespace Engine
namespace Shadehold::Characters::Survivor {
class SurvivorVisual;
}

namespace Shadehold::Props {

struct ElevatorDef {
    // Door leaves; closed at local x = 0, they open along their local x.
    Engine::Transform* frontDoorL = nullptr;
    Engine::Transform* frontDoorR = nullptr;
    Engine::Transform* capDoorL = nullptr;
    Engine::Transform* capDoorR = nullptr;
    Engine::Transform* keyPlace = nullptr;  // the lock; the key is parented to it and it turns
    Engine::Transform* keyPoint = nullptr;  // where the key stops in front of the lock
    Engine::Transform* survInnerPoint = nullptr;
    Engine::Transform* survivorOuterPoint = nullptr;
    Engine::Transform* cameraPoint = nullptr;
    float doorMoveDuration = 1;     // seconds per leaf slide
    float doorMoveDistance = 0.6f;  // local x of an open leaf (the right leaves go negative)
    float capDoorDelay = 0.3f;      // seconds between the starts of the two pairs
    float keyDuration = 0.4f;       // seconds per key step
    float survAnimDuration = 2;     // seconds of the whole walk-in
    float keyDeepValue = 0.1f;      // local z of the key pushed into the lock
    Engine::AudioSource* unlockSource = nullptr;
};

class Elevator final : public Engine::Component {
public:
    explicit Elevator(ElevatorDef def = {});

    Engine::Event<> OnKeyPlaced;
    Engine::Event<> OnDoorOpen;
    Engine::Event<> OnDoorClose;
    Engine::Event<> OnSurvivorPlaced;
    // A door sequence starts (true: opening, false: closing): what sounds the doors' slide.
    Engine::Event<bool> OnDoorsStart;

    // Front leaves at once, cap leaves after the cap delay; ignored while a door sequence
    // plays. Raises OnDoorOpen at the end.
    void OpenDoors();
    // The mirror: cap leaves first, then the front ones; raises OnDoorClose at the end.
    void CloseDoors();
    // Moves the key (kept at its world pose, re-parented to the lock) in front of the lock,
    // pushes it in, turns the lock a full turn, plays the unlock sound, raises OnKeyPlaced:
    // three steps of the key duration each.
    void PlaceKey(Engine::Transform& key);
    // Puts the survivor's model at the outer point running, walks it to the inner point in
    // half the walk-in time, turns it to the inner point's facing in the other half and
    // cheers; raises OnSurvivorPlaced.
    void PlaceSurvivor(Characters::Survivor::SurvivorVisual& survivorVisual);

    Engine::Transform* CameraPoint() const;
    bool DoorsMoving() const {
        return _doorsMovementTween.IsActive() && _doorsMovementTween.IsPlaying();
    }

    void OnDestroy() override;

private:
    // Slides `first` to ±x at once and `second` after the cap delay, then raises `done`.
    void MoveDoors(const Engine::Ref<Engine::GameObject> (&first)[2],
                   const Engine::Ref<Engine::GameObject> (&second)[2], float x,
                   Engine::Event<> Elevator::*done);

    Engine::Ref<Engine::GameObject> _frontDoors[2];  // left, right
    Engine::Ref<Engine::GameObject> _capDoors[2];
    Engine::Ref<Engine::GameObject> _keyPlace;
    Engine::Ref<Engine::GameObject> _keyPoint;
    Engine::Ref<Engine::GameObject> _survInnerPoint;
    Engine::Ref<Engine::GameObject> _survivorOuterPoint;
    Engine::Ref<Engine::GameObject> _cameraPoint;
    float _doorMoveDuration;
    float _doorMoveDistance;
    float _capDoorDelay;
    float _keyDuration;
    float _survAnimDuration;
    float _keyDeepValue;
    Engine::Ref<Engine::AudioSource> _unlockSource;
    Engine::Tweening::Sequence _doorsMovementTween;
    Engine::Tweening::Sequence _keyTween;
    Engine::Tweening::Sequence _survivorTween;
};

}  // namespace Shadehold::Props
