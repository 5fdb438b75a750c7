/*
 * Keeps a sprite in a shared list between OnEnable and OnDisable, which is where drawing code
 * finds the live ones.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/enabled_list_internal.h"

namespace Engine {

using SpriteList = Detail::EnabledList<SpriteRenderer>;

std::span<SpriteRenderer* const> SpriteRenderer::EnabledSprites() {
    return SpriteList::Items();
}

void SpriteRenderer::OnEnable() {
    SpriteList::Add(*this);
}
void SpriteRenderer::OnDisable() {
    SpriteList::Remove(*this);
}

}  // namespace Engine
