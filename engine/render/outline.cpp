/*
 * Keeps an outline in a shared list from OnEnable to OnDisable, so drawing code can walk the shown
 * ones directly.
 */
#include "engine/render/outline.h"

#include "engine/render/enabled_list_internal.h"

namespace Engine {

using OutlineList = Detail::EnabledList<Outline>;

std::span<Outline* const> Outline::EnabledOutlines() {
    return OutlineList::Items();
}

void Outline::OnEnable() {
    OutlineList::Add(*this);
}
void Outline::OnDisable() {
    OutlineList::Remove(*this);
}

}  // namespace Engine
