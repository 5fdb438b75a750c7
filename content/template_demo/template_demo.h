#pragma once
// `shadehold template-demo`: the framework template's one-screen game, played from the loader
// to the end-of-level page and into the next level by a scripted finger, headless, printing
// what happens. The saved data lives in memory only, so the player's saves (and the "Level"
// key the ads rules read) are never touched.
//
// A window loads the same scene with RegisterTemplateDemoScene (template_demo_scene.h).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace Engine {
class Runtime;
}

namespace Shadehold::Content::TemplateDemo {

struct TemplateDemoAssets;
struct TemplateDemoScene;

// What the scripted play reached, in order.
struct TemplateDemoReport {
    bool loaderShown = false;
    bool reachedMain = false;
    std::string firstLevelLabel;
    bool soundSwitchedOff = false;
    bool backOnMain = false;
    bool started = false;
    bool finished = false;  // the end-of-level page after the ball crossed the line
    float ballZAtFinish = 0;
    float progressAtFinish = 0;
    float claimedMultiplier = 0;
    bool nextLevelLoaded = false;
    std::string nextLevelLabel;
    float seconds = 0;  // game time of the whole play

    bool Complete() const {
        return loaderShown && reachedMain && soundSwitchedOff && backOnMain && started &&
               finished && claimedMultiplier > 0 && nextLevelLoaded;
    }
};

using NoteFunction = std::function<void(const std::string&)>;

// Plays the scene in `runtime` (headless) with one scripted finger; every step and every
// happening of the scene goes to `note`. Stops at the first step that does not come about.
TemplateDemoReport PlayTemplateDemo(Engine::Runtime& runtime, TemplateDemoAssets& assets,
                                    const TemplateDemoScene& scene, const NoteFunction& note);

struct TemplateDemoOptions {
    uint64_t seed = 1;
    std::FILE* out = stdout;
};

// Builds and plays the demo headless; 0 when the play reached every step.
int RunTemplateDemo(const TemplateDemoOptions& options = {});

}  // namespace Shadehold::Content::TemplateDemo
