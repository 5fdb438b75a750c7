#pragma once
// Helpers the character templates share: primitive body parts, materials, the named clips,
// and the step that puts a brain's frame before its body's.

#include <memory>
#include <string>
#include <string_view>

#include "content/characters/character_animators.h"
#include "content/characters/character_tuning.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/effects/particle_system.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/text_label_3d.h"

namespace Shadehold::Content::CharacterParts {

using MaterialPtr = std::shared_ptr<Engine::Material>;

MaterialPtr MakeMaterial(std::string name, Engine::Color color, std::string texture = {});

// An empty child at a local position.
Engine::GameObject& Child(std::string name, Engine::GameObject& parent,
                          Engine::Vector3 localPosition = Engine::Vector3(0));
// A child drawn as a primitive of `size` (metres) at a local position.
Engine::Renderer& Part(std::string name, Engine::GameObject& parent, Engine::MeshKind mesh,
                       Engine::Vector3 localPosition, Engine::Vector3 size, MaterialPtr material);

// A child with a sound source; spatialBlend 0 is 2D, 1 fully 3D up to `maxDistance` metres.
Engine::AudioSource& Source(std::string name, Engine::GameObject& parent, float spatialBlend,
                            float maxDistance);

// A child with a particle effect that waits to be played.
Engine::ParticleSystem& Effect(std::string name, Engine::GameObject& parent,
                               Engine::Vector3 position, Engine::ParticleSystemDef def);

// The name shown above a character, turned to the camera, `height` metres over its feet.
Engine::TextLabel3D& NameLabel(Engine::GameObject& root, float height, Engine::TextLabel3DDef def);

// Puts `object` and everything under it on `layer`.
void SetLayerRecursively(Engine::GameObject& object, int layer);

// A clip of the characters by name from the current runtime's registry, registered there
// with its authored length on first use. Null for a name the characters do not know.
std::shared_ptr<const Engine::AudioClip> Clip(std::string_view name);

// A character template named `name` that runs `build` with its own copy of the tuning and
// the shared animators, then puts the whole hierarchy on `layer`.
using CharacterBuilder = void (*)(Engine::GameObject& root, const CharacterTuning& tuning,
                                  const CharacterAnimators& animators);
Engine::Template CharacterTemplate(std::string_view name, int layer, CharacterBuilder build,
                                   const CharacterTuning& tuning,
                                   const CharacterAnimators& animators);

}  // namespace Shadehold::Content::CharacterParts
