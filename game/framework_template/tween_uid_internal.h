#pragma once
// Identifiers for the movers' tween sequences, unique within a run, so each mover kills
// exactly its own sequence by id.

#include <atomic>
#include <string>

#include "engine/tween/tween.h"

namespace Brightkit::Detail {

inline Engine::Tweening::TweenId NewTweenUid(const char* owner) {
    static std::atomic<int> counter{0};
    return Engine::Tweening::TweenId(std::string(owner) + "#" + std::to_string(++counter));
}

}  // namespace Brightkit::Detail
