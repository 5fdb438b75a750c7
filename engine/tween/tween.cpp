// The tween kinds (animators of transforms and of values through getters and setters), the
// functions that make them, and the handle operations.

#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_internal.h"
#include "engine/tween/tween_manager.h"

namespace Engine::Tweening {

TweenTarget::TweenTarget(Object& object)
    : _key(&object), _liveness(object.Liveness()), _set(true) {}

// The key is the transform's own address, but the liveness comes from the GameObject that owns it.
TweenTarget::TweenTarget(Transform& transform)
    : _key(&transform), _liveness(transform.GetGameObject().Liveness()), _set(true) {}

// A null pointer still makes a target that counts as set, with the key and liveness left at their
// defaults.
TweenTarget::TweenTarget(Object* object) : _set(true) {
    if (!object) return;
    _key = object;
    _liveness = object->Liveness();
}

namespace {

using Detail::Animator;
using Detail::Kind;
using Detail::Slot;
using Detail::TweenPool;

constexpr float Pi = 3.14159265358979f;

// Selects which vector of the transform an animator reads and writes, so one animator class serves
// all three.
enum class Channel : uint8_t { Position, LocalPosition, LocalScale };

Vector3 Read(const Transform& t, Channel channel) {
    switch (channel) {
        case Channel::Position:
            return t.Position();
        case Channel::LocalPosition:
            return t.LocalPosition();
        case Channel::LocalScale:
            return t.LocalScale();
    }
    return {};
}

void Write(Transform& t, Channel channel, Vector3 value) {
    switch (channel) {
        case Channel::Position:
            t.SetPosition(value);
            break;
        case Channel::LocalPosition:
            t.SetLocalPosition(value);
            break;
        case Channel::LocalScale:
            t.SetLocalScale(value);
            break;
    }
}

// A position or scale, whole or along one axis (the others keep their current values).
class VectorAnimator final : public Animator {
public:
    // With an axis of 0 to 2 only that component of `end` matters; Start() replaces the other two.
    VectorAnimator(Transform& t, Channel channel, Vector3 end, int axis)
        : _transform(t), _channel(channel), _axis(axis), _end(end) {}

    // Reads the start value here and not in the constructor, so moves made between creation and
    // start are respected. For axis 1, start (1, 2, 3) and end 5, _end becomes (1, 5, 3), _change
    // (0, 3, 0), and the returned distance is 3.
    float Start() override {
        _start = Read(_transform, _channel);
        if (_axis >= 0) {
            // Saved first because the next line overwrites the whole of _end.
            const float endOnAxis = _end[_axis];
            _end = _start;
            _end[_axis] = endOnAxis;
        }
        _change = _end - _start;
        return Math::Magnitude(_change);
    }
    // `eased` is not clamped, so Back and Elastic curves carry the value past the end and back.
    void Apply(float eased, float) override {
        Vector3 value = _start + _change * eased;
        if (_axis >= 0) {
            // Reading the other axes back on every step lets MoveX and MoveY run together on one
            // transform. Writing the whole of `value` would reset the other axes to where they
            // stood at Start().
            Vector3 current = Read(_transform, _channel);
            current[_axis] = value[_axis];
            value = current;
        }
        Write(_transform, _channel, value);
    }
    // Moves the start on by one full change, so a tween from 0 to 3 next runs from 3 to 6. _end is
    // left behind, but Apply() does not use it.
    void Increment() override { _start += _change; }

private:
    Transform& _transform;
    Channel _channel;
    int _axis;  // -1: all three
    Vector3 _end, _start{0}, _change{0};
};

// Turns a transform in one of three ways. Fast heads for _target as one angle about one axis; the
// two adding modes ignore _target and turn by _euler on top of the start rotation. Start() fixes
// what the mode needs and ValueAt() computes the rotation from it.
class RotationAnimator final : public Animator {
public:
    RotationAnimator(Transform& t, bool local, RotateMode mode, Vector3 euler, Quaternion target)
        : _transform(t), _local(local), _mode(mode), _euler(euler), _target(target) {}

    float Start() override {
        _start = _local ? _transform.LocalRotation() : _transform.Rotation();
        switch (_mode) {
            case RotateMode::Fast: {
                // The turn as an angle about one axis, so loops never flip direction. A half
                // turn keeps the axis it was given rather than a rounding-picked one.
                Quaternion delta = glm::inverse(_start) * _target;
                // Unit length makes w the cosine of half the angle and the imaginary part's length
                // its sine, which the thresholds below count on.
                delta = glm::normalize(delta);
                // A quaternion and its negative are the same rotation, and a negative w means a
                // turn of more than 180 degrees. Negating picks the short way: 270 degrees about
                // an axis has w of about -0.707 and becomes 90 degrees about the opposite axis.
                // The small tolerance leaves half turns, where w is near 0, as they are.
                if (delta.w < -1e-6f) delta = -delta;
                const Vector3 imaginary(delta.x, delta.y, delta.z);
                const float sinHalf = glm::length(imaginary);
                // atan2 stays accurate for very small turns, where an arc cosine of w would lose
                // precision.
                _angle = 2 * std::atan2(sinHalf, delta.w) * Math::Rad2Deg;
                // With almost no turn the axis is undefined and the division could be by zero;
                // with an angle near 0 any unit axis will do.
                _axis = sinHalf < 1e-6f ? Math::Right : imaginary / sinHalf;
                return _angle;
            }
            case RotateMode::WorldAxisAdd: {
                const Transform* parent = _transform.Parent();
                // A local rotation lives in the parent's frame, so the parent's world rotation is
                // kept for ValueAt(). It is read once: a parent that turns during the tween does
                // not change the axes used. Without a parent, or for a world rotation, the
                // identity leaves the turn unchanged.
                _frame = _local && parent ? parent->Rotation() : Math::Identity();
                // The size of the turn is the length of the angle vector: (30, 40, 0) counts as
                // 50.
                return Math::Magnitude(_euler);
            }
            case RotateMode::LocalAxisAdd:
                return Math::Magnitude(_euler);
        }
        return 0;
    }
    void Apply(float eased, float) override {
        const Quaternion value = ValueAt(eased);
        if (_local) {
            _transform.SetLocalRotation(value);
        } else {
            _transform.SetRotation(value);
        }
    }
    // The next loop starts where this one ends. _angle, _axis and _euler stay as they are, so a 90
    // degree turn adds another 90 per loop.
    void Increment() override { _start = ValueAt(1); }

private:
    // Computes the rotation from the stored start, not from the transform's current one, so errors
    // do not build up from step to step. The adding modes scale the angles before building the
    // quaternion, so 360 degrees at 0.5 is a real half turn; in Fast mode a full turn has the same
    // end as its start and gives no motion.
    Quaternion ValueAt(float eased) const {
        switch (_mode) {
            case RotateMode::Fast:
                // Multiplying on the right turns about the object's own axes. At eased = 1 this
                // gives _target, since the delta was taken as inverse(start) * target.
                return _start * Math::AngleAxis(_angle * eased, _axis);
            case RotateMode::LocalAxisAdd:
                return _start * Math::Euler(_euler * eased);
            // Multiplied by the parent's rotation, the frame and its inverse cancel, which leaves
            // the world turn applied to the start's world rotation.
            case RotateMode::WorldAxisAdd:
                // A turn about the world axes, expressed in the frame the rotation lives in.
                return glm::inverse(_frame) * Math::Euler(_euler * eased) * _frame * _start;
        }
        return _start;
    }

    Transform& _transform;
    bool _local;
    RotateMode _mode;
    Vector3 _euler;
    Quaternion _target;
    Quaternion _start = Math::Identity();
    // Stays the identity except in WorldAxisAdd on a local rotation with a parent.
    Quaternion _frame = Math::Identity();
    // Set and used in Fast mode only, together with _axis.
    float _angle = 0;
    Vector3 _axis{1, 0, 0};
};

// A half sine per swing: out along the punch, back past the start by `elasticity`, each
// swing a step smaller, 2 * vibrato + 1 swings in all.
class PunchAnimator final : public Animator {
public:
    // A negative vibrato counts as 0 and gives a single swing. The number of swings is odd, so the
    // first and the last both go along the punch.
    PunchAnimator(Transform& t, Channel channel, Vector3 punch, int vibrato, float elasticity)
        : _transform(t),
          _channel(channel),
          _punch(punch),
          _swings(2 * std::max(0, vibrato) + 1),
          _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

    float Start() override {
        _start = Read(_transform, _channel);
        return Math::Magnitude(_punch);
    }
    // Clamped, so a curve that overshoots cannot push the swing index out of range. Vibrato 2
    // gives 5 swings; at p = 0.3, q is 1.5, so swing 1 is half done, its amplitude is 4/5, and
    // with elasticity 0.5 the offset is -0.4 of the punch.
    void Apply(float eased, float) override {
        const float p = std::clamp(eased, 0.0f, 1.0f);
        if (p >= 1) {
            // Writes the exact start value, so repeated punches that run to their end leave no
            // rounding residue.
            Write(_transform, _channel, _start);
            return;
        }
        const float q = p * float(_swings);
        const int swing = std::min(int(q), _swings - 1);
        const float amplitude = float(_swings - swing) / float(_swings);
        // With elasticity 0 the odd swings stay flat at the start value, and the motion never goes
        // behind it.
        const float side = swing % 2 == 0 ? 1.0f : -_elasticity;
        const float offset = std::sin(Pi * (q - float(swing))) * amplitude * side;
        Write(_transform, _channel, _start + _punch * offset);
    }

private:
    Transform& _transform;
    Channel _channel;
    Vector3 _punch;
    int _swings;
    float _elasticity;
    Vector3 _start{0};
};

// Straight lines through precomputed random offsets, the last one zero.
class ShakeAnimator final : public Animator {
public:
    // The points are fixed for the animator's life, so each loop replays the same shake. There
    // must be at least one, as Apply() indexes into them; ShakePoints() gives two or more.
    ShakeAnimator(Transform& t, bool rotation, std::vector<Vector3> points)
        : _transform(t), _rotation(rotation), _points(std::move(points)) {}

    // Both values are captured, though _rotation decides which one Apply() uses.
    float Start() override {
        _startPosition = _transform.LocalPosition();
        _startRotation = _transform.LocalRotation();
        return 0;
    }
    void Apply(float eased, float) override {
        const float p = std::clamp(eased, 0.0f, 1.0f);
        Vector3 offset{0};
        if (p < 1) {
            const int n = int(_points.size());
            const float q = p * float(n);
            // Segment i runs from point i - 1, or from zero for the first, to point i. With 4
            // points and p = 0.375, q is 1.5: halfway from points[0] to points[1].
            const int segment = std::min(int(q), n - 1);
            const Vector3 from = segment == 0 ? Vector3(0) : _points[size_t(segment - 1)];
            offset = from + (_points[size_t(segment)] - from) * (q - float(segment));
        }
        if (_rotation) {
            // The offset is taken as Euler angles about the start rotation's own axes. At the end
            // the start is written back untouched, without a multiplication.
            _transform.SetLocalRotation(p < 1 ? _startRotation * Math::Euler(offset)
                                              : _startRotation);
        } else {
            _transform.SetLocalPosition(_startPosition + offset);
        }
    }

private:
    Transform& _transform;
    bool _rotation;
    std::vector<Vector3> _points;
    Vector3 _startPosition{0};
    Quaternion _startRotation = Math::Identity();
};

// Draws the random offsets when the tween is made. Each point lies roughly opposite the one
// before, turned aside by a random angle, which gives the back-and-forth of a shake.
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut, ShakeRandomness mode) {
    // Vibrato is a rate per second: 10 over 0.5 s gives 5 points. The minimum of 2 leaves one real
    // offset before the closing zero and keeps the fade's divisor above 0.
    const int count = std::max(2, int(std::lround(float(std::max(0, vibrato)) * duration)));
    // The largest sideways turn in degrees: randomness 90 gives 90 in Full mode and 22.5
    // otherwise.
    const float spread =
        std::clamp(randomness, 0.0f, 180.0f) * (mode == ShakeRandomness::Full ? 1.0f : 0.25f);
    RandomSource& random = Random::Source();
    std::vector<Vector3> points(size_t(count), Vector3(0));
    Vector3 direction = Math::Normalize(random.InsideUnitSphere());
    // Without a usable direction the whole shake would be zero, so a fixed one steps in.
    if (direction == Vector3(0)) direction = Math::Right;
    // Stops one short, which leaves the last point at zero and brings the shake back to its start.
    for (int i = 0; i + 1 < count; ++i) {
        if (i > 0) {
            // The cross product gives an axis at right angles to the direction, so the turn has
            // its full effect. It vanishes when the two vectors are parallel; Up is tried next,
            // and if the direction is itself along Up, Forward is perpendicular to it.
            Vector3 axis = Math::Normalize(glm::cross(direction, random.InsideUnitSphere()));
            if (axis == Vector3(0)) axis = Math::Normalize(glm::cross(direction, Math::Up));
            if (axis == Vector3(0)) axis = Math::Forward;
            // A spread of 0 gives exactly the opposite direction, a shake along one line.
            direction = Math::AngleAxis(random.Range(-spread, spread), axis) * -direction;
        }
        // With 5 points the factors are 1, 0.75, 0.5 and 0.25, ahead of the zero at the end.
        const float fade = fadeOut ? 1 - float(i) / float(count - 1) : 1;
        // Strength works per component, so an axis with strength 0 stays still.
        points[size_t(i)] = direction * strength * fade;
    }
    return points;
}

// The eased ground track plus `count` parabolic arcs even in time.
class JumpAnimator final : public Animator {
public:
    JumpAnimator(Transform& t, Channel channel, Vector3 end, float power, int count)
        : _transform(t), _channel(channel), _end(end), _power(power), _count(std::max(1, count)) {}

    float Start() override {
        _start = Read(_transform, _channel);
        _change = _end - _start;
        return Math::Magnitude(_change);
    }
    // The ease shapes only the travel to the end, while the arcs follow the unshaped time and so
    // last equally long under any ease.
    void Apply(float eased, float linear) override {
        Vector3 value = _start + _change * eased;
        const float q = std::clamp(linear, 0.0f, 1.0f) * float(_count);
        // Position within the current arc, from 0 to 1. The limit keeps linear = 1 in the last arc
        // at phase 1, where the height is 0.
        const float phase = q - float(std::min(int(q), _count - 1));
        // 4 * phase * (1 - phase) peaks at 1 in mid-arc, so _power is the height of a jump. With
        // two jumps, linear = 0.25 gives phase 0.5, the top of the first.
        value.y += _power * 4 * phase * (1 - phase);
        Write(_transform, _channel, value);
    }
    void Increment() override { _start += _change; }

private:
    Transform& _transform;
    Channel _channel;
    Vector3 _end;
    float _power;
    int _count;
    Vector3 _start{0}, _change{0};
};

// The colour operators work on all four components, alpha included, and do not clamp, so an
// overshooting ease can give the setter values outside 0 to 1.
Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color operator*(Color a, float k) {
    return {a.r * k, a.g * k, a.b * k, a.a * k};
}
// These overloads give ValueAnimator one way to measure a change, whatever its value type.
float Length(float v) {
    return std::fabs(v);
}
float Length(Vector2 v) {
    return glm::length(v);
}
float Length(Vector3 v) {
    return glm::length(v);
}
float Length(Color c) {
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a);
}

template <class V>
class ValueAnimator final : public Animator {
public:
    ValueAnimator(std::function<V()> getter, std::function<void(V)> setter, V end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    // The getter is called once per start. Later changes to the value from elsewhere are not
    // noticed, and the next Apply() overwrites them. Without a getter the tween starts from V{}.
    float Start() override {
        _start = _getter ? _getter() : V{};
        _change = _end - _start;
        return Length(_change);
    }
    void Apply(float eased, float) override {
        // Calling an empty std::function would throw, so a missing setter makes the step do
        // nothing.
        if (_setter) _setter(_start + _change * eased);
    }
    void Increment() override { _start = _start + _change; }

private:
    std::function<V()> _getter;
    std::function<void(V)> _setter;
    V _end;
    V _start{}, _change{};
};

// The common end of every function here that makes a tween with an animator. The pool takes
// ownership of the animator, and the caller gets a handle that holds just the key.
Tween Make(TweenTarget target, std::unique_ptr<Animator> animator, float duration) {
    return Tween(Detail::CurrentPool().Create(Kind::Tweener, std::move(target), std::move(animator),
                                              duration));
}

Tween MakeVector(Transform& t, Channel channel, Vector3 end, int axis, float duration) {
    return Make(TweenTarget(t), std::make_unique<VectorAnimator>(t, channel, end, axis), duration);
}

// The zeros on the other axes are placeholders, which VectorAnimator::Start() replaces with the
// transform's values.
Vector3 OnAxis(int axis, float value) {
    Vector3 v{0};
    v[axis] = value;
    return v;
}

Tween MakeRotation(Transform& t, bool local, RotateMode mode, Vector3 euler, Quaternion target,
                   float duration) {
    return Make(TweenTarget(t), std::make_unique<RotationAnimator>(t, local, mode, euler, target),
                duration);
}

template <class V>
Tween MakeValue(TweenTarget target, std::function<V()> getter, std::function<void(V)> setter, V end,
                float duration) {
    return Make(std::move(target),
                std::make_unique<ValueAnimator<V>>(std::move(getter), std::move(setter), end),
                duration);
}

// The running pool, when the current run has made one.
TweenPool* ExistingPool() {
    // Looks without creating anything, so killing, pausing or asking about tweens outside a run,
    // or before the manager exists, simply finds none.
    if (!Runtime::HasCurrent()) return nullptr;
    TweenManager* manager = Runtime::Current().FindService<TweenManager>();
    return manager ? &manager->Pool() : nullptr;
}

// Shared walk behind the bulk operations and the IsTweening queries. Gives the pool's count, or 0
// without a pool.
int ForEachRunning(const std::function<bool(const Slot&)>& match,
                   const std::function<void(TweenPool&, uint32_t)>& action) {
    TweenPool* pool = ExistingPool();
    if (!pool) return 0;
    return pool->ForEachRunning(match, [&](uint32_t index) { action(*pool, index); });
}

bool HasId(const Slot& s, const TweenId& id) {
    // An unset id matches nothing; otherwise KillById with a default id could hit tweens that were
    // given none. A slot may have no cold part, hence the test before reading it.
    return id.IsSet() && s.cold && s.cold->id == id;
}

}  // namespace

Tween Move(Transform& t, Vector3 end, float d) {
    // Axis -1 moves all three components; the single-axis versions below pass 0, 1 or 2 and leave
    // the others free for other tweens.
    return MakeVector(t, Channel::Position, end, -1, d);
}
Tween MoveX(Transform& t, float end, float d) {
    return MakeVector(t, Channel::Position, OnAxis(0, end), 0, d);
}
Tween MoveY(Transform& t, float end, float d) {
    return MakeVector(t, Channel::Position, OnAxis(1, end), 1, d);
}
Tween MoveZ(Transform& t, float end, float d) {
    return MakeVector(t, Channel::Position, OnAxis(2, end), 2, d);
}
Tween LocalMove(Transform& t, Vector3 end, float d) {
    return MakeVector(t, Channel::LocalPosition, end, -1, d);
}
Tween LocalMoveX(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalPosition, OnAxis(0, end), 0, d);
}
Tween LocalMoveY(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalPosition, OnAxis(1, end), 1, d);
}
Tween LocalMoveZ(Transform& t, float end, float d) {
    return MakeVector(t, Channel::LocalPosition, OnAxis(2, end), 2, d);
}

// Passes the angles both as given and as a quaternion: the adding modes use the first, Fast the
// second.
Tween Rotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
    return MakeRotation(t, false, mode, euler, Math::Euler(euler), d);
}
Tween Rotate(Transform& t, Quaternion end, float d) {
    // A quaternion target has no angles to add, so the mode is fixed to Fast and the zero vector
    // goes unused.
    return MakeRotation(t, false, RotateMode::Fast, Vector3(0), end, d);
}
Tween LocalRotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
    return MakeRotation(t, true, mode, euler, Math::Euler(euler), d);
}
Tween LocalRotate(Transform& t, Quaternion end, float d) {
    return MakeRotation(t, true, RotateMode::Fast, Vector3(0), end, d);
}

Tween Scale(Transform& t, Vector3 end, float d) {
    return MakeVector(t, Channel::LocalScale, end, -1, d);
}
Tween Scale(Transform& t, float end, float d) {
    return Scale(t, Vector3(end), d);
}

Tween PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Make(TweenTarget(t),
                std::make_unique<PunchAnimator>(t, Channel::LocalScale, punch, vibrato, elasticity),
                d);
}
Tween PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Make(
        TweenTarget(t),
        std::make_unique<PunchAnimator>(t, Channel::LocalPosition, punch, vibrato, elasticity), d);
}

// The points are drawn here, from the duration as passed.
Tween ShakeRotation(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut, ShakeRandomness mode) {
    return Make(TweenTarget(t),
                std::make_unique<ShakeAnimator>(
                    t, true, ShakePoints(d, strength, vibrato, randomness, fadeOut, mode)),
                d);
}
Tween ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness,
                    bool fadeOut, ShakeRandomness mode) {
    return ShakeRotation(t, d, Vector3(strength), vibrato, randomness, fadeOut, mode);
}
Tween ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut, ShakeRandomness mode) {
    return Make(TweenTarget(t),
                std::make_unique<ShakeAnimator>(
                    t, false, ShakePoints(d, strength, vibrato, randomness, fadeOut, mode)),
                d);
}

Tween Jump(Transform& t, Vector3 end, float power, int count, float d) {
    return Make(TweenTarget(t),
                std::make_unique<JumpAnimator>(t, Channel::Position, end, power, count), d);
}
Tween LocalJump(Transform& t, Vector3 end, float power, int count, float d) {
    return Make(TweenTarget(t),
                std::make_unique<JumpAnimator>(t, Channel::LocalPosition, end, power, count), d);
}

Tween To(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
         float end, float duration) {
    return MakeValue<float>(std::move(target), std::move(getter), std::move(setter), end, duration);
}
Tween To(TweenTarget target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
         Vector2 end, float duration) {
    return MakeValue<Vector2>(std::move(target), std::move(getter), std::move(setter), end,
                              duration);
}
Tween To(TweenTarget target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
         Vector3 end, float duration) {
    return MakeValue<Vector3>(std::move(target), std::move(getter), std::move(setter), end,
                              duration);
}
Tween To(TweenTarget target, std::function<Color()> getter, std::function<void(Color)> setter,
         Color end, float duration) {
    return MakeValue<Color>(std::move(target), std::move(getter), std::move(setter), end, duration);
}

// A tween without an animator whose duration is the wait and whose completion callback is the call
// itself.
Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    TweenPool& pool = Detail::CurrentPool();
    const Detail::TweenKey key = pool.Create(Kind::Empty, TweenTarget(), nullptr, seconds);
    Slot& s = pool.At(key.index);
    s.unscaled = ignoreTimeScale;
    s.ease = Ease::Linear;
    s.Cold().onComplete = std::move(callback);
    return Tween(key);
}

// Gives the number of tweens matched. With `complete` false the pool is asked to kill them without
// completing them first.
int Kill(const TweenTarget& target, bool complete) {
    return ForEachRunning([&](const Slot& s) { return s.target.Matches(target); },
                          [&](TweenPool& pool, uint32_t i) { pool.Kill(i, complete); });
}
int KillById(const TweenId& id, bool complete) {
    return ForEachRunning([&](const Slot& s) { return HasId(s, id); },
                          [&](TweenPool& pool, uint32_t i) { pool.Kill(i, complete); });
}
int KillAll(bool complete) {
    return ForEachRunning([](const Slot&) { return true; },
                          [&](TweenPool& pool, uint32_t i) { pool.Kill(i, complete); });
}
int Pause(const TweenTarget& target) {
    // Only sets the flag. Tweens that were already paused match too, so the result is not a count
    // of changes.
    return ForEachRunning([&](const Slot& s) { return s.target.Matches(target); },
                          [](TweenPool& pool, uint32_t i) { pool.At(i).paused = true; });
}
int Play(const TweenTarget& target) {
    return ForEachRunning([&](const Slot& s) { return s.target.Matches(target); },
                          [](TweenPool& pool, uint32_t i) { pool.At(i).paused = false; });
}
int PauseById(const TweenId& id) {
    return ForEachRunning([&](const Slot& s) { return HasId(s, id); },
                          [](TweenPool& pool, uint32_t i) { pool.At(i).paused = true; });
}
int PlayById(const TweenId& id) {
    return ForEachRunning([&](const Slot& s) { return HasId(s, id); },
                          [](TweenPool& pool, uint32_t i) { pool.At(i).paused = false; });
}
// The action is empty because the count alone answers. Paused tweens count as well: Play() finds
// them through the same walk.
bool IsTweening(const TweenTarget& target) {
    return ForEachRunning([&](const Slot& s) { return s.target.Matches(target); },
                          [](TweenPool&, uint32_t) {}) > 0;
}
bool IsTweeningId(const TweenId& id) {
    return ForEachRunning([&](const Slot& s) { return HasId(s, id); },
                          [](TweenPool&, uint32_t) {}) > 0;
}

namespace Detail {
namespace {

// Runs `fn` on the slot if the key still leads to one. A stale handle is ignored without a
// message, so setters may be called on a tween that has already ended.
template <class Fn>
void WithSlot(TweenKey key, Fn&& fn) {
    if (TweenPool* pool = PoolOf(key)) {
        if (Slot* s = pool->Find(key)) fn(*pool, *s);
    }
}

// The reading counterpart of WithSlot(): a stale key gives `none`.
template <class Result, class Fn>
Result Query(TweenKey key, Result none, Fn&& fn) {
    if (TweenPool* pool = PoolOf(key)) {
        if (Slot* s = pool->Find(key)) return fn(*s);
    }
    return none;
}

// A tween with a parent has its place on that sequence's timeline, which was worked out from its
// loops and delay, so changing them later is refused with an error.
bool Configurable(const Slot& s, const char* what) {
    if (s.parent == NoSlot) return true;
    Log::Error("Tween: {} cannot change once the tween is in a sequence", what);
    return false;
}

}  // namespace

void SetEase(TweenKey key, Ease ease) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.ease = ease; });
}
void SetLoops(TweenKey key, int loops, LoopType type) {
    WithSlot(key, [&](TweenPool&, Slot& s) {
        if (!Configurable(s, "loops")) return;
        // Any negative number means endless and is stored as -1, while 0 becomes 1: -5 gives -1, 0
        // gives 1, 3 gives 3.
        s.loops = loops < 0 ? -1 : std::max(1, loops);
        s.loopType = type;
    });
}
void SetDelay(TweenKey key, float seconds) {
    WithSlot(key, [&](TweenPool&, Slot& s) {
        // Changing the delay after the start is ignored silently, whereas a tween in a sequence
        // logs an error first. Negative delays become 0.
        if (!Configurable(s, "the delay") || s.started) return;
        s.delay = std::max(0.0f, seconds);
    });
}
void SetSpeedBased(TweenKey key, bool speedBased) {
    WithSlot(key, [&](TweenPool&, Slot& s) {
        // Limited to tweens with an animator, whose Start() reports the distance to cover.
        // Sequences and delayed calls are skipped without a message.
        if (s.kind != Kind::Tweener || s.started || !Configurable(s, "speed-based timing")) return;
        s.speedBased = speedBased;
    });
}
void SetUpdate(TweenKey key, bool independentOfTimeScale) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.unscaled = independentOfTimeScale; });
}
void SetId(TweenKey key, TweenId id) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.Cold().id = std::move(id); });
}
void SetTarget(TweenKey key, TweenTarget target) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.target = std::move(target); });
}
void SetAutoKill(TweenKey key, bool autoKill) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.autoKill = autoKill; });
}
void OnComplete(TweenKey key, std::function<void()> fn) {
    // There is one callback, not a list: a second call replaces the first, and on a DelayedCall
    // tween it replaces the delayed call itself.
    WithSlot(key, [&](TweenPool&, Slot& s) { s.Cold().onComplete = std::move(fn); });
}
void OnStepComplete(TweenKey key, std::function<void()> fn) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.Cold().onStepComplete = std::move(fn); });
}
void OnKill(TweenKey key, std::function<void()> fn) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.Cold().onKill = std::move(fn); });
}
void OnUpdate(TweenKey key, std::function<void()> fn) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.Cold().onUpdate = std::move(fn); });
}
void OnStart(TweenKey key, std::function<void()> fn) {
    WithSlot(key, [&](TweenPool&, Slot& s) { s.Cold().onStart = std::move(fn); });
}
void Pause(TweenKey key) {
    WithSlot(key, [](TweenPool&, Slot& s) { s.paused = true; });
}
void Play(TweenKey key) {
    WithSlot(key, [](TweenPool&, Slot& s) { s.paused = false; });
}
void Kill(TweenKey key, bool complete) {
    // The bare index is good enough here because WithSlot() has just checked the whole key.
    WithSlot(key, [&](TweenPool& pool, Slot&) { pool.Kill(key.index, complete); });
}
void Complete(TweenKey key) {
    WithSlot(key, [&](TweenPool& pool, Slot& s) {
        pool.Complete(key.index);
        // Checked after completing, since the tween may by then be gone or may not have reached
        // its end. False avoids completing it a second time.
        if (s.alive && s.complete && s.autoKill) pool.Kill(key.index, false);
    });
}
bool IsActive(TweenKey key) {
    return Query(key, false, [](const Slot&) { return true; });
}
bool IsPlaying(TweenKey key) {
    // Also true while the delay is still running, as `started` is not looked at.
    return Query(key, false, [](const Slot& s) { return !s.paused && !s.complete; });
}
bool IsComplete(TweenKey key) {
    return Query(key, false, [](const Slot& s) { return s.complete; });
}
float Duration(TweenKey key, bool includeLoops) {
    return Query(key, 0.0f, [&](const Slot& s) {
        // The length of a speed-based tween is unknown until Start() has measured the distance, so
        // 0 is given until then; a stale handle gives 0 too.
        if (s.speedBased && !s.started) return 0.0f;
        if (!includeLoops) return float(s.duration);
        // Endless tweens give -1; otherwise 2 s with 3 loops gives 6.
        return s.loops < 0 ? -1.0f : float(s.duration * s.loops);
    });
}
float Elapsed(TweenKey key, bool includeLoops) {
    return Query(key, 0.0f, [&](const Slot& s) {
        if (!s.started) return 0.0f;
        // `played` runs on across loops, so the finished ones are subtracted: 5 s played in loops
        // of 2 s, at loopIndex 2, leaves 1 s.
        return float(includeLoops ? s.played : s.played - s.loopIndex * s.duration);
    });
}

}  // namespace Detail
}  // namespace Engine::Tweening
