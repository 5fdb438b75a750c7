/*
 * Casts one ray a frame from the active listener to the object and eases a single muffle value by
 * the result, which the sources still alive then share.
 */
#include "game/services/audio_occlusion.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace Shadehold {

// The 0.001 floor keeps the division by _easeSeconds in OnLateUpdate finite for a zero or negative
// setting.
AudioOcclusion::AudioOcclusion(AudioOcclusionDef def)
    : _sources(def.sources.begin(), def.sources.end()),
      _height(def.height),
      _easeSeconds(std::max(def.easeSeconds, 0.001f)) {}

void AudioOcclusion::OnLateUpdate() {
    const auto* audio = Engine::Runtime::Current().FindService<Engine::AudioSystem>();
    const Engine::AudioListener* ear = audio ? audio->ActiveListener() : nullptr;
    if (!ear) return;
    const Engine::Vector3 from = ear->GetTransform().Position();
    const Engine::Vector3 to = GetTransform().Position() + Engine::Vector3(0, _height, 0);
    const Engine::Vector3 path = to - from;
    const float distance = glm::length(path);
    _blocked = distance > 0.01f &&
               Engine::Physics::Raycast(from, path, distance,
                                        Engine::Layers::MaskOf(Engine::Layers::Default));
    // With 0.15 s of easing, a 0.03 s frame moves the muffle by 0.2, so five blocked frames take
    // it from 0 to 1.
    const float step = Engine::Time::UnscaledDeltaTime() / _easeSeconds;
    _muffle = std::clamp(_muffle + (_blocked ? step : -step), 0.0f, 1.0f);
    for (const auto& ref : _sources) {
        if (Engine::AudioSource* source = ref.Get()) source->SetMuffle(_muffle);
    }
}

}  // namespace Shadehold
