/*
 * Hands the frame rate target to the engine once, on creation.
 */
#include "game/services/app_performance.h"

#include "engine/core/time.h"

namespace Shadehold {

void AppPerformance::OnCreate() {
    Engine::Time::SetTargetFrameRate(TargetFrameRate);
}

}  // namespace Shadehold
