/*
 * Sets up the run's sound: a volume table and jingle list for the manager, a click clip, and a
 * music object that loops below the services. Clips go through the current runtime's registry, so
 * a runtime must exist before a GameAudio is constructed.
 */
#include "content/game/game_audio.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "game/level_flow/core/do_not_destroy_on_load.h"
#include "game/services/audio_name_controller.h"

namespace Shadehold::Content {

namespace {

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
constexpr ClipLength Music{"lobby_music", 24, 0.35f};
constexpr ClipLength Click{"ui_click", 0.08f, 0.7f};
// Under the music and the jingles: it comes with the coins' own chimes.
constexpr float RewardPopUpVolume = 0.6f;

Brightkit::AudioDataManagerDef Settings() {
    Brightkit::AudioDataManagerDef def{
        .audioNameControllerArray = {{MusicVolumeName, Music.volume},
                                     {ClickVolumeName, Click.volume},
                                     {RewardPopUpVolumeName, RewardPopUpVolume}}};
    // Appended in the order of `Jingles`, which must match the order the manager expects.
    for (const ClipLength& jingle : Jingles)
        def.audioData.push_back({RegisteredClip(jingle.name, jingle.seconds), jingle.volume});
    return def;
}

}  // namespace

std::shared_ptr<const Engine::AudioClip> RegisteredClip(const char* name, float seconds) {
    auto& clips = Engine::Runtime::Current().GetService<Engine::AudioClipRegistry>();
    std::shared_ptr<const Engine::AudioClip> clip = clips.Find(name);
    // A name that is already registered keeps its first length, and `seconds` is then ignored.
    return clip ? clip : clips.Add({.name = name, .length = seconds});
}

GameAudio::GameAudio() : _manager(Settings()), _click(RegisteredClip(Click.name, Click.seconds)) {}

GameAudio* GameAudio::Instance() {
    return g_instance.Get();
}

void GameAudio::OnCreate() {
    // A later instance leaves before the assignment, so `g_instance` still refers to the first
    // one.
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    g_instance = this;
}

void GameAudio::PlayClick() const {
    // PlaySound can return null, and then there is no source to keep. Otherwise the mark goes on
    // the source's own object, which lets the click finish after a scene change.
    if (Engine::AudioSource* click = _manager.PlaySound(_click, ClickVolumeName))
        click->GetGameObject().AddComponent<Core::DoNotDestroyOnLoad>();
}

GameAudio& BuildGameAudio(Engine::GameObject& services) {
    // Added before the music, whose controller takes a pointer to this component's manager.
    auto& audio = services.AddComponent<GameAudio>();
    Engine::GameObject& music = Engine::GameObject::Create("Music", &services.GetTransform());
    // Silent until the controller has set the volume of the switch at the end of the frame.
    music.AddComponent<Engine::AudioSource>(
        Engine::AudioSourceDef{.clip = RegisteredClip(Music.name, Music.seconds),
                               .loop = true,
                               .volume = 0,
                               .playOnAwake = true,
                               .group = Engine::AudioGroup::Music});
    music.AddComponent<Brightkit::AudioNameController>(Brightkit::AudioNameControllerDef{
        .isMainMusic = true, .name = MusicVolumeName, .audioDataManager = &audio.Manager()});
    return audio;
}

}  // namespace Shadehold::Content
