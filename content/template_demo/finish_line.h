#pragma once
// The demo track's finish: the first time the ball enters its trigger, the game is finished
// with a win.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}
namespace Brightkit {
class GameIsFinishedEvent;
}

namespace Shadehold::Content::TemplateDemo {

class FinishLine final : public Engine::Component {
public:
    FinishLine(Brightkit::GameIsFinishedEvent& finished, Engine::GameObject& ball)
        : _finished(finished), _ball(ball) {}

    bool IsCrossed() const { return _crossed; }

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Brightkit::GameIsFinishedEvent& _finished;
    Engine::Ref<Engine::GameObject> _ball;
    bool _crossed = false;
};

}  // namespace Shadehold::Content::TemplateDemo
