#pragma once
// The tween library: values driven over time by the engine's TweenManager service, advanced
// once per frame in FrameStage::Tweens.
//
// A tween is made by one of the functions below and runs at once (from this frame's tween
// phase when made before it, from the next frame's when made inside a tween callback).
// Start values are read when the tween starts, after its delay. Tweens advance in the order
// they were made. The result is a small copyable handle; once the tween has finished or been
// killed the handle reads as inactive and every call on it does nothing.
//
// Targets: every tween may carry a target (a game object, a component or a transform). A
// tween of a target that has been destroyed stops at its next update without touching it;
// Kill(target) and IsTweening(target) find tweens by it. A transform target lives as long as
// its game object. Tweens of transforms take the transform as their target.
//
// Durations are seconds of game time (scaled), or of unscaled time after SetUpdate(true).
// With SetSpeedBased() the duration is read as a speed in units per second (degrees per
// second for rotations) and the real duration follows from the distance when the tween
// starts. Callbacks run on the main thread inside the tween phase and may make, kill or
// complete any tween.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

namespace Engine {
class Transform;
}

namespace Engine::Tweening {

enum class LoopType : uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop plays backwards (with the ease reversed in time)
    Incremental,  // each loop starts where the last ended and adds the same change
};

enum class RotateMode : uint8_t {
    Fast,          // to the target rotation, the shortest way
    WorldAxisAdd,  // the Euler angles are added to the start rotation about the world axes
    LocalAxisAdd,  // the Euler angles are added about the object's own axes
};

enum class ShakeRandomness : uint8_t {
    Full,      // each swing turns by up to `randomness` degrees away from the last one
    Harmonic,  // swings alternate almost exactly, with a quarter of the randomness
};

// What a tween acts on, for destroyed-target checks and lookups by target.
class TweenTarget {
public:
    TweenTarget() = default;  // no target: never counts as destroyed
    TweenTarget(Object& object);
    TweenTarget(Transform& transform);
    // A null pointer or an empty Ref counts as an already destroyed target.
    TweenTarget(Object* object);
    template <class T>
    TweenTarget(const Ref<T>& ref) : TweenTarget(static_cast<Object*>(ref.Get())) {}

    bool IsSet() const { return _set; }
    bool IsAlive() const { return !_set || (_liveness && _liveness->alive); }
    bool Matches(const TweenTarget& other) const {
        return _key && _key == other._key && _liveness == other._liveness;
    }

private:
    const void* _key = nullptr;
    std::shared_ptr<Detail::Liveness> _liveness;
    bool _set = false;
};

// A user identifier for lookups: an int or a string.
class TweenId {
public:
    TweenId() = default;
    TweenId(int value) : _value(value) {}
    TweenId(std::string value) : _value(std::move(value)) {}
    TweenId(std::string_view value) : _value(std::string(value)) {}
    TweenId(const char* value) : _value(std::string(value)) {}

    bool IsSet() const { return !std::holds_alternative<std::monostate>(_value); }
    friend bool operator==(const TweenId&, const TweenId&) = default;

private:
    std::variant<std::monostate, int, std::string> _value;
};

namespace Detail {
// Slot of a tween in its manager's pool.
struct TweenKey {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: never a live tween
    uint32_t pool = 0;        // the manager that made it
    friend bool operator==(const TweenKey&, const TweenKey&) = default;
};

// Operations on a tween by key; an inactive key makes them do nothing.
void SetEase(TweenKey, Ease);
void SetLoops(TweenKey, int loops, LoopType);
void SetDelay(TweenKey, float seconds);
void SetSpeedBased(TweenKey, bool);
void SetUpdate(TweenKey, bool independentOfTimeScale);
void SetId(TweenKey, TweenId);
void SetTarget(TweenKey, TweenTarget);
void SetAutoKill(TweenKey, bool);
void OnComplete(TweenKey, std::function<void()>);
void OnStepComplete(TweenKey, std::function<void()>);
void OnKill(TweenKey, std::function<void()>);
void OnUpdate(TweenKey, std::function<void()>);
void OnStart(TweenKey, std::function<void()>);
void Pause(TweenKey);
void Play(TweenKey);
void Kill(TweenKey, bool complete);
void Complete(TweenKey);
bool IsActive(TweenKey);
bool IsPlaying(TweenKey);
bool IsComplete(TweenKey);
float Duration(TweenKey, bool includeLoops);
float Elapsed(TweenKey, bool includeLoops);

// The fluent setters shared by tweens and sequences; each returns the handle itself.
template <class Self>
class Handle {
public:
    // Curve of the whole run (default OutQuad; sequences default to Linear).
    Self& SetEase(Ease ease) {
        Detail::SetEase(_key, ease);
        return self();
    }
    // `loops` runs in all; -1 (any negative) loops forever, 0 counts as 1. Inside a sequence
    // an endless loop counts as one.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Detail::SetLoops(_key, loops, type);
        return self();
    }
    // Seconds before the tween starts (read its start values); only before it starts.
    Self& SetDelay(float seconds) {
        Detail::SetDelay(_key, seconds);
        return self();
    }
    // Reads the duration as units per second. Only for tweens not in a sequence, set
    // before the tween starts; delayed calls and sequences ignore it.
    Self& SetSpeedBased(bool speedBased = true) {
        Detail::SetSpeedBased(_key, speedBased);
        return self();
    }
    // true: runs on unscaled time (goes on while the time scale is 0).
    Self& SetUpdate(bool independentOfTimeScale) {
        Detail::SetUpdate(_key, independentOfTimeScale);
        return self();
    }
    Self& SetId(TweenId id) {
        Detail::SetId(_key, std::move(id));
        return self();
    }
    Self& SetTarget(TweenTarget target) {
        Detail::SetTarget(_key, std::move(target));
        return self();
    }
    // false: a finished tween stays active (not playing) until it is killed.
    Self& SetAutoKill(bool autoKill) {
        Detail::SetAutoKill(_key, autoKill);
        return self();
    }
    // When the last loop ends (or the tween is completed by a kill).
    Self& OnComplete(std::function<void()> fn) {
        Detail::OnComplete(_key, std::move(fn));
        return self();
    }
    // At the end of every loop, the last included.
    Self& OnStepComplete(std::function<void()> fn) {
        Detail::OnStepComplete(_key, std::move(fn));
        return self();
    }
    // When the tween is killed, by a kill call, a destroyed target or after completing.
    Self& OnKill(std::function<void()> fn) {
        Detail::OnKill(_key, std::move(fn));
        return self();
    }
    // After each update that moved the tween. Must not replace its own OnUpdate.
    Self& OnUpdate(std::function<void()> fn) {
        Detail::OnUpdate(_key, std::move(fn));
        return self();
    }
    // Once, when the delay is over and the start values are read.
    Self& OnStart(std::function<void()> fn) {
        Detail::OnStart(_key, std::move(fn));
        return self();
    }

    Self& Pause() {
        Detail::Pause(_key);
        return self();
    }
    Self& Play() {
        Detail::Play(_key);
        return self();
    }
    // Ends the tween. With complete = true it first jumps to its end values and fires
    // OnComplete (not for endless loops, which just stop); a sequence's inner callbacks are
    // not fired by the jump. Killing a tween inside a sequence does nothing: kill the sequence.
    void Kill(bool complete = false) const { Detail::Kill(_key, complete); }
    // Jumps to the end values and fires OnComplete; the tween is then killed unless auto-kill
    // is off. Does nothing for endless loops.
    void Complete() const { Detail::Complete(_key); }

    // Made and not yet killed (a finished auto-kill tween is killed).
    bool IsActive() const { return Detail::IsActive(_key); }
    // Active, not paused and not finished (a tween in its delay is playing).
    bool IsPlaying() const { return Detail::IsPlaying(_key); }
    bool IsComplete() const { return Detail::IsComplete(_key); }
    // Seconds of one loop, or of all loops (-1 for endless ones); the delay is not counted.
    // A speed-based tween knows its duration only once started.
    float Duration(bool includeLoops = true) const { return Detail::Duration(_key, includeLoops); }
    float Elapsed(bool includeLoops = true) const { return Detail::Elapsed(_key, includeLoops); }

    TweenKey Key() const { return _key; }
    friend bool operator==(const Handle& a, const Handle& b) { return a._key == b._key; }

protected:
    Handle() = default;
    explicit Handle(TweenKey key) : _key(key) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
    TweenKey _key;
};
}  // namespace Detail

// Handle of a tween, a delayed call or a sequence. Default-made handles are inactive.
class Tween : public Detail::Handle<Tween> {
public:
    Tween() = default;
    explicit Tween(Detail::TweenKey key) : Handle(key) {}
};

// World position (whole vector or one axis; the other axes keep their current values).
Tween Move(Transform& transform, Vector3 end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
// Local position.
Tween LocalMove(Transform& transform, Vector3 end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);

// World rotation. In Fast mode `eulerDegrees` is the target; in the add modes it is the
// turn added to the start rotation (any size, 360 is a full turn).
Tween Rotate(Transform& transform, Vector3 eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& transform, Quaternion end, float duration);
// Local rotation, the same modes.
Tween LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, Quaternion end, float duration);

// Local scale.
Tween Scale(Transform& transform, Vector3 end, float duration);
Tween Scale(Transform& transform, float end, float duration);

// A decaying oscillation of the local scale (or position) about its start: out to
// start + punch, back past the start by `elasticity` (0..1) of the swing, `vibrato`
// oscillations after the first swing; it ends exactly at the start value.
Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);

// Random swings of the local rotation (degrees per axis) or local position about the start:
// `vibrato` swings per second, `randomness` 0..180 degrees of change between swings, shrinking
// to nothing when `fadeOut`; it ends exactly at the start value. Draws from Engine::Random
// when made, so a seeded run replays.
Tween ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true,
                    ShakeRandomness mode = ShakeRandomness::Full);
Tween ShakeRotation(Transform& transform, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true,
                    ShakeRandomness mode = ShakeRandomness::Full);
Tween ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true,
                    ShakeRandomness mode = ShakeRandomness::Full);

// Moves to `end` (world or local position) along `jumpCount` arcs of height `jumpPower`
// above the straight line. The ease shapes the ground track; the arcs are even in time.
Tween Jump(Transform& transform, Vector3 end, float jumpPower, int jumpCount, float duration);
Tween LocalJump(Transform& transform, Vector3 end, float jumpPower, int jumpCount, float duration);

// Generic tweens of a value reached through a getter and a setter. The target is what the
// value belongs to; while it is destroyed the setter is never called.
Tween To(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
         float end, float duration);
Tween To(TweenTarget target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
         Vector2 end, float duration);
Tween To(TweenTarget target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
         Vector3 end, float duration);
Tween To(TweenTarget target, std::function<Color()> getter, std::function<void(Color)> setter,
         Color end, float duration);

// Calls `callback` after `seconds` (unscaled time unless ignoreTimeScale is false). An empty
// tween: its callback is its OnComplete, so Kill(true) fires it at once.
Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);

// Lookups over the running tweens (not those inside sequences). Each returns how many
// tweens it affected.
int Kill(const TweenTarget& target, bool complete = false);
int KillById(const TweenId& id, bool complete = false);
int KillAll(bool complete = false);
int Pause(const TweenTarget& target);
int Play(const TweenTarget& target);
int PauseById(const TweenId& id);
int PlayById(const TweenId& id);
// An active tween of the target exists (playing or paused).
bool IsTweening(const TweenTarget& target);
bool IsTweeningId(const TweenId& id);

}  // namespace Engine::Tweening

#include "engine/tween/sequence.h"  // IWYU pragma: export
