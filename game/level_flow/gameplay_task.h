#pragma once
// A task point of a level: the player's survivor faces it from close by for a set number of
// seconds to complete it. The level set-up activates a random subset; completing one raises
// the shared OnComplete (the task list, hide mode and the configurator listen) and then the
// task's own authored effects. The key the configurator hands out jumps from the task's key
// point into the survivor's hand.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/template.h"

namespace Engine {
class Outline;
class Transform;
}  // namespace Engine
namespace Shadehold::Characters::Survivor {
class Survivor;
}

namespace Shadehold::LevelTasks {

struct GameplayTaskDef {
    std::string name{};                         // title in the task list
    float completeDuration = 3;                 // seconds of work, > 0
    Engine::Transform* pointerPoint = nullptr;  // where the on-screen pointer aims; null: self
    Engine::Template keyTemplate{};
    Engine::Transform* keyPoint = nullptr;  // where the key starts its jump; null: self
    float keyAnimDuration = 0.6f;           // seconds
    float jumpHeight = 1;                   // world units
    // Authored effects (sounds, props), called after OnComplete.
    std::vector<std::function<void()>> onTaskComplete{};
};

class GameplayTask final : public Engine::Component {
public:
    explicit GameplayTask(GameplayTaskDef def = {});

    // Shared by every task: the completed task.
    static Engine::Event<GameplayTask&>& OnComplete();

    bool Completed = false;
    bool Active = false;
    float CompletePercent = 0;

    const std::string& Name() const { return _name; }
    float CompleteDuration() const { return _completeDuration; }
    Engine::Transform& PointerPoint() const;

    // Sets Active and shows the outline in the same state.
    void SetActive(bool isActive);
    void ShowOutline(bool show);
    bool OutlineShown() const;
    // Adds working time; completes the task when it reaches its duration.
    void AddCompletionTime(float time);
    // Makes the key and hands it to `survivor`: it jumps from the key point into the hand.
    void GiveKeyToSurvivor(Characters::Survivor::Survivor& survivor);

    void OnCreate() override;

private:
    std::string _name;
    float _completeDuration;
    Engine::Ref<Engine::GameObject> _pointerPoint;
    Engine::Template _keyTemplate;
    Engine::Ref<Engine::GameObject> _keyPoint;
    float _keyAnimDuration;
    float _jumpHeight;
    std::vector<std::function<void()>> _onTaskComplete;
    float _completeTime = 0;
    Engine::Ref<Engine::Outline> _outline;
};

}  // namespace Shadehold::LevelTasks
