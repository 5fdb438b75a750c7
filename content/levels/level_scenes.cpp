#include "content/levels/level_scenes.h"

#include <memory>

#include "content/levels/level_builder.h"

namespace Shadehold::Content {

void RegisterLevelScenes(Engine::SceneManager& scenes, std::vector<LevelPlan> plans) {
    for (LevelPlan& plan : plans) {
        auto kept = std::make_shared<const LevelPlan>(std::move(plan));
        scenes.Register(kept->id, [kept](Engine::Scene&) { BuildLevel(*kept); });
    }
}

}  // namespace Shadehold::Content
