/*
 * Keeps one shared, immutable clip per name: Add checks a clip and stores it, and Find later hands
 * out the same pointer.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/core/log.h"

namespace Engine {

std::shared_ptr<const AudioClip> AudioClipRegistry::Add(AudioClip clip) {
    if (clip.name.empty()) {
        Log::Error("audio clip without a name refused");
        return nullptr;
    }
    // The negated comparison also refuses NaN; isfinite then stops infinity.
    if (!(clip.length > 0) || !std::isfinite(clip.length)) {
        Log::Error("audio clip '{}' refused: its length must be a positive number of seconds",
                   clip.name);
        return nullptr;
    }
    if (auto known = _clips.find(clip.name); known != _clips.end()) {
        Log::Warning("audio clip '{}' is already registered; the first one stays", clip.name);
        return known->second;
    }
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    // The key comes from the shared clip because `clip` has been moved from by now.
    _clips.emplace(shared->name, shared);
    return shared;
}

std::shared_ptr<const AudioClip> AudioClipRegistry::Find(std::string_view name) const {
    auto found = _clips.find(std::string(name));
    return found == _clips.end() ? nullptr : found->second;
}

}  // namespace Engine
