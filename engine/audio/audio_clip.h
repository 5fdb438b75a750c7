#pragma once
// A sound asset and the registry of clips by name. Headless runs know a clip's length only;
// the desktop game decodes the samples into the same clip when it loads its sound files.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/service.h"

namespace Engine {

class Runtime;

struct AudioClip {
    std::string name;
    float length = 0;  // seconds, > 0
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples{};  // interleaved, -1..1; empty headless
};

// Clips by name (Runtime::GetService<AudioClipRegistry>()); clips are shared and immutable.
class AudioClipRegistry final : public Service {
public:
    explicit AudioClipRegistry(Runtime&) {}

    // The registered clip. A clip without a name or with a length that is not a positive
    // number is refused with an error (null); a second clip of a known name is refused with a
    // warning and the first one is returned.
    std::shared_ptr<const AudioClip> Add(AudioClip clip);
    // Null when no clip has that name.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    int Count() const { return int(_clips.size()); }

private:
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _clips;
};

}  // namespace Engine
