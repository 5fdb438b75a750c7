/*
 * Runs the steps of the escape as tween sequences laid out in full before they play, each ending
 * in a completion callback that raises that step's event. The steps never call one another;
 * whoever listens to the events decides the order. Parts are looked up again at each use, and a
 * missing one leaves its time slot in place, so the step keeps its length and still reports its
 * end.
 */
#include "game/level_flow/props/elevator.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/characters/survivor/survivor_visual.h"

namespace Shadehold::Props {

namespace Tweening = Engine::Tweening;
using Engine::GameObject;
using Engine::Ref;
using Engine::Transform;

namespace {

// A null transform gives an empty reference, so authored parts may be left out.
Ref<GameObject> ObjectOf(Transform* transform) {
    return transform ? Ref<GameObject>(transform->GetGameObject()) : Ref<GameObject>();
}

// Null when the part was never set or its object is gone; callers test for it before adding a
// tween.
Transform* TransformOf(const Ref<GameObject>& object) {
    GameObject* live = object.Get();
    return live ? &live->GetTransform() : nullptr;
}

constexpr float FullTurnDegrees = 360;

}  // namespace

Elevator::Elevator(ElevatorDef def)
    : _frontDoors{ObjectOf(def.frontDoorL), ObjectOf(def.frontDoorR)},
      _capDoors{ObjectOf(def.capDoorL), ObjectOf(def.capDoorR)},
      _keyPlace(ObjectOf(def.keyPlace)),
      _keyPoint(ObjectOf(def.keyPoint)),
      _survInnerPoint(ObjectOf(def.survInnerPoint)),
      _survivorOuterPoint(ObjectOf(def.survivorOuterPoint)),
      _cameraPoint(ObjectOf(def.cameraPoint)),
      _doorMoveDuration(def.doorMoveDuration),
      _doorMoveDistance(def.doorMoveDistance),
      _capDoorDelay(def.capDoorDelay),
      _keyDuration(def.keyDuration),
      _survAnimDuration(def.survAnimDuration),
      _keyDeepValue(def.keyDeepValue),
      _unlockSource(def.unlockSource) {}

Transform* Elevator::CameraPoint() const {
    return TransformOf(_cameraPoint);
}

void Elevator::OpenDoors() {
    MoveDoors(_frontDoors, _capDoors, _doorMoveDistance, &Elevator::OnDoorOpen);
}

// Target 0 brings left and right leaves back to the closed position, since the sign flip has no
// effect on it.
void Elevator::CloseDoors() {
    MoveDoors(_capDoors, _frontDoors, 0, &Elevator::OnDoorClose);
}

// With the default values, opening slides the first pair from 0 to 1 s and the second from 0.3 to
// 1.3 s, left leaves to 0.6 and right ones to -0.6, and `done` is raised at 1.3 s.
void Elevator::MoveDoors(const Ref<GameObject> (&first)[2], const Ref<GameObject> (&second)[2],
                         float x, Engine::Event<> Elevator::*done) {
    // A request during a slide is dropped, not queued, and raises no event.
    if (DoorsMoving()) return;
    // The event to raise at the end also tells the direction.
    OnDoorsStart.Invoke(done == &Elevator::OnDoorOpen);
    Tweening::Sequence sequence = Tweening::CreateSequence();
    const auto slide = [&](const Ref<GameObject>(&leaves)[2], float at) {
        if (Transform* left = TransformOf(leaves[0])) {
            sequence.Insert(at, Tweening::LocalMoveX(*left, x, _doorMoveDuration));
        }
        if (Transform* right = TransformOf(leaves[1])) {
            sequence.Insert(at, Tweening::LocalMoveX(*right, -x, _doorMoveDuration));
        }
    };
    slide(first, 0);
    slide(second, _capDoorDelay);
    // The end stays where the leaves would end, even when an authored leaf is missing.
    sequence.InsertCallback(_capDoorDelay + _doorMoveDuration, [] {});
    Ref<Elevator> self(this);
    sequence.OnComplete([self, done] {
        if (Elevator* elevator = self.Get()) (elevator->*done).Invoke();
    });
    sequence.SetTarget(Tweening::TweenTarget(*this));
    _doorsMovementTween = sequence;
}

void Elevator::PlaceKey(Transform& key) {
    Transform* lock = TransformOf(_keyPlace);
    Tweening::Sequence sequence = Tweening::CreateSequence();
    if (lock) {
        // Parenting comes first: the push below is measured in the lock's space, and the turning
        // lock carries the key with it.
        key.SetParent(lock, true);
        if (Transform* point = TransformOf(_keyPoint)) {
            sequence.Append(Tweening::Move(key, point->Position(), _keyDuration));
            sequence.Join(Tweening::Rotate(key, point->Rotation(), _keyDuration));
        } else {
            sequence.AppendInterval(_keyDuration);
        }
        sequence.Append(Tweening::LocalMoveZ(key, _keyDeepValue, _keyDuration));
        sequence.Append(Tweening::LocalRotate(*lock, Engine::Vector3(0, 0, FullTurnDegrees),
                                              _keyDuration, Tweening::RotateMode::LocalAxisAdd));
    } else {
        // Without a lock the key stays where it is, but the wait matches the three steps: 3 x 0.4
        // = 1.2 s by default.
        sequence.InsertCallback(3 * _keyDuration, [] {});
    }
    Ref<Elevator> self(this);
    sequence.OnComplete([self] {
        Elevator* elevator = self.Get();
        if (!elevator) return;
        if (Engine::AudioSource* unlock = elevator->_unlockSource.Get()) unlock->Play();
        elevator->OnKeyPlaced.Invoke();
    });
    sequence.SetTarget(Tweening::TweenTarget(*this));
    _keyTween = sequence;
}

// With the default 2 s, the model walks from 0 to 1 s, goes idle, turns from 1 to 2 s and then
// cheers.
void Elevator::PlaceSurvivor(Characters::Survivor::SurvivorVisual& survivorVisual) {
    Transform& model = survivorVisual.GetTransform();
    survivorVisual.PlayRun();
    if (Transform* outer = TransformOf(_survivorOuterPoint)) {
        model.SetPositionAndRotation(outer->Position(), outer->Rotation());
    }
    survivorVisual.ShowFootprints(false);

    const float half = _survAnimDuration * 0.5f;
    Transform* inner = TransformOf(_survInnerPoint);
    // The model can disappear during the walk, so the callbacks check this reference before
    // playing anything.
    Ref<Characters::Survivor::SurvivorVisual> visual(survivorVisual);
    Tweening::Sequence sequence = Tweening::CreateSequence();
    if (inner) {
        sequence.Append(Tweening::Move(model, inner->Position(), half));
    } else {
        sequence.AppendInterval(half);
    }
    sequence.AppendCallback([visual] {
        if (auto* live = visual.Get()) live->PlayIdle();
    });
    if (inner) {
        sequence.Append(Tweening::Rotate(model, inner->Rotation(), half));
    } else {
        sequence.AppendInterval(half);
    }
    // The cheer starts as the turn ends, so OnSurvivorPlaced marks its beginning, not its end.
    sequence.AppendCallback([visual] {
        if (auto* live = visual.Get()) {
            live->PlayVictory();
            live->PlayWinSound();
        }
    });
    Ref<Elevator> self(this);
    sequence.OnComplete([self] {
        if (Elevator* elevator = self.Get()) elevator->OnSurvivorPlaced.Invoke();
    });
    sequence.SetTarget(Tweening::TweenTarget(*this));
    _survivorTween = sequence;
}

void Elevator::OnDestroy() {
    _doorsMovementTween.Kill();
    _keyTween.Kill();
    _survivorTween.Kill();
}

}  // namespace Shadehold::Props
