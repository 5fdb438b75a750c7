#include "content/desktop/audio_recording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "content/audio/game_mix.h"
#include "content/autopilot/autopilot.h"
#include "content/autopilot/perception.h"
#include "content/game/game.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/level_catalogue.h"
#include "game/level_flow/levels_manager.h"

namespace Shadehold::Desktop {

namespace {

AudioRecordingOutcome Refused(std::string message) {
    return {.exitCode = 2, .message = std::move(message)};
}

// Whether the file can be written, asked before minutes of play are spent on it; a file
// made only to find out goes again.
bool Writable(const std::filesystem::path& file) {
    std::error_code ignored;
    if (file.empty() || std::filesystem::is_directory(file, ignored)) return false;
    const bool existed = std::filesystem::exists(file, ignored);
    const bool opened = std::ofstream(file, std::ios::binary | std::ios::app).good();
    if (opened && !existed) std::filesystem::remove(file, ignored);
    return opened;
}

// The player's side of the run: the autopilot's fingers, or a player who only taps the
// tutorial away.
class Player {
public:
    Player(Engine::Runtime& runtime, const AudioRecordingRequest& request,
           Autopilot::PerceivedAir air)
        : _hand(runtime), _request(request), _air(air) {}

    // The first step runs the start request's frame: the level is there after it, and the
    // autopilot takes over from the next.
    void Step(Engine::Runtime& runtime) {
        if (_request.skill && !_pilot && _stepped) {
            _pilot = std::make_unique<Autopilot::Autopilot>(
                _hand,
                Autopilot::AutopilotDef{
                    .skill = float(*_request.skill), .seed = _request.seed, .air = _air});
        }
        _stepped = true;
        if (_pilot) {
            // Back in the lobby after the round the autopilot has nothing left to do.
            const auto* manager = LevelOrganization::LevelsManager::Instance();
            if (manager && manager->CurrentLevel()) _pilot->Think();
        } else if (!_request.skill && TutorialWaiting()) {
            // A tap off the screen: it skips the tutorial and presses no widget.
            Engine::Input& input = runtime.GetService<Engine::Input>();
            input.QueuePress(0, {-100, -100});
            input.QueueRelease(0, {-100, -100});
        }
        _hand.Step();
    }

private:
    static bool TutorialWaiting() {
        UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
        UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
        UserInterface::Gameplay::TutorialScreen* tutorial = page ? page->TutorialScreen() : nullptr;
        return tutorial && tutorial->GetGameObject().ActiveInHierarchy() && !tutorial->Skipped();
    }

    Engine::ScriptedInput _hand;
    const AudioRecordingRequest& _request;
    Autopilot::PerceivedAir _air;  // the level's light and fog, for the pilot's eyes
    std::unique_ptr<Autopilot::Autopilot> _pilot;
    bool _stepped = false;
};

void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}

// A 16-bit PCM stereo WAV file written as the sound comes, its length known up front.
class WavWriter {
public:
    WavWriter(const std::filesystem::path& file, int sampleRate, size_t samples)
        : _file(file), _out(file, std::ios::binary | std::ios::trunc) {
        constexpr uint32_t Channels = 2;
        constexpr uint32_t BytesPerSample = 2;
        const auto dataBytes = uint32_t(samples * BytesPerSample);
        _out.write("RIFF", 4);
        PutLittleEndian(_out, 36 + dataBytes, 4);
        _out.write("WAVEfmt ", 8);
        PutLittleEndian(_out, 16, 4);  // the format chunk's size
        PutLittleEndian(_out, 1, 2);   // PCM
        PutLittleEndian(_out, Channels, 2);
        PutLittleEndian(_out, uint32_t(sampleRate), 4);
        PutLittleEndian(_out, uint32_t(sampleRate) * Channels * BytesPerSample, 4);
        PutLittleEndian(_out, Channels * BytesPerSample, 2);
        PutLittleEndian(_out, BytesPerSample * 8, 2);
        _out.write("data", 4);
        PutLittleEndian(_out, dataBytes, 4);
    }

    // Interleaved stereo in -1..1; beyond full scale is clamped.
    void Append(std::span<const float> stereo) {
        _pcm.resize(stereo.size() * 2);
        for (size_t i = 0; i < stereo.size(); ++i) {
            const auto value = int16_t(std::lround(std::clamp(stereo[i], -1.0f, 1.0f) * 32767));
            const auto bits = uint16_t(value);
            _pcm[2 * i] = char(bits & 0xff);
            _pcm[2 * i + 1] = char(bits >> 8);
        }
        _out.write(_pcm.data(), std::streamsize(_pcm.size()));
    }

    // Whether every write reached the file; `error` names it when not.
    bool Finish(std::string& error) {
        _out.close();
        if (_out) return true;
        error = fmt::format("cannot write '{}'", _file.string());
        return false;
    }

private:
    std::filesystem::path _file;
    std::ofstream _out;
    std::vector<char> _pcm;
};

// The samples a request's recording holds: both sides of every frame of every step.
size_t SamplesOf(const AudioRecordingRequest& request) {
    const auto steps = size_t(std::lround(request.seconds / RecordingFrameSeconds));
    return steps * size_t(std::lround(Content::MixSampleRate * RecordingFrameSeconds)) * 2;
}

// Plays the run and hands `sink` each frame's mix as it is made; nothing reaches the sink
// when the request is refused.
AudioRecordingOutcome PlayMix(const AudioRecordingRequest& request,
                              const std::filesystem::path& assetsFolder,
                              const std::function<void(std::span<const float>)>& sink) {
    if (request.mode != "hide" && request.mode != "seek")
        return Refused(fmt::format("unknown mode '{}' (hide or seek)", request.mode));
    if (!std::isfinite(request.seconds) || request.seconds <= 0 ||
        request.seconds > MaximumRecordingSeconds) {
        return Refused(fmt::format("--seconds must be a length in seconds, above 0 and at most {}",
                                   MaximumRecordingSeconds));
    }
    if (request.skill && !(*request.skill >= 0 && *request.skill <= 1))
        return Refused(fmt::format("--skill must be 0 to 1, got {}", *request.skill));

    // A fresh saved game in memory; the run's objects go before its assets.
    Engine::PreferencesScope savedGame{Engine::PreferencesStore::OpenInMemory()};
    GameData::AssetLoad<Content::Game> game;
    Engine::Runtime runtime({.seed = request.seed, .frameTime = float(RecordingFrameSeconds)});
    struct Teardown {
        Engine::Runtime& runtime;
        ~Teardown() { runtime.Scenes().DestroyEverything(); }
    } teardown{runtime};

    game = Content::Game::Start(runtime, assetsFolder);
    if (!game.Ok()) {
        return {.exitCode = 1,
                .message = fmt::format("the assets have errors: {}",
                                       game.errors.empty() ? "" : game.errors.front())};
    }
    const LevelOrganization::LevelSO* level =
        game.asset->Assets().catalogue->FindLevel(request.levelId);
    if (!level) return Refused(fmt::format("unknown level '{}'", request.levelId));
    runtime.RunFrames(2);  // the lobby loads, then listens
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    UserInterface::Lobby::LobbyPage* lobby = ui ? ui->LobbyPage() : nullptr;
    if (!lobby) return {.exitCode = 1, .message = "the lobby did not come up"};
    auto& start = request.mode == "seek" ? lobby->OnSeekLevelStart : lobby->OnHideLevelStart;
    if (!start.HasListeners())
        return Refused(fmt::format("{} mode cannot be played yet", request.mode));

    Content::GameMix mix;
    const auto& audio = runtime.GetService<Engine::AudioSystem>();
    const auto framesPerStep = size_t(std::lround(mix.SampleRate() * RecordingFrameSeconds));
    const auto steps = size_t(std::lround(request.seconds / RecordingFrameSeconds));
    std::vector<float> frame(framesPerStep * 2);
    Player player(runtime, request,
                  Autopilot::AirOfLevel(game.asset->Assets().levels, request.levelId));
    start.Invoke(level);
    for (size_t step = 0; step < steps; ++step) {
        player.Step(runtime);
        mix.Follow(audio);
        mix.Render(frame);
        sink(frame);
    }
    return {.exitCode = 0,
            .message = fmt::format("{}: {} s of {} in {} mode, seed {}", request.out.string(),
                                   request.seconds, request.levelId, request.mode, request.seed)};
}

}  // namespace

AudioRecordingOutcome RecordMix(const AudioRecordingRequest& request,
                                const std::filesystem::path& assetsFolder,
                                std::vector<float>& stereo) {
    stereo.clear();
    return PlayMix(request, assetsFolder, [&stereo](std::span<const float> frame) {
        stereo.insert(stereo.end(), frame.begin(), frame.end());
    });
}

AudioRecordingOutcome RecordAudio(const AudioRecordingRequest& request,
                                  const std::filesystem::path& assetsFolder) {
    if (!Writable(request.out))
        return Refused(fmt::format("cannot write '{}'", request.out.string()));
    // Opened with the first sound, so a refused request leaves the file as it was.
    std::optional<WavWriter> file;
    const AudioRecordingOutcome outcome =
        PlayMix(request, assetsFolder, [&](std::span<const float> frame) {
            if (!file) file.emplace(request.out, Content::MixSampleRate, SamplesOf(request));
            file->Append(frame);
        });
    if (outcome.exitCode != 0) return outcome;
    std::string error;
    if (!file || !file->Finish(error)) return Refused(error);
    return outcome;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo, int sampleRate,
              std::string& error) {
    WavWriter writer(file, sampleRate, stereo.size());
    writer.Append(stereo);
    return writer.Finish(error);
}

}  // namespace Shadehold::Desktop
