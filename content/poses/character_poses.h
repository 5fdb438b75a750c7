#pragma once
// The characters' procedural poses, drawn on top of where their parts stand: the body
// states of content/characters/character_animators.h move the parts of the model under the
// Animator (run bob and arm swing, idle breathing, attack lunge, stun sway, victory jump; the
// first-person hands bob, work, spray and flinch). Draw-time only: nothing here changes a
// transform, so what the game measures is the pose-free body. A state without a pose, a
// renderer under no live animator (a dead survivor's ragdoll switches it off) and a prop
// layer draw as they stand.

#include <string_view>

#include "engine/math/math.h"

namespace Engine {
class Renderer;
}

namespace Shadehold::Content {

// What a part of a model is, read from its name ("ArmL", "HandR", "Head", ...); everything
// else moves with the body.
enum class BodyPart { Body, Head, ArmLeft, ArmRight, LegLeft, LegRight, HandLeft, HandRight };
BodyPart BodyPartNamed(std::string_view name);

// The pose of one part in its model's own space (metres, +Y up, +Z forward) for `state` at
// `normalizedTime` (whole numbers are loops). `pivot` is where the part turns: the shoulder
// or hip of a limb, the model's feet for the rest. Identity for a state without a pose.
Engine::Matrix4 PartPose(std::string_view state, float normalizedTime, BodyPart part,
                         Engine::Vector3 pivot);

// The scene renderer's pose hook: the world-space pose of the part `renderer` belongs to,
// under the nearest live Animator above it; identity when there is none.
Engine::Matrix4 CharacterPose(const Engine::Renderer& renderer);

}  // namespace Shadehold::Content
