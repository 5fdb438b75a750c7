/*
 * Turns the state of the running level into sound by polling it late in each frame, with callbacks
 * for task completion, elevators and coins. OnLateUpdate decides which level counts and, when that
 * changes, EnterLevel resets the remembered state, switches ambience and music and hooks the
 * props. FollowTasks and FollowPowerUps then compare the present state with what was remembered
 * from the frame before. The volume table is read at the moment of use, so a changed switch acts
 * from the next sound or frame on.
 */
#include "game/services/audio_soundscape.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/one_shot_audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/levels_manager.h"
#include "game/level_flow/props/coin.h"
#include "game/level_flow/props/elevator.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_ups_manager.h"
#include "game/services/audio_data_manager.h"

namespace Shadehold {

namespace {

// The running mode's hunter visual, the bot's or the player's; it wears the chapter's look.
const Characters::Hunter::HunterVisual* HunterLook(
    const LevelOrganization::GameConfigurator& level) {
    // The bot's hunter wins over the player's. The result is null while there is no mode or no
    // hunter, which OnLateUpdate takes as no level yet.
    const GameModeLogic::GameMode* mode = level.CurrentGameMode();
    if (!mode) return nullptr;
    const Characters::Hunter::Hunter* hunter = nullptr;
    if (const auto* brain = mode->HunterAI()) hunter = brain->Hunter();
    if (const auto* player = mode->PlayerHunter(); !hunter && player) hunter = player->Hunter();
    return hunter ? hunter->Visual() : nullptr;
}

}  // namespace

// _music is read from _def because def has been moved from by then; this needs _def declared
// before _music in the class.
AudioSoundscape::AudioSoundscape(AudioSoundscapeDef def)
    : _def(std::move(def)), _music(_def.music) {}

// The source is a child of this object and starts at volume 0, so nothing is heard from it until
// PlayFeedback, FollowTasks or OnLateUpdate sets a volume.
Engine::AudioSource& AudioSoundscape::MakeSource(const char* name, bool loop) {
    Engine::GameObject& object = Engine::GameObject::Create(name, &GetTransform());
    return object.AddComponent<Engine::AudioSource>(
        Engine::AudioSourceDef{.loop = loop, .volume = 0});
}

void AudioSoundscape::OnCreate() {
    _ambience = MakeSource("Ambience", true);
    // At the task it works on: heard from where the hands are.
    Engine::AudioSource& working = MakeSource("Task working", true);
    working.SetSpatialBlend(0.6f);
    working.SetDistances(2, 30);
    working.SetClip(_def.taskWorking);
    _working = working;
    _feedback = MakeSource("Feedback", false);
}

void AudioSoundscape::OnEnable() {
    LevelTasks::GameplayTask::OnComplete().Add(this, &AudioSoundscape::OnTaskComplete);
}

void AudioSoundscape::OnDisable() {
    LevelTasks::GameplayTask::OnComplete().Remove(this, &AudioSoundscape::OnTaskComplete);
}

bool AudioSoundscape::Working() const {
    const Engine::AudioSource* working = _working.Get();
    return working && working->IsPlaying();
}

// A missing row gives 0, which silences the sound, while a missing manager gives 1, so the
// component also works without a volume table.
float AudioSoundscape::Volume(const char* row) const {
    if (!_def.audioDataManager) return 1;
    return _def.audioDataManager->GetAudioSoundVolumeByName(row).value_or(0);
}

void AudioSoundscape::PlayFeedback(const ClipPtr& clip) const {
    Engine::AudioSource* feedback = _feedback.Get();
    const float volume = Volume(FeedbackVolumeName);
    if (!feedback || !clip || volume <= 0) return;
    // MakeSource left this source at volume 0, so it is raised to 1 and the row's volume goes in
    // with the clip instead.
    feedback->SetVolume(1);
    feedback->PlayOneShot(clip, volume);
}

void AudioSoundscape::PlayAt(const ClipPtr& clip, const Engine::Transform& where) const {
    const float volume = Volume(FeedbackVolumeName);
    if (!clip || volume <= 0) return;
    Engine::PlayClipAtPoint(clip, where.Position(), {.volume = volume, .spatialBlend = 1});
}

void AudioSoundscape::OnTaskComplete(LevelTasks::GameplayTask&) {
    PlayFeedback(_def.taskDone);
}

// Null stands for the lobby. The remembered task, key and power-up state is dropped so that a new
// level is not compared with the old one's.
void AudioSoundscape::EnterLevel(LevelOrganization::GameConfigurator* level) {
    _level = level;
    _keyHandedOut = false;
    _taskProgress.clear();
    _activePowerUps.clear();
    Engine::AudioSource* ambience = _ambience.Get();
    Engine::AudioSource* music = _music.Get();
    if (Engine::AudioSource* working = _working.Get()) working->Stop();
    if (ambience) ambience->Stop();

    ChapterSound place{.ambience = nullptr, .music = _def.lobbyMusic};
    const auto* look = level ? HunterLook(*level) : nullptr;
    // With three chapters, look 1 takes the second entry and look 5 is clamped to index 2. A
    // negative look or an empty list keeps the lobby's place, which has no ambience.
    if (look && look->SkinIndex() >= 0 && !_def.chapters.empty())
        place = _def.chapters[std::min(size_t(look->SkinIndex()), _def.chapters.size() - 1)];
    if (ambience && place.ambience) {
        ambience->SetClip(place.ambience);
        ambience->Play();
    }
    // The clip is compared first so that music shared by two places plays on without a restart; a
    // place without music leaves the present clip as it is.
    if (music && place.music && music->Clip() != place.music) {
        music->SetClip(place.music);
        if (music->IsActiveAndEnabled()) music->Play();
    }
    if (!level) return;

    Engine::GameObject& root = level->GetGameObject();
    // The level's props may outlive this component at the very end of the run.
    const Engine::Ref<AudioSoundscape> self(this);
    for (Props::Elevator* elevator : root.GetComponentsInChildren<Props::Elevator>(true)) {
        Engine::Ref<Props::Elevator> where(elevator);
        elevator->OnDoorsStart.Add([self, where](bool opening) {
            const Props::Elevator* at = where.Get();
            if (const AudioSoundscape* scape = self.Get(); scape && at)
                scape->PlayAt(opening ? scape->_def.doorsOpen : scape->_def.doorsClose,
                              at->GetTransform());
        });
        elevator->OnKeyPlaced.Add([self, where] {
            const Props::Elevator* at = where.Get();
            if (const AudioSoundscape* scape = self.Get(); scape && at)
                scape->PlayAt(scape->_def.unlock, at->GetTransform());
        });
    }
    for (Props::Coin* coin : root.GetComponentsInChildren<Props::Coin>(true)) {
        Engine::Ref<Props::Coin> where(coin);
        coin->OnPickup().Add([self, where] {
            const Props::Coin* at = where.Get();
            if (const AudioSoundscape* scape = self.Get(); scape && at)
                scape->PlayAt(scape->_def.coin, at->GetTransform());
        });
    }
}

void AudioSoundscape::FollowTasks(LevelOrganization::GameConfigurator& level) {
    const std::vector<LevelTasks::GameplayTask*> tasks = level.Tasks();
    _taskProgress.resize(tasks.size(), 0);
    const LevelTasks::GameplayTask* worked = nullptr;
    for (size_t i = 0; i < tasks.size(); ++i) {
        const LevelTasks::GameplayTask& task = *tasks[i];
        // Work is a rise since the last frame: going from 25 to 30 starts the loop, and a next
        // frame still at 30 stops it. If several tasks rise at once, the last in the list gives
        // the position.
        if (task.Active && !task.Completed && task.CompletePercent > _taskProgress[i])
            worked = &task;
        _taskProgress[i] = task.CompletePercent;
    }
    Engine::AudioSource* working = _working.Get();
    if (!working || !working->Clip()) return;
    const float volume = Volume(FeedbackVolumeName);
    if (worked && volume > 0) {
        working->GetTransform().SetPosition(worked->GetTransform().Position());
        working->SetVolume(volume);
        if (!working->IsPlaying()) working->Play();
    } else if (working->IsPlaying()) {
        working->Stop();
    }

    if (level.KeyHandedOut() && !_keyHandedOut) PlayFeedback(_def.keyHandedOut);
    _keyHandedOut = level.KeyHandedOut();
}

void AudioSoundscape::FollowPowerUps() {
    const PowerUps::PowerUpsManager* manager = PowerUps::PowerUpsManager::Instance();
    if (!manager) return;
    const std::vector<PowerUps::PowerUp*>& active = manager->ActivePowerUps();
    for (const PowerUps::PowerUp* powerUp : active) {
        // Power-ups are matched by address, so one that was active last frame is passed over and
        // one that left the list sounds again on its return. The remembered pointers are compared
        // but not dereferenced here.
        if (std::find(_activePowerUps.begin(), _activePowerUps.end(), powerUp) !=
            _activePowerUps.end())
            continue;
        const auto own =
            std::find_if(_def.powerUps.begin(), _def.powerUps.end(),
                         [&](const PowerUpSound& s) { return s.powerUpId == powerUp->ID(); });
        PlayFeedback(own != _def.powerUps.end() ? own->clip : _def.otherPowerUp);
    }
    _activePowerUps.assign(active.begin(), active.end());
}

void AudioSoundscape::OnLateUpdate() {
    auto* manager = LevelOrganization::LevelsManager::Instance();
    LevelOrganization::GameConfigurator* level = manager ? manager->CurrentLevel() : nullptr;
    // A level counts once its mode and hunter are there: the chapter's look is known then.
    if (level && !HunterLook(*level)) level = nullptr;
    // _inLevel catches a level destroyed while it was current: its Ref then reads null, the same
    // as no level, and the pointers alone would show no change. In the lobby at the start of a run
    // nothing differs, so EnterLevel first runs with the first level.
    if (level != _level.Get() || _inLevel != (level != nullptr)) {
        _inLevel = level != nullptr;
        EnterLevel(level);
    }
    if (Engine::AudioSource* ambience = _ambience.Get())
        ambience->SetVolume(level ? Volume(AmbienceVolumeName) : 0);
    // The ear's voices stand at the ear.
    const auto* audio = Engine::Runtime::Current().FindService<Engine::AudioSystem>();
    // This comes before the two Follow calls so that the feedback source is already at the ear
    // when they play through it. The working source is left out because FollowTasks places it at
    // the task.
    if (const Engine::AudioListener* ear = audio ? audio->ActiveListener() : nullptr) {
        for (const auto& source : {_ambience, _feedback}) {
            if (Engine::AudioSource* s = source.Get())
                s->GetTransform().SetPosition(ear->GetTransform().Position());
        }
    }
    if (level) FollowTasks(*level);
    FollowPowerUps();
}

}  // namespace Shadehold
