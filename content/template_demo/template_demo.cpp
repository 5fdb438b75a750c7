#include "content/template_demo/template_demo.h"

#include <fmt/format.h>

#include "content/template_demo/template_demo_assets.h"
#include "content/template_demo/template_demo_scene.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"

namespace Shadehold::Content::TemplateDemo {

int RunTemplateDemo(const TemplateDemoOptions& options) {
    std::FILE* out = options.out ? options.out : stdout;
    // In memory: the demo writes "Level" and the switches, which belong to the player's saves.
    Engine::PreferencesScope preferences;
    // The assets hold the channels the scene listens to, so they outlive the runtime.
    TemplateDemoAssets assets;
    Engine::Runtime runtime(Engine::RuntimeSettings{.seed = options.seed});
    const TemplateDemoScene scene = BuildTemplateDemoScene(assets);
    const TemplateDemoReport report =
        PlayTemplateDemo(runtime, assets, scene, [out, &runtime](const std::string& line) {
            fmt::print(out, "[{:6.2f} s] {}\n", runtime.GetClocks().time, line);
        });
    fmt::print(out,
               "template demo: {} (\"{}\" finished with the ball at z = {:.1f}, progress {:.0f} %, "
               "claimed x{}, then \"{}\") in {:.1f} s of game time\n",
               report.Complete() ? "played to the end" : "STOPPED SHORT", report.firstLevelLabel,
               report.ballZAtFinish, report.progressAtFinish * 100, report.claimedMultiplier,
               report.nextLevelLabel, report.seconds);
    return report.Complete() ? 0 : 1;
}

}  // namespace Shadehold::Content::TemplateDemo
