/*
 * Turns the current runtime's canvases and the world's screen labels into batched triangles, and
 * reports the same content as a list of entries with screen boxes. Draw and DrawLabels each
 * bracket their work with the state's Begin and End: Begin refreshes the icon texture before the
 * batcher binds it, and End flushes and records the draw calls. In between, a widget's corners
 * become a frame, and image meshes or laid-out glyph quads are mapped through that frame onto the
 * screen. Text layout fills the shared glyph atlas, whose upload waits for the batcher's hook just
 * before a draw call. Inventory and ArrangeLabels run the same layout without drawing, so their
 * boxes match the ink.
 */
#include "engine/graphics/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/graphics/glyph_atlas.h"
#include "engine/graphics/icon_library.h"
#include "engine/ui/box_placement.h"
#include "engine/graphics/shader_program.h"
#include "engine/graphics/text_layout.h"
#include "engine/graphics/ui_batcher.h"
#include "engine/graphics/ui_icon_atlas.h"
#include "engine/graphics/ui_image_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace Engine {
namespace {

constexpr float CaretBlinkPeriod = 1.0f;  // seconds: half shown, half hidden

// No clip yet means `b` alone. Rectangles that do not meet give an empty one, not a negative size:
// 0..100 against 150..200 has lo 150, and hi is raised from 100 to 150, so the size is 0.
std::optional<UI::Rect> Intersect(const std::optional<UI::Rect>& a, const UI::Rect& b) {
    if (!a) return b;
    Vector2 lo = glm::max(a->min, b.min);
    Vector2 hi = glm::max(lo, glm::min(a->Max(), b.Max()));
    return UI::Rect{.min = lo, .size = hi - lo};
}

// A widget's rectangle on the screen: its corner and unit axes, and its size in pixels.
struct Frame {
    // Screen position of the widget's (0, 0) corner, bottom-left when it is not rotated.
    Vector2 origin{0};
    Vector2 ex{0}, ey{0};  // the whole sides
    // Maps the widget's 0..1 square to the screen. Working from side vectors, not a width and
    // height, keeps rotated widgets right.
    Vector2 PointAt(Vector2 st) const { return origin + ex * st.x + ey * st.y; }
};

// Corner 0 is the origin, corner 3 ends the bottom side and corner 1 the left side; a different
// corner order would mirror or turn everything drawn.
Frame FrameOf(const UI::WidgetView& view) {
    return Frame{.origin = view.corners[0],
                 .ex = view.corners[3] - view.corners[0],
                 .ey = view.corners[1] - view.corners[0]};
}

// Screen pixels per layout unit of a widget (its canvas's scale and its own).
float PixelsPerUnit(const UI::WidgetView& view) {
    // Measured as side length on the screen over the same side in layout units: 200 units seen as
    // 300 pixels give 1.5. The height stands in when the width is zero, and an empty rectangle
    // gives 1, so nothing divides by zero.
    const UI::Rect rect = view.rect->GetRect();
    if (rect.size.x > 0) return glm::length(view.corners[3] - view.corners[0]) / rect.size.x;
    if (rect.size.y > 0) return glm::length(view.corners[1] - view.corners[0]) / rect.size.y;
    return 1;
}

// The upright box around the four corners. For a rotated rectangle it is larger than the rectangle
// itself, since clip rectangles cannot turn.
UI::Rect ScreenBounds(const UI::RectTransform& rect) {
    const auto c = rect.WorldCorners();
    Vector2 lo(std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
               std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
    Vector2 hi(std::max({c[0].x, c[1].x, c[2].x, c[3].x}),
               std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
    return UI::Rect{.min = lo, .size = hi - lo};
}

}  // namespace

// The GL objects, atlases and scratch memory behind UiRenderer, kept from frame to frame. Methods
// that emit geometry must run between Begin and End.
class UiRendererState {
public:
    std::unique_ptr<UiBatcher> batcher;
    std::unique_ptr<GlyphAtlas> glyphs;
    std::unique_ptr<UiIconAtlas> icons;
    // GL texture names, 0 until Create makes them.
    unsigned iconTexture = 0, glyphTexture = 0;
    // Library version the icon atlas was packed from; 0 also stands for having no library.
    int iconVersion = -1;
    int drawCalls = 0;
    // Scratch for one image at a time: cleared before each use, it keeps its capacity, so images
    // stop allocating once it has grown.
    std::vector<MeshPoint> mesh;

    // Needs the GL context current. It also cleans up when Create gives up halfway, which is why
    // the names are tested first.
    ~UiRendererState() {
        if (iconTexture) glDeleteTextures(1, &iconTexture);
        if (glyphTexture) glDeleteTextures(1, &glyphTexture);
    }

    void PrepareTextures();
    void UploadGlyphs();
    void Begin(int width, int height);
    void End();

    const AtlasRegion& Region(const UI::SpriteInfo* sprite) const;
    void Emit(const Frame& frame, const std::vector<MeshPoint>& points, Vector4 colour);
    void DrawCanvas(const UI::Canvas& canvas);
    void DrawGraphic(const UI::WidgetView& view);
    void DrawImage(const UI::Image& image, const UI::WidgetView& view, Color colour);
    void DrawRawImage(const UI::RawImage& image, const UI::WidgetView& view, Color colour);
    void DrawText(const UI::Text& text, const UI::WidgetView& view, Color colour);
    // Quads of a laid-out text; `override` replaces every colour (outlines).
    void EmitText(const TextLayout& layout, Vector2 origin, Vector2 xAxis, Vector2 yAxis,
                  const UI::Text* owner, std::optional<Color> override);
    // A dark ring of copies `ring` pixels round the text, faded with it.
    void EmitOutline(const TextLayout& layout, Vector2 origin, Vector2 xAxis, Vector2 yAxis,
                     float ring, float alpha);
    void DrawCaret(const UI::Text& text, const TextLayout& layout, const TextLayoutSettings& s,
                   const Frame& frame, Color colour);
    void DrawLabel(const ScreenLabel& label);

    TextLayout LayOut(const UI::Text& text, const UI::WidgetView& view, Color colour) const;
    TextLayout LayOut(const ScreenLabel& label) const;
    void Collect(const UI::Canvas& canvas, int height, std::vector<HudEntry>& entries) const;
};

// Must run before the batcher's Begin. Packing is costly, so it is repeated only when the
// library's version changes.
void UiRendererState::PrepareTextures() {
    IconLibrary* library =
        Runtime::HasCurrent() ? Runtime::Current().FindService<IconLibrary>() : nullptr;
    const int version = library ? library->Version() : 0;
    if (icons && version == iconVersion) return;
    static const std::unordered_map<std::string, RgbaImage> none;
    icons = std::make_unique<UiIconAtlas>(library ? library->Icons() : none);
    iconVersion = version;
    const RgbaImage& image = icons->Image();
    // The texture keeps its name while its storage is specified anew, so the atlas may change size
    // between versions.
    glBindTexture(GL_TEXTURE_2D, iconTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
}

// Runs before each draw call, because text added to the batch may have put new glyphs in the atlas
// since the last upload. Without it those quads would sample empty texels.
void UiRendererState::UploadGlyphs() {
    if (!glyphs->Dirty()) return;
    // Uploads through unit 1 so the texture bound to unit 0 stays as it is; unit 0 is made active
    // again afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    // Coverage is one byte a texel, so rows are read without padding; the alignment then goes back
    // to 4, GL's default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::Side, GlyphAtlas::Side, GL_RED,
                    GL_UNSIGNED_BYTE, glyphs->Pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glActiveTexture(GL_TEXTURE0);
    // Lets later flushes skip the upload until the atlas changes again.
    glyphs->MarkClean();
}

void UiRendererState::Begin(int width, int height) {
    PrepareTextures();
    batcher->Begin(width, height, iconTexture, glyphTexture);
}

void UiRendererState::End() {
    batcher->End();
    // Read after the batcher's End, because that call may still issue the last draw.
    drawCalls = batcher->DrawCalls();
}

// No sprite means a plain colour rectangle, hence the white block; a missing sprite or one without
// a picture shows the checker. The reference points into `icons`, so it must not be kept across
// PrepareTextures, which may replace the atlas.
const AtlasRegion& UiRendererState::Region(const UI::SpriteInfo* sprite) const {
    if (!sprite) return icons->White();
    if (sprite->missing) return icons->Checker();
    const AtlasRegion* region = icons->Find(sprite->texture);
    return region ? *region : icons->Checker();
}

// Takes points in threes and ignores an incomplete last triangle. The vertices leave `texture` at
// 0, which is UiTexture::Icons, so this is only for icon-atlas geometry.
void UiRendererState::Emit(const Frame& frame, const std::vector<MeshPoint>& points,
                           Vector4 colour) {
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        auto vertex = [&](const MeshPoint& p) {
            return UiVertex{.position = frame.PointAt(p.st), .uv = p.uv, .color = colour};
        };
        batcher->Triangle(vertex(points[i]), vertex(points[i + 1]), vertex(points[i + 2]));
    }
}

void UiRendererState::DrawCanvas(const UI::Canvas& canvas) {
    // Scroll views cut their content to the viewport, whether or not it carries a mask.
    struct ScrollClip {
        // Depth of the widget that holds the scroll view; the clip applies to widgets visited
        // after it with a greater depth.
        int depth;
        UI::Rect rect;
    };
    std::vector<ScrollClip> scrollClips;
    UI::VisitWidgets(canvas, [&](const UI::WidgetView& view) {
        // Leaving a scroll view's subtree drops its clip. With one pushed at depth 2, widgets at
        // depths 3 and 4 stay inside, and the next one at depth 2 or less pops it. This relies on
        // parents being visited before their children.
        while (!scrollClips.empty() && view.depth <= scrollClips.back().depth)
            scrollClips.pop_back();
        std::optional<UI::Rect> clip;
        if (view.clipped) clip = view.clip;
        // Only the innermost entry is needed, since each was already cut by the ones outside it
        // when pushed.
        if (!scrollClips.empty()) clip = Intersect(clip, scrollClips.back().rect);
        if (view.graphic && view.alpha > 0) {
            batcher->SetClip(clip);
            DrawGraphic(view);
        }
        // Looked up after the widget's own graphic is drawn, so a scroll view's background is not
        // cut by its own viewport. It is outside the alpha test, so a scroll view with no graphic
        // still clips its content.
        const auto* scroll = view.rect->GetGameObject().GetComponent<UI::ScrollRect>();
        if (scroll && scroll->IsActiveAndEnabled()) {
            if (const UI::RectTransform* viewport = scroll->Viewport()) {
                // Intersect returns a rectangle on both of its paths, so dereferencing `cut` below
                // is valid.
                std::optional<UI::Rect> cut = Intersect(clip, ScreenBounds(*viewport));
                scrollClips.push_back({view.depth, *cut});
            }
        }
    });
    // The clip is batcher state; clearing it keeps the last widget's rectangle from cutting the
    // next canvas.
    batcher->SetClip(std::nullopt);
}

// The graphic's own alpha is multiplied by the one the view carries, so 0.5 on each draws at 0.25.
// A graphic that is none of the three types below draws nothing.
void UiRendererState::DrawGraphic(const UI::WidgetView& view) {
    const UI::Graphic& graphic = *view.graphic;
    Color colour = graphic.DrawColor();
    colour.a *= view.alpha;
    if (colour.a <= 0) return;
    if (const auto* image = dynamic_cast<const UI::Image*>(&graphic)) {
        DrawImage(*image, view, colour);
    } else if (const auto* text = dynamic_cast<const UI::Text*>(&graphic)) {
        DrawText(*text, view, colour);
    } else if (const auto* raw = dynamic_cast<const UI::RawImage*>(&graphic)) {
        DrawRawImage(*raw, view, colour);
    }
}

void UiRendererState::DrawImage(const UI::Image& image, const UI::WidgetView& view, Color colour) {
    const UI::SpriteInfo* sprite = image.Sprite();
    const Frame frame = FrameOf(view);
    const float ppu = PixelsPerUnit(view);
    // A missing sprite is given size 0, which turns off aspect and slicing, so the checker simply
    // fills the rectangle.
    ImageMeshSettings settings{.type = image.Type(),
                               .fillMethod = image.Method(),
                               .fillOrigin = image.FillOriginIndex(),
                               .fillClockwise = image.FillClockwise(),
                               .fillAmount = image.FillAmount(),
                               .preserveAspect = image.PreserveAspect(),
                               .rectPixels = {glm::length(frame.ex), glm::length(frame.ey)},
                               .spriteSize = sprite && !sprite->missing ? sprite->size : Vector2(0),
                               .border = sprite ? sprite->border : Vector4(0),
                               .pixelsPerUnit = ppu,
                               .region = Region(sprite)};
    mesh.clear();
    BuildImageMesh(settings, mesh);
    // The atlas pixels are premultiplied, so the tint has to be as well.
    Emit(frame, mesh, Premultiplied(colour));
}

void UiRendererState::DrawRawImage(const UI::RawImage& image, const UI::WidgetView& view,
                                   Color colour) {
    // Looks the picture up by texture name, without going through a sprite: an empty name gives
    // plain colour, an unknown one the checker.
    const AtlasRegion* picture = icons->Find(image.Texture());
    AtlasRegion whole = picture                   ? *picture
                        : image.Texture().empty() ? icons->White()
                                                  : icons->Checker();
    // The UV rectangle picks a part of the picture (v up, as the widget's own).
    const UI::Rect uv = image.UvRect();
    // The UV rectangle counts v upwards but the atlas counts it downwards, so its top edge gives
    // uvMin.y. For a picture on atlas rows 0.2 to 0.4, the upper half (v 0.5 to 1) gives uvMin.y =
    // 0.4 - 0.2 * 1 = 0.2 and uvMax.y = 0.4 - 0.2 * 0.5 = 0.3.
    AtlasRegion part{.uvMin = {whole.uvMin.x + (whole.uvMax.x - whole.uvMin.x) * uv.min.x,
                               whole.uvMax.y + (whole.uvMin.y - whole.uvMax.y) * uv.Max().y},
                     .uvMax = {whole.uvMin.x + (whole.uvMax.x - whole.uvMin.x) * uv.Max().x,
                               whole.uvMax.y + (whole.uvMin.y - whole.uvMax.y) * uv.min.y}};
    mesh.clear();
    // Default settings give a simple quad over the whole widget: no slicing, fill or kept aspect.
    BuildImageMesh(ImageMeshSettings{.region = part}, mesh);
    Emit(FrameOf(view), mesh, Premultiplied(colour));
}

// `owner` is needed only to name inline sprites; with a null owner they draw as the checker,
// unless an override skips them.
void UiRendererState::EmitText(const TextLayout& layout, Vector2 origin, Vector2 xAxis,
                               Vector2 yAxis, const UI::Text* owner,
                               std::optional<Color> override) {
    // Layout pixels to screen; the axes are expected to have unit length so glyphs keep their
    // size.
    auto at = [&](float x, float y) { return origin + xAxis * x + yAxis * y; };
    for (const LaidQuad& q : layout.quads) {
        // An override replaces the colour, but its alpha is scaled by the quad's own, so a fainter
        // run gets a fainter outline: 0.85 over a run at 0.5 gives 0.425.
        Vector4 colour =
            Premultiplied(override ? override->WithAlpha(override->a * q.color.a) : q.color);
        float texture = float(UiTexture::Glyphs);
        Vector2 uv0 = q.uvMin, uv1 = q.uvMax;  // top-left, bottom-right
        if (q.spriteIndex >= 0) {
            if (override) continue;  // inline icons carry no outline
            const UI::SpriteInfo* sprite =
                owner ? UI::SpriteRegistry::Get().Find(owner->GlyphSpriteName(q.spriteIndex))
                      : nullptr;
            const AtlasRegion& region = sprite ? Region(sprite) : icons->Checker();
            uv0 = region.uvMin;
            uv1 = region.uvMax;
            texture = float(UiTexture::Icons);
        }
        // The shear shifts x only, by one amount for the bottom edge and another for the top, so
        // the glyph leans while its height stays the same.
        const float bottom = q.shearBottom, top = q.shearTop;
        UiVertex bl{at(q.min.x + bottom, q.min.y), {uv0.x, uv1.y}, colour, texture};
        UiVertex tl{at(q.min.x + top, q.max.y), {uv0.x, uv0.y}, colour, texture};
        UiVertex tr{at(q.max.x + top, q.max.y), {uv1.x, uv0.y}, colour, texture};
        UiVertex br{at(q.max.x + bottom, q.min.y), {uv1.x, uv1.y}, colour, texture};
        batcher->Quad(bl, tl, tr, br);
    }
}

void UiRendererState::EmitOutline(const TextLayout& layout, Vector2 origin, Vector2 xAxis,
                                  Vector2 yAxis, float ring, float alpha) {
    // A dark ring of copies under the text: it reads on a bright wall and on the dark alike.
    const Color outline{0.02f, 0.02f, 0.03f, 0.85f * alpha};
    // Eight copies at 45 degree steps: k = 0 lies `ring` pixels to the right, k = 2 the same
    // distance up. They must be emitted before the text itself, or they would cover it.
    for (int k = 0; k < 8; ++k) {
        const float angle = float(k) * float(M_PI) / 4;
        const Vector2 offset = xAxis * (std::cos(angle) * ring) + yAxis * (std::sin(angle) * ring);
        EmitText(layout, origin + offset, xAxis, yAxis, nullptr, outline);
    }
}

// Lays out in screen pixels, not canvas units, so wrapping matches the size drawn. The method is
// const, yet the shared glyph atlas may still gain glyphs.
TextLayout UiRendererState::LayOut(const UI::Text& text, const UI::WidgetView& view,
                                   Color colour) const {
    const Frame frame = FrameOf(view);
    TextLayoutSettings settings{.box = {glm::length(frame.ex), glm::length(frame.ey)},
                                .fontSize = text.FontSize(),
                                .pixelsPerPoint = PixelsPerUnit(view),
                                .color = colour,
                                .alignment = text.Alignment(),
                                .spriteAspect = [&text](int index) {
                                    // Width over height, so 32 by 16 gives 2. A missing sprite or
                                    // one with no height counts as square, which also avoids a
                                    // division by zero.
                                    const UI::SpriteInfo* sprite =
                                        UI::SpriteRegistry::Get().Find(text.GlyphSpriteName(index));
                                    return sprite && !sprite->missing && sprite->size.y > 0
                                               ? sprite->size.x / sprite->size.y
                                               : 1.0f;
                                }};
    return LayOutText(*glyphs, text.Runs(), settings);
}

void UiRendererState::DrawText(const UI::Text& text, const UI::WidgetView& view, Color colour) {
    const Frame frame = FrameOf(view);
    const float width = glm::length(frame.ex), height = glm::length(frame.ey);
    // The axes here and in DrawCaret are divided by these lengths, so an empty box has to stop
    // now.
    if (width <= 0 || height <= 0) return;
    const TextLayout layout = LayOut(text, view, colour);
    const Vector2 xAxis = frame.ex / width, yAxis = frame.ey / height;
    if (text.Outlined()) {
        // A sixteenth of the font's pixel size, at least 1.5: 32 pixel text gets a ring of 2,
        // while 16 pixel text would get 1 and is raised to 1.5.
        const float ring = std::max(1.5f, text.FontSize() * PixelsPerUnit(view) / 16);
        EmitOutline(layout, frame.origin, xAxis, yAxis, ring, colour.a);
    }
    EmitText(layout, frame.origin, xAxis, yAxis, &text, std::nullopt);
    // Called for every text drawn; DrawCaret itself returns unless the text belongs to a focused
    // input field.
    DrawCaret(text, layout,
              TextLayoutSettings{.box = {width, height},
                                 .fontSize = text.FontSize(),
                                 .pixelsPerPoint = PixelsPerUnit(view),
                                 .alignment = text.Alignment()},
              frame, colour);
}

void UiRendererState::DrawCaret(const UI::Text& text, const TextLayout& layout,
                                const TextLayoutSettings& s, const Frame& frame, Color colour) {
    const auto* field = text.GetGameObject().GetComponentInParent<UI::InputField>();
    // A field may have other texts below it, so only the one it names as its text component gets
    // the caret.
    if (!field || !field->IsFocused() || field->TextComponent() != &text) return;
    // Unscaled time keeps the caret blinking at the same pace when game time is slowed or stopped.
    const float shownFor = Time::UnscaledTime() - field->CaretShownSince();
    // Shown in the first half of each period: 1.3 seconds leaves 0.3 and is shown, 1.7 leaves 0.7
    // and is hidden. A start time later than now counts as zero.
    if (std::fmod(std::max(shownFor, 0.0f), CaretBlinkPeriod) >= CaretBlinkPeriod / 2) return;
    const float fontPixels = s.fontSize * s.pixelsPerPoint;
    const LineMetrics metrics = glyphs->Metrics(FontStyle::Regular, fontPixels);
    float x = 0, baseline = 0;
    if (!layout.lines.empty()) {
        // With text present, the caret stands at the end of the last line.
        const LaidLine& last = layout.lines.back();
        x = last.left + last.width;
        baseline = last.baseline;
    } else {
        // An empty text has no line to follow, so the place comes from the alignment, read as a
        // grid of three columns (left, centre, right) by three rows (top, middle, bottom): 5 is
        // column 2, row 1. This depends on the order of the enumerators.
        const int horizontal = int(s.alignment) % 3, vertical = int(s.alignment) / 3;
        x = horizontal == 0 ? 0 : horizontal == 1 ? s.box.x / 2 : s.box.x;
        const float block = metrics.ascender + metrics.descender;
        // Top edge of the one line that would stand here. With ascender 15, descender 5 and a box
        // 40 high, middle gives (40 + 20) / 2 = 30, so the baseline is 15 and the caret spans 10
        // to 30.
        const float top = vertical == 0 ? s.box.y : vertical == 1 ? (s.box.y + block) / 2 : block;
        baseline = top - metrics.ascender;
    }
    const float thickness = std::max(2.0f, fontPixels / 10);
    const Vector2 xAxis = frame.ex / s.box.x, yAxis = frame.ey / s.box.y;
    auto at = [&](float px, float py) { return frame.origin + xAxis * px + yAxis * py; };
    const float y0 = baseline - metrics.descender, y1 = baseline + metrics.ascender;
    // The middle of the white block, so linear filtering does not blend in neighbouring pictures.
    const Vector2 uv = (icons->White().uvMin + icons->White().uvMax) / 2.0f;
    const Vector4 c = Premultiplied(colour);
    batcher->Quad({at(x, y0), uv, c}, {at(x, y1), uv, c}, {at(x + thickness, y1), uv, c},
                  {at(x + thickness, y0), uv, c});
}

// An empty box with centred alignment and no wrapping spreads the text evenly about (0, 0), so the
// label's position can serve directly as the layout's origin. Pixels per point stays 1, making
// pixelHeight the font size in pixels.
TextLayout UiRendererState::LayOut(const ScreenLabel& label) const {
    UI::TextRun run;
    run.text = label.text;
    run.bold = true;
    return LayOutText(*glyphs, {run},
                      TextLayoutSettings{.box = {0, 0},
                                         .fontSize = label.pixelHeight,
                                         .color = label.color,
                                         .alignment = UI::TextAlignment::Center,
                                         .wrap = false});
}

void UiRendererState::DrawLabel(const ScreenLabel& label) {
    // Written as a negated comparison so that a NaN height is rejected too.
    if (label.text.empty() || !(label.pixelHeight > 0.5f) || label.color.a <= 0) return;
    const TextLayout layout = LayOut(label);
    // Labels lie upright on the screen, so the axes are plain x and y. The ring is a fourteenth of
    // the height: 28 pixels give 2, and below 14 it stays at 1.
    EmitOutline(layout, label.position, {1, 0}, {0, 1}, std::max(1.0f, label.pixelHeight / 14),
                label.color.a);
    EmitText(layout, label.position, {1, 0}, {0, 1}, nullptr, std::nullopt);
}

namespace {

// The box of a laid-out text's quads on the screen, or nothing when it has no ink.
std::optional<UI::Rect> InkBounds(const TextLayout& layout, Vector2 origin, Vector2 xAxis,
                                  Vector2 yAxis) {
    if (layout.quads.empty()) return std::nullopt;
    // Starts inside out, so the first corner sets both limits.
    Vector2 lo(INFINITY), hi(-INFINITY);
    for (const LaidQuad& q : layout.quads) {
        // All four corners are needed: under rotated axes, min and max alone would not bound the
        // quad.
        for (Vector2 corner : {q.min, q.max, Vector2(q.min.x, q.max.y), Vector2(q.max.x, q.min.y)}) {
            const Vector2 at = origin + xAxis * corner.x + yAxis * corner.y;
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
    }
    return UI::Rect{.min = lo, .size = hi - lo};
}

// Entries count y from the top, so the box is flipped: in a view 1080 high, a box from y 100 to
// 150 gets top 1080 - 150 = 930.
HudEntry EntryOf(std::string kind, std::string name, std::string text, const UI::Rect& box,
                 int height) {
    return HudEntry{.kind = std::move(kind),
                    .name = std::move(name),
                    .text = std::move(text),
                    .topLeft = {box.min.x, float(height) - box.Max().y},
                    .size = box.size};
}

// Only the direct parent is put in front, so two widgets in different branches can share a name.
std::string WidgetName(const UI::RectTransform& rect) {
    const Transform* parent = rect.Parent();
    const std::string& own = rect.GetGameObject().Name();
    return parent ? parent->GetGameObject().Name() + "/" + own : own;
}

}  // namespace

void UiRendererState::Collect(const UI::Canvas& canvas, int height,
                              std::vector<HudEntry>& entries) const {
    UI::VisitWidgets(canvas, [&](const UI::WidgetView& view) {
        if (!view.graphic || view.alpha <= 0) return;
        Color colour = view.graphic->DrawColor();
        colour.a *= view.alpha;
        // Stricter than drawing, which stops only at zero: a graphic too faint to notice is not
        // listed.
        if (colour.a <= 0.01f) return;
        if (const auto* text = dynamic_cast<const UI::Text*>(view.graphic)) {
            const Frame frame = FrameOf(view);
            const float width = glm::length(frame.ex), tall = glm::length(frame.ey);
            if (width <= 0 || tall <= 0) return;
            // Text is reported by the box of its glyphs, not by its widget, which may be far
            // larger. A text without quads leaves no entry.
            const std::optional<UI::Rect> ink = InkBounds(LayOut(*text, view, colour), frame.origin,
                                                          frame.ex / width, frame.ey / tall);
            if (ink) entries.push_back(EntryOf("text", WidgetName(*view.rect), text->GetText(), *ink, height));
            return;
        }
        const auto* image = dynamic_cast<const UI::Image*>(view.graphic);
        // A filled image at zero shows nothing, so it is not listed.
        if (image && image->Type() == UI::ImageType::Filled && image->FillAmount() <= 0) return;
        const auto& c = view.corners;
        const Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
        const Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
        // Graphics that are neither Text nor Image, such as a RawImage, are also listed as
        // "image", with an empty text.
        entries.push_back(EntryOf("image", WidgetName(*view.rect), image ? image->SpriteName() : "",
                                  UI::Rect{.min = lo, .size = hi - lo}, height));
    });
}

UiRenderer::UiRenderer(std::unique_ptr<UiRendererState> state) : _state(std::move(state)) {}
// Defaulted here, where UiRendererState is complete, because unique_ptr's deleter needs the full
// type.
UiRenderer::~UiRenderer() = default;

// Returns null with the reason in `error` when a step fails; what was built so far is released
// with `state`.
std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& error) {
    auto state = std::make_unique<UiRendererState>();
    state->glyphs = GlyphAtlas::Create(error);
    if (!state->glyphs) return nullptr;
    state->batcher = UiBatcher::Create(error);
    if (!state->batcher) return nullptr;
    // The raw pointer stays valid: moving the unique_ptr into the renderer does not move the
    // object, and the batcher holding the hook belongs to that same object.
    state->batcher->SetBeforeFlush([s = state.get()] { s->UploadGlyphs(); });
    unsigned textures[2] = {0, 0};
    glGenTextures(2, textures);
    // Stored at once, so the destructor frees both names if the error check below fails.
    state->iconTexture = textures[0];
    state->glyphTexture = textures[1];
    for (unsigned texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter expects mipmaps; with none supplied, the texture would be
        // incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, state->glyphTexture);
    // Only reserves storage, which UploadGlyphs later fills in place. The icon texture gets its
    // storage in PrepareTextures, once the atlas size is known.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::Side, GlyphAtlas::Side, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Collects all pending GL errors, so one left behind by earlier GL calls makes Create fail
    // too.
    error = TakeGlErrors("interface renderer");
    if (!error.empty()) return nullptr;
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(state)));
}

void UiRenderer::Draw(int width, int height) {
    // Returns before Begin, so LastDrawCalls keeps its previous value.
    if (!Runtime::HasCurrent()) return;
    auto* events = Runtime::Current().FindService<UI::EventSystem>();
    _state->Begin(width, height);
    if (events) {
        for (const UI::Canvas* canvas : events->Canvases()) _state->DrawCanvas(*canvas);
    }
    _state->End();
}

// Moves labels so they avoid the interface's texts and each other, and removes those that find no
// place. Call it before DrawLabels, with the same view size.
void UiRenderer::ArrangeLabels(std::vector<ScreenLabel>& labels, int width, int height) {
    std::vector<UI::Rect> taken;
    // With no labels passed in, the inventory holds only canvas widgets; of those, only texts are
    // kept clear.
    for (const HudEntry& entry : Inventory({}, height)) {
        if (entry.kind != "text") continue;
        // Undoes EntryOf's flip, back to a bottom-left origin: top 930 and height 50 in a view
        // 1080 high give 1080 - 930 - 50 = 100.
        taken.push_back(UI::Rect{
            .min = {entry.topLeft.x, float(height) - entry.topLeft.y - entry.size.y},
            .size = entry.size});
    }
    std::vector<UI::Rect> boxes;
    std::vector<size_t> order;
    // CollectScreenLabels lists far labels first, so going backwards offers the nearest to
    // PlaceBoxes first. `order` remembers which label each box came from.
    for (size_t i = labels.size(); i-- > 0;) {
        // A name whose point is off the view stays off it: pulled in, it would tell of
        // someone not in sight.
        const Vector2 at = labels[i].position;
        if (at.x < 0 || at.y < 0 || at.x > float(width) || at.y > float(height)) continue;
        const std::optional<UI::Rect> ink =
            InkBounds(_state->LayOut(labels[i]), labels[i].position, {1, 0}, {0, 1});
        if (!ink) continue;
        // A name at the side of the view is moved in whole rather than cut by the edge.
        UI::Rect box = *ink;
        // In a view 800 wide, a box 100 wide at 750 is moved to 700. One wider than the view gets
        // a negative limit, which the outer max turns into 0, so its start stays visible.
        box.min.x = std::max(std::min(box.min.x, float(width) - box.size.x), 0.0f);
        // The label moves by the same amount as its box; the later shift is measured from the
        // moved box.
        labels[i].position.x += box.min.x - ink->min.x;
        boxes.push_back(box);
        order.push_back(i);
    }
    const std::vector<std::optional<Vector2>> places = UI::PlaceBoxes(boxes, std::move(taken));
    std::vector<bool> keep(labels.size(), false);
    for (size_t k = 0; k < order.size(); ++k) {
        if (!places[k]) continue;
        // The place is a new bottom-left corner for the box, while the position is the label's
        // centre, so only the difference is added.
        labels[order[k]].position += *places[k] - boxes[k].min;
        keep[order[k]] = true;
    }
    std::vector<ScreenLabel> kept;
    // Rebuilt in the original order, so far labels are still drawn before near ones.
    for (size_t i = 0; i < labels.size(); ++i) {
        if (keep[i]) kept.push_back(std::move(labels[i]));
    }
    labels = std::move(kept);
}

// Needs no Begin or End, as text is only laid out; glyphs it adds to the atlas are uploaded at the
// next flush. Labels come first, then widgets canvas by canvas.
std::vector<HudEntry> UiRenderer::Inventory(const std::vector<ScreenLabel>& labels, int height) {
    std::vector<HudEntry> entries;
    for (const ScreenLabel& label : labels) {
        if (label.text.empty() || !(label.pixelHeight > 0.5f) || label.color.a <= 0.01f) continue;
        if (auto ink = InkBounds(_state->LayOut(label), label.position, {1, 0}, {0, 1})) {
            entries.push_back(EntryOf("label", "Label", label.text, *ink, height));
        }
    }
    // Without a runtime there are no canvases, but the labels are still reported.
    if (!Runtime::HasCurrent()) return entries;
    if (auto* events = Runtime::Current().FindService<UI::EventSystem>()) {
        for (const UI::Canvas* canvas : events->Canvases()) _state->Collect(*canvas, height, entries);
    }
    return entries;
}

// A batch of its own, drawn in the order given, so later labels cover earlier ones.
void UiRenderer::DrawLabels(const std::vector<ScreenLabel>& labels, int width, int height) {
    _state->Begin(width, height);
    for (const ScreenLabel& label : labels) _state->DrawLabel(label);
    _state->End();
}

// Counts the latest Draw or DrawLabels alone, not their sum, since each End overwrites it.
int UiRenderer::LastDrawCalls() const {
    return _state->drawCalls;
}

}  // namespace Engine
