#pragma once
// Level files as loadable scenes.

#include <filesystem>
#include <vector>

#include "content/levels/level_loader.h"
#include "content/levels/level_plan.h"
#include "engine/core/scene.h"

namespace Shadehold::Content {

// Registers each plan as a scene named by its id; loading that scene builds the level
// (BuildLevel) as a root of the new scene. The plans are kept for the scenes' lifetime.
void RegisterLevelScenes(Engine::SceneManager& scenes, std::vector<LevelPlan> plans);
// Loads every level file of `folder` (LoadLevelDirectory), logs each file's error, registers
// the good ones, and returns what was loaded.
LevelDirectory RegisterLevelScenes(Engine::SceneManager& scenes,
                                   const std::filesystem::path& folder);

}  // namespace Shadehold::Content
