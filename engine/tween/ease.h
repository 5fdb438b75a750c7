#pragma once
// Easing curves of the tween library: plain functions of the normalised time t in [0, 1]
// that give 0 at t = 0 and 1 at t = 1. The Back and Elastic curves leave [0, 1] on the way
// (Back overshoots by the standard 1.70158).

#include <cstdint>

namespace Engine::Tweening {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int EaseCount = int(Ease::InOutBounce) + 1;

// The eased value at t; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

}  // namespace Engine::Tweening
