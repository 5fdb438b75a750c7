// Frame time of the 3D view on the software rasteriser: the first shipped level seen down its
// longest corridor with every character in view (six survivors, the three hunter skins), lamps,
// a flashlight, fog, poses and particles. Each frame steps the game (untimed), then draws and
// waits for the drawing to finish (timed). Reported: the median of 300 frames after 20
// warm-up frames. Goals: 8 ms at 1280 x 720 on all cores, 20 ms with LP_NUM_THREADS=2, and
// 10 ms at 854 x 480 with LP_NUM_THREADS=2 (set it in the environment before the run; the
// rasteriser reads it once, when the context is made).
//
// SHADEHOLD_RENDER_PNG=<folder> also writes each size's last frame there as a PNG.
//
// The folder is not named render/: that would count as the engine layer, which may not
// include the levels and characters of content/.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "content/poses/character_poses.h"
#include "engine/core/runtime.h"
#include "engine/graphics/scene_renderer.h"
#include "engine/platform/offscreen_gl_context.h"
#include "level_view.h"

namespace {

using namespace Shadehold;

constexpr int WarmUpFrames = 20;
constexpr int MeasuredFrames = 300;

struct Stage {
    Engine::Runtime runtime{{.seed = 1}};
    std::unique_ptr<Engine::OffscreenGlContext> context;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    std::unique_ptr<Bench::LevelView> view;
};

// Made once and never torn down: unloading the GL driver at exit is slow and noisy.
Stage& TheStage() {
    static Stage* stage = [] {
        auto* made = new Stage();
        std::string error;
        made->context = Engine::OffscreenGlContext::Create(1280, 720, error);
        if (made->context) made->renderer = Engine::SceneRenderer::Create(error);
        if (made->renderer)
            made->view = Bench::MakeLevelView(SHADEHOLD_ASSETS_DIR, "level_01.json", error);
        if (!made->view) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            std::abort();
        }
        made->renderer->SetAtmosphere(made->view->atmosphere);
        made->renderer->SetPoseHook(Content::CharacterPose);
        return made;
    }();
    return *stage;
}

void BM_RenderLevelView(benchmark::State& state) {
    Stage& stage = TheStage();
    const int width = int(state.range(0)), height = int(state.range(1));
    stage.context->Resize(width, height);
    auto frame = [&] {
        stage.renderer->Draw(*stage.view->camera, width, height);
        stage.renderer->Finish();
    };
    for (int i = 0; i < WarmUpFrames; ++i) {
        stage.runtime.Step();
        frame();
    }
    std::vector<double> milliseconds;
    milliseconds.reserve(MeasuredFrames);
    for (auto _ : state) {
        stage.runtime.Step();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        milliseconds.push_back(took.count() * 1000);
    }
    std::nth_element(milliseconds.begin(), milliseconds.begin() + milliseconds.size() / 2,
                     milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["draw_calls"] = stage.renderer->LastDrawCalls();
    state.counters["characters"] = stage.view->characters;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "all"));
    if (const char* folder = std::getenv("SHADEHOLD_RENDER_PNG")) {
        std::string error;
        const auto file = std::filesystem::path(folder) / ("level_view_" + std::to_string(width) +
                                                           "x" + std::to_string(height) + ".png");
        if (!Engine::WritePng(stage.context->ReadPixels(), file, error))
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    }
}
BENCHMARK(BM_RenderLevelView)
    ->Args({1280, 720})
    ->Args({854, 480})
    ->Iterations(MeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
