/*
 * Turns the ball's first contact with the trigger into one win event.
 */
#include "content/template_demo/finish_line.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/services/brightkit_channels.h"

namespace Shadehold::Content::TemplateDemo {

void FinishLine::OnTriggerEnter(Engine::Collider& other) {
    if (_crossed || &other.GetGameObject() != _ball.Get()) return;
    // Set before raising, so a listener cannot cause a second event.
    _crossed = true;
    _finished.Raise(true);
}

}  // namespace Shadehold::Content::TemplateDemo
