#pragma once
// Vector math of the engine. World convention: +Y up, +Z forward, +X right; a positive yaw
// (rotation about +Y) turns +Z towards +X, a positive pitch (about +X) looks down.
// Angles are degrees unless a name says radians.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Math {

inline constexpr float Epsilon = 0.00001f;  // vectors shorter than this count as zero
inline constexpr float Rad2Deg = 57.29577951308232f;
inline constexpr float Deg2Rad = 0.017453292519943295f;

inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Zero{0, 0, 0};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// The unit vector along v, or zero when |v| < Epsilon.
Vector3 Normalize(Vector3 v);
Vector2 Normalize(Vector2 v);

// Unsigned angle between two vectors, 0..180. 0 when |a|·|b| < 1e-15; the cosine is clamped.
float Angle(Vector3 a, Vector3 b);
// Signed angle from a to b about `axis`, -180..180.
float SignedAngle(Vector3 a, Vector3 b, Vector3 axis);
// Angle between two rotations, 0..180.
float Angle(Quaternion a, Quaternion b);

// Rotation whose +Z looks along `forward` and whose +Y is as close to `up` as possible.
// A forward shorter than Epsilon gives the identity.
Quaternion LookRotation(Vector3 forward, Vector3 up = Up);
// Rotation from `from` towards `to` by at most maxDegrees (never overshoots).
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
// Rotation applying z (roll), then x (pitch), then y (yaw); degrees.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// Inverse of Euler: each angle in [0, 360).
Vector3 EulerAngles(Quaternion rotation);
Quaternion AngleAxis(float degrees, Vector3 axis);
// Axis and angle (degrees) of a rotation; identity gives angle 0 and axis +X.
void ToAngleAxis(Quaternion rotation, float& degrees, Vector3& axis);
Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to 0..1
Quaternion FromToRotation(Vector3 from, Vector3 to);

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to 0..1
float Lerp(float a, float b, float t);        // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float Clamp01(float value);
float Repeat(float t, float length);
// Smallest difference between two angles, -180..180.
float DeltaAngle(float current, float target);
// Critically damped spring towards target; velocity is carried between calls.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = 1e30f);

float Magnitude(Vector3 v);
float SqrMagnitude(Vector3 v);
float Distance(Vector3 a, Vector3 b);
// Distance in the horizontal plane (y ignored).
float HorizontalDistance(Vector3 a, Vector3 b);

}  // namespace Math
}  // namespace Engine
