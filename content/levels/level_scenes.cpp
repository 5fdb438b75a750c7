/*
 * Turns checked level plans into named scenes whose load callback builds the level.
 */
#include "content/levels/level_scenes.h"

#include <memory>

#include "content/levels/level_builder.h"
#include "engine/core/log.h"

namespace Shadehold::Content {

void RegisterLevelScenes(Engine::SceneManager& scenes, std::vector<LevelPlan> plans) {
    for (LevelPlan& plan : plans) {
        auto kept = std::make_shared<const LevelPlan>(std::move(plan));
        // The callback shares ownership of the plan, so it can build the level again on a later
        // load.
        scenes.Register(kept->id, [kept](Engine::Scene&) { BuildLevel(*kept); });
    }
}

LevelDirectory RegisterLevelScenes(Engine::SceneManager& scenes,
                                   const std::filesystem::path& folder) {
    LevelDirectory levels = LoadLevelDirectory(folder);
    for (const LevelLoadError& error : levels.errors) Engine::Log::Error("{}", error.ToString());
    // Passes a copy, because the callee moves its plans out and `levels` is still returned whole.
    RegisterLevelScenes(scenes, levels.plans);
    return levels;
}

}  // namespace Shadehold::Content
