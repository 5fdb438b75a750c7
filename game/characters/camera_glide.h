#pragma once
// A camera (or any object) glides to a target's pose: its position and its rotation (the
// shortest way) over the same time, starting together. The victory views and the death scene
// use it; the caller adds what happens when it arrives.

#include "engine/tween/sequence.h"

namespace Engine {
class Transform;
}

namespace Shadehold::Characters {

Engine::Tweening::Sequence GlideTo(Engine::Transform& moving, const Engine::Transform& target,
                                   float seconds);

}  // namespace Shadehold::Characters
