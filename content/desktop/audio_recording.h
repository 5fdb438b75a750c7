#pragma once
// The sound of a run as a WAV file, without a window: a headless, seeded run of the game from
// the lobby's start request for `level` in `mode`, `seconds` long on the fixed 60 Hz step,
// mixed frame by frame through the window's own mix (GameMix) and written as 48 kHz stereo
// 16-bit PCM. With a skill the autopilot plays; without one the player stands still, only
// tapping the tutorial away. The saved game is a fresh one in memory. The same request gives
// the same bytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Shadehold::Desktop {

struct AudioRecordingRequest {
    std::string levelId{};
    std::string mode = "hide";  // "hide" or "seek"
    uint64_t seed = 1;
    double seconds = 0;             // 0 < seconds <= MaximumRecordingSeconds
    std::optional<double> skill{};  // 0..1: the autopilot plays at it
    std::filesystem::path out{};
};

struct AudioRecordingOutcome {
    // 0: written; 2: the request is wrong (unknown level or mode, bad length or skill, a file
    // that cannot be written); 1: the assets fail.
    int exitCode = 0;
    std::string message{};  // one line: what was written, or why not
};

inline constexpr double MaximumRecordingSeconds = 600;
inline constexpr double RecordingFrameSeconds = 1.0 / 60;

// The run's mix, interleaved stereo in -1..1, without writing anything (`request.out` is not
// looked at).
AudioRecordingOutcome RecordMix(const AudioRecordingRequest& request,
                                const std::filesystem::path& assetsFolder,
                                std::vector<float>& stereo);

// The run's mix written to `request.out` as it is made; the file is opened with the first
// sound, so a refused request leaves it as it was.
AudioRecordingOutcome RecordAudio(const AudioRecordingRequest& request,
                                  const std::filesystem::path& assetsFolder);

// Interleaved stereo as a 16-bit PCM WAV file; false with `error` (naming the file) when any
// write fails.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo, int sampleRate,
              std::string& error);

}  // namespace Shadehold::Desktop
