/*
 * Vector, quaternion and scalar helpers built on GLM, with angles in degrees at the interface and
 * radians inside. Inputs too short to have a direction give a fixed fallback, such as zero or the
 * identity, instead of dividing by almost nothing. The rotation functions build on one another:
 * AngleAxis normalises its axis for Euler and FromToRotation, and RotateTowards relies on Angle
 * and Slerp.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

Vector3 Normalize(Vector3 v) {
    float length = glm::length(v);
    return length < Epsilon ? Zero : v / length;
}

Vector2 Normalize(Vector2 v) {
    float length = glm::length(v);
    return length < Epsilon ? Vector2(0) : v / length;
}

float Angle(Vector3 a, Vector3 b) {
    // Doubles keep the product of the two squared lengths from overflowing or vanishing as it
    // could in float.
    double denominator = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
    if (denominator < 1e-15) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    double cosine = std::clamp(double(glm::dot(a, b)) / denominator, -1.0, 1.0);
    return float(std::acos(cosine) * double(Rad2Deg));
}

// The sign tells on which side of the axis the turn from a to b runs: X to Y about +Z gives 90, Y
// to X gives -90. A zero dot product counts as positive.
float SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
    float unsignedAngle = Angle(a, b);
    float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Near 1, acos turns rounding noise into visible angles, so differences below about 0.16
    // degrees read as 0.
    return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * Rad2Deg;
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::length(forward) < Epsilon) return Identity();
    Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    // A zero up vector lands here as well. The substitute axis is Right unless forward lies close
    // to it, so the cross product cannot vanish.
    if (glm::length(x) < Epsilon) {
        // Up is parallel to forward: any perpendicular right axis will do.
        x = glm::cross(std::abs(z.x) < 0.9f ? Right : Forward, z);
        x = glm::cross(glm::cross(z, x), z);
    }
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below. For rotations 90 degrees apart and a limit of 30, the slerp
    // factor is 1/3.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
    // EulerAngles depends on this order.
    return AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward);
}

static float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay below
    // 360.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

Vector3 EulerAngles(Quaternion q) {
    // Decompose R = Ry * Rx * Rz: row 2 of R gives the pitch, the rest yaw and roll.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);  // m[col][row]
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // With pitch at almost 90 degrees either way, yaw and roll turn about the same axis and cannot
    // be told apart, so the whole turn goes to yaw and roll is 0.
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {Wrap360(pitch * Rad2Deg), Wrap360(yaw * Rad2Deg), Wrap360(roll * Rad2Deg)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 unit = Normalize(axis);
    if (unit == Zero) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, unit);
}

void ToAngleAxis(Quaternion rotation, float& degrees, Vector3& axis) {
    Quaternion q = glm::normalize(rotation);
    // Negating keeps the rotation but makes w positive, so the reported angle lies within 0 to
    // 180.
    if (q.w < 0) q = -q;
    float sinHalf = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    degrees = 2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f)) * Rad2Deg;
    // With almost no rotation the axis is undefined, so Right stands in to avoid dividing by
    // nearly zero.
    axis = sinHalf < 1e-6f ? Right : Vector3(q.x, q.y, q.z) / sinHalf;
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Normalize(from), b = Normalize(to);
    if (a == Zero || b == Zero) return Identity();
    float dot = glm::dot(a, b);
    if (dot > 1.0f - 1e-6f) return Identity();
    // For opposite directions the cross product of a and b vanishes, so a half turn is made about
    // an axis perpendicular to a. Up replaces Right when a is parallel to Right.
    if (dot < -1.0f + 1e-6f) {
        Vector3 axis = glm::cross(Right, a);
        if (glm::length(axis) < Epsilon) axis = glm::cross(Up, a);
        return AngleAxis(180.0f, axis);
    }
    return AngleAxis(std::acos(dot) * Rad2Deg, glm::cross(a, b));
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works on reversed ranges: from 10 to 0, the value 7.5 gives 0.25.
float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}
float Repeat(float t, float length) {
    // Floor rounds down for negatives too: -90 with length 360 gives 270. The clamp catches
    // rounding at either end.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Takes the shorter way round: 350 to 10 gives 20, and 10 to 350 gives -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

// Moves like a critically damped spring. The caller keeps velocity between calls, since each call
// reads and updates it. A deltaTime of 0 leaves position and velocity unchanged, apart from
// rounding.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the distance the spring sees; goal is then a point nearer than
    // the target.
    if (glm::length(change) > maxChange) change = Normalize(change) * maxChange;
    Vector3 goal = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 result = goal + (change + temp) * decay;
    // Never overshoot the target.
    if (glm::dot(target - current, result - target) > 0) {
        result = target;
        // The result has just been set to the target, so this makes the velocity zero and the next
        // call starts from rest.
        velocity = (result - target) / std::max(deltaTime, 1e-6f);
    }
    return result;
}

float Magnitude(Vector3 v) { return glm::length(v); }
float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }
float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }
// Ignores height: only X and Z count.
float HorizontalDistance(Vector3 a, Vector3 b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace Engine::Math
