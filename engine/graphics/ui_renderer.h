#pragma once
// Draws the current runtime's screen interface over what is already in the bound framebuffer:
// every enabled canvas in sorting order, its widgets in hierarchy order (see ui_tree.h).
// Images (sprite, colour, nine-slice, fills), raw images, text with inline sprites, the
// input field's blinking caret, everything faded by its canvas groups and cut by its masks
// and scroll views. Sprites find their pictures in the IconLibrary by texture name; a sprite
// without one draws as a checker. Also draws the names of things in the world, outlined so
// they read on any background.
//
// Needs a current OpenGL 3.3 core context for its whole life.

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/hud_entry.h"
#include "engine/graphics/screen_label.h"

namespace Engine {

class UiRendererState;

class UiRenderer {
public:
    // Null with the reason in `error` (no font, shaders that do not build).
    static std::unique_ptr<UiRenderer> Create(std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Over the bound framebuffer (no clear), viewport 0, 0, width, height.
    void Draw(int width, int height);
    void DrawLabels(const std::vector<ScreenLabel>& labels, int width, int height);

    // Moves labels so that none covers another or a text of the interface: the nearest keep
    // their place first, the others stack over them; one with no room left is taken out. A
    // label over the side of the view is moved in whole; one whose point is off the view is
    // taken out.
    // `labels` come far first, as the scene renderer collects them.
    void ArrangeLabels(std::vector<ScreenLabel>& labels, int width, int height);

    // What Draw and DrawLabels would show now: every text with its ink's box, every image,
    // every label, in drawing order. Nothing fully faded or without ink counts.
    std::vector<HudEntry> Inventory(const std::vector<ScreenLabel>& labels, int height);

    // Draw calls made by the last Draw or DrawLabels.
    int LastDrawCalls() const;

private:
    explicit UiRenderer(std::unique_ptr<UiRendererState> state);
    std::unique_ptr<UiRendererState> _state;
};

}  // namespace Engine
