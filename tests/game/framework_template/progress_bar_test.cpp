/*
 * Pins down how a progress bar turns the player's and the finish's z positions into a fill value.
 * The target is player z over finish z, held between 0 and 1, and each update moves the current
 * value by the fillSpeed share of what is left. One test calls the update by hand over a table,
 * the other lets frames drive it and then switches the bar off.
 */
#include "game/framework_template/progress_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using Brightkit::ProgressBar;

TEST(ProgressBarTest, TheFillClosesItsShareOfTheGapToThePlayersPartOfTheWay) {
    struct Case {
        float playerZ;
        float finishZ;
        float fillSpeed;
        int updates;
        float expected;
    };
    // With the player at 5 of 10 the target is 0.5. At speed 0.5 the first update gives 0.25, and
    // the second adds half of the remaining 0.25, which makes 0.375.
    for (const Case& c : std::vector<Case>{{5, 10, 1, 1, 0.5f},
                                           {5, 10, 0.5f, 1, 0.25f},
                                           {5, 10, 0.5f, 2, 0.375f},
                                           {30, 10, 1, 1, 1},   // past the finish: full
                                           {-4, 10, 1, 1, 0},   // behind the start: empty
                                           {5, 0, 1, 1, 0}}) {  // no finish distance
        Engine::Runtime runtime;
        Engine::GameObject& player = Engine::GameObject::Create("Player");
        player.GetTransform().SetPosition({0, 0, c.playerZ});
        Engine::GameObject& finish = Engine::GameObject::Create("Finish");
        finish.GetTransform().SetPosition({0, 0, c.finishZ});
        auto& image = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Fill")
                          .AddComponent<Engine::UI::Image>();
        auto& bar = Engine::GameObject::Create("Bar").AddComponent<ProgressBar>(
            Brightkit::ProgressBarDef{.fillImage = &image,
                                      .playerTransform = &player,
                                      .finishTransform = &finish,
                                      .fillSpeed = c.fillSpeed});
        // Keeps frame updates out of the count, so the value comes from the explicit calls alone,
        // which work on an inactive bar too.
        bar.SetActive(false);
        for (int i = 0; i < c.updates; ++i) bar.UpdateValue();
        EXPECT_FLOAT_EQ(bar.CurrentValue(), c.expected) << c.playerZ << "/" << c.finishZ;
        // With the finish at 0 the value is 0, yet the image is expected to be full.
        EXPECT_FLOAT_EQ(image.FillAmount(), c.finishZ == 0 ? 1 : c.expected);
    }
}

TEST(ProgressBarTest, ItFillsEveryFrameOnlyWhileActive) {
    Engine::Runtime runtime;
    Engine::GameObject& player = Engine::GameObject::Create("Player");
    player.GetTransform().SetPosition({0, 0, 10});
    Engine::GameObject& finish = Engine::GameObject::Create("Finish");
    finish.GetTransform().SetPosition({0, 0, 10});
    auto& bar =
        Engine::GameObject::Create("Bar").AddComponent<ProgressBar>(Brightkit::ProgressBarDef{
            .playerTransform = &player, .finishTransform = &finish, .fillSpeed = 0.5f});
    // The target is 1, so two frames give 0.5 and then 0.75. No fill image is set here, so the bar
    // has to work without one.
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(bar.CurrentValue(), 0.75f);
    bar.SetActive(false);
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(bar.CurrentValue(), 0.75f);
}

}  // namespace
