#pragma once
// Level files as loadable scenes.

#include <vector>

#include "content/levels/level_plan.h"
#include "engine/core/scene.h"

namespace Shadehold::Content {

// Registers each plan as a scene named by its id; loading that scene builds the level
// (BuildLevel) as a root of the new scene. The plans are kept for the scenes' lifetime.
void RegisterLevelScenes(Engine::SceneManager& scenes, std::vector<LevelPlan> plans);

}  // namespace Shadehold::Content
