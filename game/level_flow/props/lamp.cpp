/*
 * Sets the colour once, at creation; without a light nothing happens.
 */
#include "game/level_flow/props/lamp.h"

#include "engine/render/light.h"

namespace Shadehold::Props {

void Lamp::OnCreate() {
    if (Engine::Light* light = _light.Get()) light->SetColor(_lightColor);
}

}  // namespace Shadehold::Props
