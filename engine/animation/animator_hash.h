#pragma once
// Names of animator parameters, states and event operations as 32-bit hashes (FNV-1a), so a
// per-frame call compares numbers instead of strings. Resolve a name once and keep the hash:
//   static constexpr int Attack = Engine::Animator::StringToHash("Attack");

#include <cstdint>
#include <string_view>

namespace Engine {

constexpr int AnimatorHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    return int(hash);
}

}  // namespace Engine
