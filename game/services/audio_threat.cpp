/*
 * Drives two looping layers and a one-shot sting from one reading per frame: the distance to the
 * hunter and whether it sees the player. OnLateUpdate takes the reading from the running mode and
 * hands it to Follow, which turns it into a level, a mix for the layers and perhaps a sting. The
 * level, the last sighting and the time of the last sting carry over between frames, so the same
 * reading can sound different depending on what came before.
 */
#include "game/services/audio_threat.h"

#include <array>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/levels_manager.h"
#include "game/services/audio_data_manager.h"

namespace Shadehold {

namespace {

// Mixes holds one row per ThreatLevel, indexed by its number, so the enum and the table must keep
// the same order and length. The volumes are factors that SetLayer multiplies by the volume
// table's row.
struct LayerMix {
    float pulse;
    float heartbeat;
    float heartRate;  // the heartbeat's pitch: a quicker beat
};

// Per level, Calm to Close: each step about 6 dB or more above the one before.
constexpr std::array<LayerMix, 4> Mixes{{
    {0, 0, 1},
    {0.2f, 0, 1},
    {0.2f, 0.45f, 1},
    {0.15f, 0.9f, 1.4f},
}};

}  // namespace

// The starts shrink from step to step, so the last one that passes wins. At 11.5 m a Calm listener
// gets Uneasy, since 11.5 is above 11, while a current Near holds because its limit is 11 + 1.
ThreatLevel ThreatLevelAt(float distance, ThreatLevel current) {
    constexpr std::array<float, 3> starts{UneasyDistance, NearDistance, CloseDistance};
    int level = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        // The level heard now holds until the hunter is a little past its start.
        const bool held = int(current) >= int(i) + 1;
        if (distance <= starts[i] + (held ? ThreatHysteresis : 0)) level = int(i) + 1;
    }
    return ThreatLevel(level);
}

AudioThreat::AudioThreat(AudioThreatDef def) : _def(std::move(def)) {}

Engine::AudioSource& AudioThreat::MakeSource(const char* name,
                                             const std::shared_ptr<const Engine::AudioClip>& clip) {
    Engine::GameObject& object = Engine::GameObject::Create(name, &GetTransform());
    return object.AddComponent<Engine::AudioSource>(
        Engine::AudioSourceDef{.clip = clip, .loop = true, .volume = 0});
}

void AudioThreat::OnCreate() {
    _pulse = MakeSource("Threat pulse", _def.pulse);
    _heartbeat = MakeSource("Threat heartbeat", _def.heartbeat);
    _sting = MakeSource("Chase sting", nullptr);
}

void AudioThreat::SetLayer(Engine::AudioSource* source, float volume, float pitch) const {
    if (!source || !source->Clip()) return;
    const std::optional<float> table =
        _def.audioDataManager ? _def.audioDataManager->GetAudioSoundVolumeByName(ThreatVolumeName)
                              : std::optional<float>(1);
    // A missing row counts as 0 and stops the loop. With a row of 0.5, the Near heartbeat runs at
    // 0.45 * 0.5 = 0.225.
    const float heard = volume * table.value_or(0);
    source->SetVolume(heard);
    source->SetPitch(pitch);
    if (heard > 0 && !source->IsPlaying()) source->Play();
    if (heard <= 0 && source->IsPlaying()) source->Stop();
}

void AudioThreat::Follow(std::optional<float> hunterDistance, bool seesPlayer) {
    _level = hunterDistance ? ThreatLevelAt(*hunterDistance, _level) : ThreatLevel::Calm;
    const LayerMix& mix = Mixes[size_t(_level)];
    SetLayer(_pulse.Get(), mix.pulse, 1);
    SetLayer(_heartbeat.Get(), mix.heartbeat, mix.heartRate);

    const bool seen = hunterDistance && seesPlayer && *hunterDistance <= NearDistance;
    const float now = Engine::Time::UnscaledTime();
    Engine::AudioSource* sting = _sting.Get();
    const bool switchOn = !_def.audioDataManager || _def.audioDataManager->IsSoundsOn();
    // The sting marks the start of a sighting, not its length. After a sting at 10 s with the 8 s
    // cooldown, a sighting begun at 15 s stays silent even past 18 s, because _wasSeen is set all
    // the same; sight must be lost and regained first.
    if (seen && !_wasSeen && sting && _def.chaseSting && switchOn &&
        now - _lastSting >= _def.stingCooldownSeconds) {
        sting->SetVolume(1);
        sting->PlayOneShot(_def.chaseSting);
        _lastSting = now;
    }
    _wasSeen = seen;

    // Heard at the ear: the voices stand where the listener is, so nothing reads a direction
    // into them.
    const auto* audio = Engine::Runtime::Current().FindService<Engine::AudioSystem>();
    if (const Engine::AudioListener* ear = audio ? audio->ActiveListener() : nullptr)
        GetTransform().SetPosition(ear->GetTransform().Position());
}

void AudioThreat::OnLateUpdate() {
    auto* manager = LevelOrganization::LevelsManager::Instance();
    if (!manager) return;  // no level launcher: Follow alone drives the layer
    LevelOrganization::GameConfigurator* level = manager->CurrentLevel();
    GameModeLogic::GameMode* mode = level ? level->CurrentGameMode() : nullptr;
    Characters::Hunter::HunterAI* brain = mode ? mode->HunterAI() : nullptr;
    Characters::Survivor::PlayerSurvivor* player = mode ? mode->PlayerSurvivor() : nullptr;
    Characters::Survivor::Survivor* body = player ? player->Survivor() : nullptr;
    Characters::Hunter::Hunter* hunter = brain ? brain->Hunter() : nullptr;
    // Passing no distance gives Calm at once, without hysteresis: both loops stop and _wasSeen is
    // cleared, so the next sighting counts as new.
    if (!brain || !brain->IsActive || !body || body->IsDead || !hunter) {
        Follow(std::nullopt, false);
        return;
    }
    const float distance =
        glm::length(hunter->GetTransform().Position() - body->GetTransform().Position());
    Follow(distance, brain->ChasingPlayer() && brain->CanSeeSurvivor(*body));
}

}  // namespace Shadehold
