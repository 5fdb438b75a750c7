/*
 * Builds the pieces character templates are put together from: child objects with a renderer,
 * sound source, particle effect or name label, plus materials and sound clips. Child is the base
 * of the other object helpers, which add one main component and return it so the caller can set it
 * up further. CharacterTemplate wraps a builder function so that it can run again for each
 * character, long after the call that made the template.
 */
#include <array>
#include <utility>

#include "content/characters/character_parts_internal.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/characters/look_at_camera.h"

namespace Shadehold::Content::CharacterParts {

using Engine::GameObject;
using Engine::Vector3;

namespace {

// Gives Clip the length to register a sound with; a clip missing from the table below cannot be
// registered by it.
struct ClipLength {
    std::string_view name;
    float seconds;
};

// The clips the characters play; the desktop game loads the sound files of these names.
constexpr std::array CharacterClipLengths{
    ClipLength{"survivor_step_1", 0.32f},   ClipLength{"survivor_step_2", 0.3f},
    ClipLength{"survivor_step_3", 0.34f},   ClipLength{"survivor_scream_1", 1.4f},
    ClipLength{"survivor_scream_2", 1.1f},  ClipLength{"survivor_scream_3", 1.7f},
    ClipLength{"survivor_panic", 6.0f},     ClipLength{"survivor_reload", 0.9f},
    ClipLength{"survivor_exhausted", 3.2f}, ClipLength{"survivor_win", 2.6f},
    ClipLength{"hunter_step_1", 0.45f},     ClipLength{"hunter_step_2", 0.5f},
    ClipLength{"hunter_attack", 0.8f},      ClipLength{"hunter_kill", 1.6f},
    ClipLength{"shade_hunting", 8.0f},      ClipLength{"shade_chasing", 2.8f},
    ClipLength{"shade_kill_player", 2.2f},  ClipLength{"shade_win", 3.1f},
    ClipLength{"husk_hunting", 7.5f},       ClipLength{"husk_chasing", 2.4f},
    ClipLength{"husk_kill_player", 2.0f},   ClipLength{"husk_win", 2.9f},
    ClipLength{"maw_hunting", 9.0f},        ClipLength{"maw_chasing", 3.0f},
    ClipLength{"maw_kill_player", 2.5f},    ClipLength{"maw_win", 3.4f},
};

}  // namespace

// Each call makes a new material. Parts share one only if the caller passes the same pointer to
// each of them.
MaterialPtr MakeMaterial(std::string name, Engine::Color color, std::string texture) {
    return std::make_shared<Engine::Material>(
        Engine::Material{std::move(name), color, std::move(texture)});
}

GameObject& Child(std::string name, GameObject& parent, Vector3 localPosition) {
    // The parent is given at creation, so the position set next is relative to it.
    GameObject& object = GameObject::Create(std::move(name), &parent.GetTransform());
    object.GetTransform().SetLocalPosition(localPosition);
    return object;
}

// The bounds are centred on the child, so localPosition is the middle of the part and not its
// base: a box 0.16 high placed at y = -0.02 reaches from -0.10 to 0.06.
Engine::Renderer& Part(std::string name, GameObject& parent, Engine::MeshKind mesh,
                       Vector3 localPosition, Vector3 size, MaterialPtr material) {
    GameObject& object = Child(std::move(name), parent, localPosition);
    return object.AddComponent<Engine::Renderer>(Engine::RendererDef{
        .mesh = mesh,
        .localBounds = {.center = Vector3(0), .size = size},
        .materials = {std::move(material)},
    });
}

Engine::AudioSource& Source(std::string name, GameObject& parent, float spatialBlend,
                            float maxDistance) {
    return Child(std::move(name), parent)
        .AddComponent<Engine::AudioSource>(Engine::AudioSourceDef{
            .spatialBlend = spatialBlend, .minDistance = 1, .maxDistance = maxDistance});
}

Engine::ParticleSystem& Effect(std::string name, GameObject& parent, Vector3 position,
                               Engine::ParticleSystemDef def) {
    // Overrides whatever the caller set, so an effect cannot go off when its character appears.
    // The definition is a copy, so the caller's own stays as it was.
    def.playOnAwake = false;
    return Child(std::move(name), parent, position).AddComponent<Engine::ParticleSystem>(def);
}

Engine::TextLabel3D& NameLabel(GameObject& root, float height, Engine::TextLabel3DDef def) {
    GameObject& label = Child("NameLabel", root, {0, height, 0});
    // The transform turns the label (the renderer's own turning is off); text is read from
    // behind its forward axis, so the label looks away from the camera.
    label.AddComponent<Base::LookAtCamera>(true);
    def.faceCamera = false;
    return label.AddComponent<Engine::TextLabel3D>(def);
}

// Reaches only the children present at the time of the call; an object attached later keeps its
// own layer.
void SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.GetTransform().ChildCount(); ++i) {
        SetLayerRecursively(object.GetTransform().GetChild(i).GetGameObject(), layer);
    }
}

std::shared_ptr<const Engine::AudioClip> Clip(std::string_view name) {
    auto& clips = Engine::Runtime::Current().GetService<Engine::AudioClipRegistry>();
    // The registry is asked first, so a name is added once and later calls get the registered
    // clip, even if its length differs from the table.
    if (auto known = clips.Find(name)) return known;
    for (const ClipLength& clip : CharacterClipLengths) {
        if (clip.name == name)
            return clips.Add({.name = std::string(name), .length = clip.seconds});
    }
    return nullptr;
}

Engine::Template CharacterTemplate(std::string_view name, int layer, CharacterBuilder build,
                                   const CharacterTuning& tuning,
                                   const CharacterAnimators& animators) {
    // The template outlives the references passed in, so it holds its own copy. The copy is const
    // and shared, so copying the template's function does not copy the tuning again.
    auto shared =
        std::make_shared<const std::pair<CharacterTuning, CharacterAnimators>>(tuning, animators);
    return Engine::Template(std::string(name), [shared, layer, build](GameObject& root) {
        build(root, shared->first, shared->second);
        // Must follow the build, since before it the root does not yet have the children that need
        // the layer.
        SetLayerRecursively(root, layer);
    });
}

}  // namespace Shadehold::Content::CharacterParts
