/*
 * Sets up the run's sound from the tables of clip names, lengths and volumes below. GameAudio
 * holds the one audio manager, filled by Settings, and BuildGameAudio hangs the music, the
 * soundscape and the threat layer under the services object, each with a pointer to that manager.
 * Clips go through RegisteredClip, which shares them by name in the current runtime's registry, so
 * a runtime must exist before a GameAudio is made. The first GameAudio created becomes the
 * instance that other code reaches for clicks and jingles.
 */
#include "content/game/game_audio.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "game/level_flow/core/do_not_destroy_on_load.h"
#include "game/services/audio_name_controller.h"
#include "game/services/audio_soundscape.h"
#include "game/services/audio_threat.h"

namespace Shadehold::Content {

namespace {

// Null until a GameAudio has been created, so users of Instance() check it first, as the finish
// page's jingle does.
Engine::Ref<GameAudio> g_instance;

struct ClipLength {
    const char* name;
    float seconds;
    float volume;
};

// Win, lose, coin and the minigame arrow, in the manager's order.
constexpr ClipLength Jingles[]{{"jingle_win", 1.8f, 0.8f},
                               {"jingle_lose", 2.0f, 0.8f},
                               {"coin_chime", 0.5f, 0.6f},
                               {"arrow_tick", 0.12f, 0.5f}};
// The volume goes to the manager under MusicVolumeName, not to the source, which starts at 0.
constexpr ClipLength Music{"lobby_music", 24, 0.35f};
constexpr ClipLength Click{"ui_click", 0.08f, 0.7f};
// Under the music and the jingles: it comes with the coins' own chimes.
constexpr float RewardPopUpVolume = 0.6f;
// The level's room sits under everything; the threat layer and the feedback over it.
constexpr float AmbienceVolume = 0.5f;
constexpr float ThreatVolume = 0.8f;
constexpr float FeedbackVolume = 0.7f;

// Per chapter look, in the chapters' order: the old house, the upper floors, the cellar.
constexpr ClipLength ChapterAmbience[]{
    {"ambience_house", 20, 1}, {"ambience_floors", 22, 1}, {"ambience_cellar", 18, 1}};
// Paired with ChapterAmbience by index. SoundscapeOf loops over the ambience table's size and
// reads both, so a chapter added there needs its music here, or the loop reads past the end.
constexpr ClipLength ChapterMusic[]{
    {"music_house", 24, 1}, {"music_floors", 24, 1}, {"music_cellar", 24, 1}};
// Each power-up its own figure, by its id.
constexpr const char* PowerUpIds[]{"flashlight",   "gas_spray", "ghost",
                                   "invisibility", "speed",     "tongue"};
constexpr float PowerUpSeconds = 1.1f;

// Two kinds of volume: the named ones are looked up by the name a sound is played with, while each
// jingle carries its own and is known only by its position.
Brightkit::AudioDataManagerDef Settings() {
    Brightkit::AudioDataManagerDef def{
        .audioNameControllerArray = {{MusicVolumeName, Music.volume},
                                     {ClickVolumeName, Click.volume},
                                     {RewardPopUpVolumeName, RewardPopUpVolume},
                                     {AmbienceVolumeName, AmbienceVolume},
                                     {ThreatVolumeName, ThreatVolume},
                                     {FeedbackVolumeName, FeedbackVolume}}};
    for (const ClipLength& jingle : Jingles)
        def.audioData.push_back({RegisteredClip(jingle.name, jingle.seconds), jingle.volume});
    return def;
}

}  // namespace

// The length matters only on the first request for a name; later calls get the registered clip
// whatever they pass. The lobby music is asked for by both the music source and the soundscape,
// and they share one clip.
std::shared_ptr<const Engine::AudioClip> RegisteredClip(const char* name, float seconds) {
    auto& clips = Engine::Runtime::Current().GetService<Engine::AudioClipRegistry>();
    std::shared_ptr<const Engine::AudioClip> clip = clips.Find(name);
    return clip ? clip : clips.Add({.name = name, .length = seconds});
}

// The click's clip is fetched once here, so a press needs no search of the registry.
GameAudio::GameAudio() : _manager(Settings()), _click(RegisteredClip(Click.name, Click.seconds)) {}

GameAudio* GameAudio::Instance() {
    return g_instance.Get();
}

void GameAudio::OnCreate() {
    // The first instance wins: a second one removes itself, the component and not its object, and
    // leaves the reference alone. Without a living instance the new one takes over.
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    g_instance = this;
}

void GameAudio::PlayClick() const {
    // No source comes back when nothing was played. A source that did start is kept through scene
    // loads, so a button that changes the scene doesn't cut off its own click.
    if (Engine::AudioSource* click = _manager.PlaySound(_click, ClickVolumeName))
        click->GetGameObject().AddComponent<Core::DoNotDestroyOnLoad>();
}

namespace {

// The level's room, music and feedback, following the running level.
AudioSoundscapeDef SoundscapeOf(const GameAudio& audio, Engine::AudioSource& music) {
    // The definition keeps the addresses of the manager and the music source, so both must live as
    // long as the soundscape made from it.
    AudioSoundscapeDef def{.audioDataManager = &audio.Manager(),
                           .music = &music,
                           .lobbyMusic = RegisteredClip(Music.name, Music.seconds),
                           .taskWorking = RegisteredClip("task_working", 2),
                           .taskDone = RegisteredClip("task_done", 1.2f),
                           .keyHandedOut = RegisteredClip("key_handed_out", 0.9f),
                           .unlock = RegisteredClip("elevator_unlock", 0.8f),
                           .doorsOpen = RegisteredClip("elevator_doors_open", 1.4f),
                           .doorsClose = RegisteredClip("elevator_doors_close", 1.3f),
                           .coin = RegisteredClip("coin_pickup", 0.45f),
                           .otherPowerUp = RegisteredClip("powerup", PowerUpSeconds)};
    for (size_t i = 0; i < std::size(ChapterAmbience); ++i) {
        def.chapters.push_back(
            {.ambience = RegisteredClip(ChapterAmbience[i].name, ChapterAmbience[i].seconds),
             .music = RegisteredClip(ChapterMusic[i].name, ChapterMusic[i].seconds)});
    }
    for (const char* id : PowerUpIds) {
        // The clip's name is built from the id, so "ghost" plays "powerup_ghost"; the id itself is
        // passed unchanged for matching.
        const std::string name = std::string("powerup_") + id;
        def.powerUps.push_back(
            {.powerUpId = id, .clip = RegisteredClip(name.c_str(), PowerUpSeconds)});
    }
    return def;
}

}  // namespace

GameAudio& BuildGameAudio(Engine::GameObject& services) {
    // Comes first because everything below takes the address of its manager.
    auto& audio = services.AddComponent<GameAudio>();
    Engine::GameObject& music = Engine::GameObject::Create("Music", &services.GetTransform());
    // Silent until the controller has set the volume of the switch at the end of the frame.
    auto& musicSource = music.AddComponent<Engine::AudioSource>(
        Engine::AudioSourceDef{.clip = RegisteredClip(Music.name, Music.seconds),
                               .loop = true,
                               .volume = 0,
                               .playOnAwake = true,
                               .group = Engine::AudioGroup::Music});
    // MusicVolumeName ties this controller to the 0.35 that Settings registers for the music.
    music.AddComponent<Brightkit::AudioNameController>(Brightkit::AudioNameControllerDef{
        .isMainMusic = true, .name = MusicVolumeName, .audioDataManager = &audio.Manager()});
    // Made after the music source, which it is given so that it can work on the same source that
    // plays in the lobby.
    Engine::GameObject::Create("Soundscape", &services.GetTransform())
        .AddComponent<AudioSoundscape>(SoundscapeOf(audio, musicSource));
    Engine::GameObject::Create("Threat", &services.GetTransform())
        .AddComponent<AudioThreat>(
            AudioThreatDef{.audioDataManager = &audio.Manager(),
                           .pulse = RegisteredClip("threat_pulse", 5.2f),
                           .heartbeat = RegisteredClip("threat_heartbeat", 4.8f),
                           .chaseSting = RegisteredClip("chase_sting", 2.2f)});
    return audio;
}

}  // namespace Shadehold::Content
