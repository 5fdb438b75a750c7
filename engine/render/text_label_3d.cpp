/*
 * Lists labels while they are enabled and keeps their font size usable.
 */
#include "engine/render/text_label_3d.h"

#include <algorithm>
#include <cmath>

#include "engine/render/enabled_list_internal.h"

namespace Engine {

using LabelList = Detail::EnabledList<TextLabel3D>;

TextLabel3D::TextLabel3D(TextLabel3DDef def) : _def(std::move(def)) {
    // Passes the initial size through the setter's limits too.
    SetFontSize(_def.fontSize);
}

std::span<TextLabel3D* const> TextLabel3D::VisibleLabels() {
    return LabelList::Items();
}

void TextLabel3D::SetFontSize(float size) {
    // NaN and infinities become 1; -3 becomes 0.01.
    _def.fontSize = std::isfinite(size) ? std::max(0.01f, size) : 1.0f;
}

void TextLabel3D::OnEnable() {
    LabelList::Add(*this);
}
void TextLabel3D::OnDisable() {
    LabelList::Remove(*this);
}

}  // namespace Engine
