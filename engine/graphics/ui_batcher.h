#pragma once
// Draws the interface's textured triangles in as few draw calls as it can: one dynamic vertex
// buffer, two textures bound at once (the icon atlas, premultiplied RGBA, and the glyph
// atlas, 8-bit coverage) chosen per vertex, so a run of images and text is one call. A change
// of clip rectangle (a mask, a scroll view) flushes. Positions are screen pixels, origin
// bottom-left. Needs a current OpenGL 3.3 core context.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class ShaderProgram;

enum class UiTexture : uint8_t { Icons, Glyphs };

struct UiVertex {
    Vector2 position{0};
    Vector2 uv{0};
    Vector4 color{0};   // premultiplied
    float texture = 0;  // UiTexture
};

// Premultiplied vertex colour of a straight one.
Vector4 Premultiplied(Color color);

class UiBatcher {
public:
    static std::unique_ptr<UiBatcher> Create(std::string& error);
    ~UiBatcher();
    UiBatcher(const UiBatcher&) = delete;
    UiBatcher& operator=(const UiBatcher&) = delete;

    // Sets the blending and viewport for a `width` x `height` target and binds the two
    // textures (GL names).
    void Begin(int width, int height, unsigned iconTexture, unsigned glyphTexture);
    // Everything added after this is cut to `clip` (screen pixels); nullopt: not cut.
    void SetClip(const std::optional<UI::Rect>& clip);
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // Corners bottom-left, top-left, top-right, bottom-right.
    void Quad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
    // Called before each draw call: the glyph atlas uploads what the text laid out since.
    void SetBeforeFlush(std::function<void()> beforeFlush) {
        _beforeFlush = std::move(beforeFlush);
    }
    // Draws what is left and restores the depth, cull, blend and scissor switches.
    void End();

    int DrawCalls() const { return _drawCalls; }  // since Begin

private:
    UiBatcher() = default;
    void Flush();

    std::unique_ptr<ShaderProgram> _program;
    unsigned _vao = 0, _vbo = 0;
    size_t _capacity = 0;  // vertices the buffer holds
    std::vector<UiVertex> _vertices;
    std::optional<UI::Rect> _clip;
    std::function<void()> _beforeFlush;
    int _width = 0, _height = 0;
    int _drawCalls = 0;
    bool _depthWas = false, _cullWas = false, _blendWas = false, _scissorWas = false;
};

}  // namespace Engine
