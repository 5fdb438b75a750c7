/*
 * Plays a clip on a temporary object that carries an audio source and a small component, which
 * polls the source and destroys the object once it stops.
 */
#include "engine/audio/one_shot_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Engine {

namespace {

// Destroys its object once the source on it has stopped.
class OneShotLifetime final : public Component {
public:
    void OnLateUpdate() override {
        // A missing source counts as stopped, so the object cannot linger without one.
        if (auto* source = GetGameObject().GetComponent<AudioSource>();
            !source || !source->IsPlaying()) {
            Destroy(GetGameObject());
        }
    }
};

}  // namespace

AudioSource* PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position,
                             OneShotAudioDef def) {
    if (!clip) return nullptr;
    GameObject& object = GameObject::Create("One shot audio");
    object.GetTransform().SetPosition(position);
    auto& source = object.AddComponent<AudioSource>(AudioSourceDef{
        .clip = std::move(clip), .volume = def.volume, .spatialBlend = def.spatialBlend});
    object.AddComponent<OneShotLifetime>();
    // Must happen before the object's first late update, which would take an idle source for a
    // finished one.
    source.Play();
    return &source;
}

}  // namespace Engine
