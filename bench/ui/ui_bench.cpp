// Layout and hit testing of a 500-widget screen: 50 panels (some under canvas groups, some
// rotated or scaled) of 9 images each, under one canvas. The goal is at most 50 µs for one
// frame's layout walk plus one hit test.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Anchors and pivot all sit at zero, so `anchored` is a plain offset from one corner of the parent
// and `size` is the widget's own size, whatever the parent measures.
RectTransform& MakeRect(Transform* parent, Vector2 anchored, Vector2 size) {
    GameObject& object = GameObject::CreateWith<RectTransform>("Widget", parent);
    auto& rect = *object.GetTransformAs<RectTransform>();
    rect.SetAnchors(Vector2(0), Vector2(0));
    rect.SetPivot(Vector2(0));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(anchored);
    return rect;
}

// The 500 widgets are 50 panels plus 50 × 9 child images, each carrying an Image; the canvas root
// comes on top of that count.
struct Screen500 {
    Screen500() {
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = &root.AddComponent<Canvas>();
        for (int p = 0; p < 50; ++p) {
            // Five columns and ten rows with a gap of 10 between panels: p = 7 lands in column 2,
            // row 1, at (420, 190).
            RectTransform& panel = MakeRect(&root.GetTransform(),
                                            {float(p % 5) * 210, float(p / 5) * 190}, {200, 180});
            panel.GetGameObject().AddComponent<Image>();
            // The strides 3, 7 and 4 mix the cases: 17 panels get a group, 8 are rotated and 13
            // scaled. Only panel 0 gets all three.
            if (p % 3 == 0) panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.9f);
            if (p % 7 == 0) panel.SetLocalEulerAngles({0, 0, 5});
            if (p % 4 == 0) panel.SetLocalScale({1.1f, 1.1f, 1});
            for (int i = 0; i < 9; ++i) {
                MakeRect(&panel, {float(i % 3) * 65, float(i / 3) * 58}, {60, 55})
                    .GetGameObject()
                    .AddComponent<Image>();
            }
        }
        // One frame runs before any timing, so the first frame of the new objects stays out of the
        // figures.
        runtime.Step();
    }
    // A member, so it is constructed before the constructor's body creates the first object.
    Runtime runtime;
    Canvas* canvas = nullptr;
};

void BM_LayoutWalk(benchmark::State& state) {
    Screen500 screen;
    for (auto _ : state) {
        float sum = 0;
        VisitWidgets(*screen.canvas, [&](const WidgetView& view) { sum += view.corners[2].x; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LayoutWalk)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
    Screen500 screen;
    EventSystem& events = EventSystem::Get();
    int i = 0;
    for (auto _ : state) {
        // The moduli are the grid's extent, 5 × 210 by 10 × 190, and the strides share no factor
        // with them, so the points spread over the whole grid instead of repeating one spot. For i
        // = 30 the point is (60, 1590).
        Vector2 point{float((i * 37) % 1050), float((i * 53) % 1900)};
        benchmark::DoNotOptimize(events.Raycast(point));
        ++i;
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndHitTestFrame(benchmark::State& state) {
    Screen500 screen;
    EventSystem& events = EventSystem::Get();
    int i = 0;
    for (auto _ : state) {
        float sum = 0;
        VisitWidgets(*screen.canvas, [&](const WidgetView& view) { sum += view.corners[2].x; });
        benchmark::DoNotOptimize(sum);
        Vector2 point{float((i * 37) % 1050), float((i * 53) % 1900)};
        benchmark::DoNotOptimize(events.Raycast(point));
        ++i;
    }
}
BENCHMARK(BM_LayoutAndHitTestFrame)->Unit(benchmark::kMicrosecond);

// A whole headless frame with the 500 widgets live (canvas fit, input routing, dispatch).
void BM_Frame(benchmark::State& state) {
    Screen500 screen;
    for (auto _ : state) screen.runtime.Step();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
