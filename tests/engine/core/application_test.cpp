/*
 * Checks that setting the application's pause state raises its event with the new value, and only
 * when the value differs from the current one.
 */
#include "engine/core/application.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace {

TEST(Application, RaisesPauseOnlyOnAChange) {
    Engine::Runtime runtime;
    auto& application = runtime.GetService<Engine::Application>();
    std::vector<bool> seen;
    application.OnPause.Add([&](bool paused) { seen.push_back(paused); });
    // Not paused to begin with, so this raises nothing.
    application.SetPaused(false);
    application.SetPaused(true);
    application.SetPaused(true);
    application.SetPaused(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(application.IsPaused());
}

}  // namespace
