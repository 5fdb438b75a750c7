/*
 * Computes a draw-time matrix for a character's part from the state and time of the Animator above
 * it. CharacterPose climbs from the renderer to that Animator, works out which part it is and
 * where it pivots, and asks PartPose for the motion in model space. PartPose picks a small formula
 * by state name, which returns an offset and a turn for the part. Nothing is stored between calls,
 * so the same state, time and part give the same pose.
 */
#include "content/poses/character_poses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace Shadehold::Content {

using Engine::Matrix4;
using Engine::Vector3;

namespace {

constexpr float Tau = 6.2831853f;
// Parts sit at most this many objects below their animator (a spray can in a hand).
constexpr int MaxPartDepth = 4;

// A pose as an offset and a turn (degrees about X, then Y, then Z) about the pivot.
struct Motion {
    Vector3 offset{0};
    Vector3 turn{0};
};

bool IsArm(BodyPart part) {
    return part == BodyPart::ArmLeft || part == BodyPart::ArmRight;
}
bool IsLeg(BodyPart part) {
    return part == BodyPart::LegLeft || part == BodyPart::LegRight;
}
bool IsHand(BodyPart part) {
    return part == BodyPart::HandLeft || part == BodyPart::HandRight;
}
// +1 for the right side, -1 for the left, 0 for the middle.
float Side(BodyPart part) {
    if (part == BodyPart::ArmRight || part == BodyPart::LegRight || part == BodyPart::HandRight)
        return 1;
    if (part == BodyPart::ArmLeft || part == BodyPart::LegLeft || part == BodyPart::HandLeft)
        return -1;
    return 0;
}

// Within a loop, 0..1.
float Cycle(float t) {
    // Floor keeps negative times in range too: 2.25 gives 0.25 and -0.25 gives 0.75.
    return t - std::floor(t);
}
// 0 -> 1 -> 0 over a one-shot state.
float Swell(float t) {
    // The clamp leaves a state held past its end at rest instead of letting it swing again.
    return std::sin(float(M_PI) * std::clamp(t, 0.0f, 1.0f));
}

Motion Idle(float t, BodyPart part) {
    const float breath = std::sin(Tau * Cycle(t));
    // The angle runs from 0 to 6 degrees on the right and 0 to -6 on the left, so an arm never
    // swings past its rest position.
    if (IsArm(part)) return {{0, 0.01f * breath, 0}, {0, 0, Side(part) * 3 * (1 + breath)}};
    if (IsLeg(part)) return {};
    return {{0, 0.012f * breath, 0}, {}};
}

Motion Run(float t, BodyPart part) {
    const float stride = std::sin(Tau * Cycle(t));
    // The absolute value gives two bobs per cycle, one for each step. Legs get no bob.
    const Vector3 bob(0, 0.06f * std::abs(stride), 0);
    // Arms swing against the leg on their side.
    if (IsArm(part)) return {bob, {Side(part) * 35 * stride, 0, 0}};
    // At t = 0.25 the stride is 1: the right leg turns -30 degrees while the right arm turns +35,
    // and the left side mirrors both.
    if (IsLeg(part)) return {{}, {-Side(part) * 30 * stride, 0, 0}};
    return {bob, {}};
}

Motion Lunge(float t, BodyPart part, float reach, float armLift) {
    const float s = Swell(t);
    const Vector3 forward(0, 0, reach * s);
    if (IsArm(part)) return {forward, {-armLift * s, 0, 0}};
    // Legs follow at half the reach, so the body leans out over them: at the middle of an attack
    // the body is 0.45 m forward and the legs 0.225 m.
    if (IsLeg(part)) return {forward * 0.5f, {}};
    return {forward, {12 * s, 0, 0}};
}

Motion Stun(float t, BodyPart part) {
    const float sway = std::sin(Tau * 2 * Cycle(t));
    if (part == BodyPart::Head) return {{0.05f * sway, 0, 0}, {0, 0, 16 * sway}};
    // The sway of 8 degrees is smaller than the spread of 10, so the right arm stays between 2 and
    // 18 degrees and the left between -18 and -2.
    if (IsArm(part)) return {{0.05f * sway, 0, 0}, {0, 0, Side(part) * 10 + 8 * sway}};
    if (IsLeg(part)) return {};
    return {{0.05f * sway, 0, 0}, {0, 0, 6 * sway}};
}

Motion Victory(float t, BodyPart part) {
    // Two hops per loop, each 0.35 m high at its peak; the raised arms wave between 135 and 165
    // degrees, also twice per loop.
    const float hop = std::abs(std::sin(Tau * Cycle(t)));
    const Vector3 lift(0, 0.35f * hop, 0);
    // Arms overhead, waving.
    if (IsArm(part)) return {lift, {0, 0, Side(part) * (150 + 15 * std::sin(2 * Tau * Cycle(t)))}};
    return {lift, {}};
}

Motion Hands(std::string_view state, float t, BodyPart part) {
    if (!IsHand(part)) return {};
    const float wave = std::sin(Tau * Cycle(t));
    if (state == "HandsIdle") return {{0, 0.01f * wave, 0}, {}};
    if (state == "HandsRun") return {{0.02f * wave, 0.03f * std::abs(wave), 0}, {}};
    // Side has opposite signs for the two hands, so one moves up and forward while the other moves
    // down and back.
    if (state == "HandsWorks")
        return {{0, 0.02f * wave * Side(part), 0.05f * wave * Side(part)}, {}};
    if (state == "HandsAttack") {
        // The right hand leads and the left follows at 30 percent: at t = 0.5 they are 0.12 m and
        // 0.036 m forward.
        const float push = part == BodyPart::HandRight ? Swell(t) : 0.3f * Swell(t);
        return {{0, 0.04f * push, 0.12f * push}, {-25 * push, 0, 0}};
    }
    if (state == "HandsHit")
        return {{0, -0.05f * Swell(t), -0.08f * Swell(t)}, {20 * Swell(t), 0, 0}};
    return {};
}

bool HasPose(std::string_view state) {
    using namespace std::string_view_literals;
    // Must list the same states as MotionOf and Hands: PartPose returns identity for a name
    // missing here, even if a formula exists for it.
    constexpr std::array Posed{"Idle"sv,       "Run"sv,         "Attack"sv,    "KillPlayer"sv,
                               "Stun"sv,       "Victory"sv,     "HandsIdle"sv, "HandsRun"sv,
                               "HandsWorks"sv, "HandsAttack"sv, "HandsHit"sv};
    return std::find(Posed.begin(), Posed.end(), state) != Posed.end();
}

Motion MotionOf(std::string_view state, float t, BodyPart part) {
    if (state == "Idle") return Idle(t, part);
    if (state == "Run") return Run(t, part);
    if (state == "Attack") return Lunge(t, part, 0.45f, 80);
    if (state == "KillPlayer") return Lunge(t, part, 0.6f, 110);
    if (state == "Stun") return Stun(t, part);
    if (state == "Victory") return Victory(t, part);
    return Hands(state, t, part);
}

bool StartsWith(std::string_view name, std::string_view prefix) {
    return name.substr(0, prefix.size()) == prefix;
}

}  // namespace

BodyPart BodyPartNamed(std::string_view name) {
    const bool left = name.ends_with('L'), right = name.ends_with('R');
    // A limb needs both the prefix and the side letter: "ArmL" is the left arm, while plain "Arm"
    // falls through to Body. Head has to match exactly.
    if (StartsWith(name, "Arm") && (left || right))
        return left ? BodyPart::ArmLeft : BodyPart::ArmRight;
    if (StartsWith(name, "Leg") && (left || right))
        return left ? BodyPart::LegLeft : BodyPart::LegRight;
    if (StartsWith(name, "Hand") && (left || right))
        return left ? BodyPart::HandLeft : BodyPart::HandRight;
    if (name == "Head") return BodyPart::Head;
    return BodyPart::Body;
}

Matrix4 PartPose(std::string_view state, float normalizedTime, BodyPart part, Vector3 pivot) {
    // A NaN or infinite time would spread through the sines into the whole matrix.
    if (!HasPose(state) || !std::isfinite(normalizedTime)) return Matrix4(1);
    const Motion motion = MotionOf(state, normalizedTime, part);
    const Vector3 radians = motion.turn * Engine::Math::Deg2Rad;
    // The product is Y * X * Z, so a point is turned about Z first, then X, then Y. The present
    // motions each turn about a single axis, where the order makes no difference.
    Matrix4 turn = glm::rotate(Matrix4(1), radians.y, {0, 1, 0});
    turn = glm::rotate(turn, radians.x, {1, 0, 0});
    turn = glm::rotate(turn, radians.z, {0, 0, 1});
    // Moves the pivot to the origin, turns, and moves it back, so the pivot itself shifts only by
    // the offset.
    return glm::translate(Matrix4(1), motion.offset + pivot) * turn *
           glm::translate(Matrix4(1), -pivot);
}

Matrix4 CharacterPose(const Engine::Renderer& renderer) {
    const Engine::Transform* part = &renderer.GetTransform();
    for (int depth = 0; depth < MaxPartDepth && part; ++depth) {
        const Engine::Transform* model = part->Parent();
        if (!model) return Matrix4(1);
        const auto* animator = model->GetGameObject().GetComponent<Engine::Animator>();
        if (!animator) {
            // Climbing makes `part` the direct child of the Animator's object in the end, so
            // something held in a hand takes the hand's name, pivot and pose.
            part = model;
            continue;
        }
        // A switched-off Animator ends the search; one further up is not tried.
        if (!animator->IsActiveAndEnabled() || animator->LayerCount() == 0) return Matrix4(1);
        // Halfway through a blend the target state takes over.
        const bool next = animator->IsInTransition(0) && animator->TransitionProgress(0) > 0.5f;
        const std::string& state =
            next ? animator->NextStateName(0) : animator->CurrentStateName(0);
        const float time = next ? animator->NextNormalizedTime(0) : animator->NormalizedTime(0);
        const BodyPart kind = BodyPartNamed(part->GetGameObject().Name());
        Vector3 pivot(0);
        if (kind != BodyPart::Body && kind != BodyPart::Head) {
            // Hands turn about their own origin. Arms and legs turn about the top of their mesh: a
            // limb at y = 1 with bounds up to 0.5 and a scale of 0.6 pivots at y = 1.3.
            pivot = part->LocalPosition();
            if (const auto* limb = part->GetGameObject().GetComponent<Engine::Renderer>();
                limb && (IsArm(kind) || IsLeg(kind)))
                pivot.y += limb->LocalBounds().Max().y * part->LocalScale().y;
        }
        const Matrix4 toWorld = model->LocalToWorldMatrix();
        // Goes from world to model space, applies the pose there and returns, so the result can be
        // applied after the part's own world matrix.
        return toWorld * PartPose(state, time, kind, pivot) * glm::inverse(toWorld);
    }
    return Matrix4(1);
}

}  // namespace Shadehold::Content
