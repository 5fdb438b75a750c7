/*
 * Checks that a label's alpha fades to a set value, returns, and goes on doing so.
 */
#include "game/framework_template/text_blink.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using namespace Brightkit;

TEST(TextBlinkTest, TheLabelFadesToItsValueAndBackEndlessly) {
    Engine::Runtime runtime;
    auto& text = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Tap to play")
                     .AddComponent<Engine::UI::Text>();
    text.GetGameObject().AddComponent<TextBlink>(
        TextBlinkDef{.text = &text, .fadeValue = 0.2f, .fadeDuration = 0.5f});
    // One fade of 0.5 s plus about a frame brings the alpha close to 0.2, and the next half second
    // takes it back up.
    runtime.RunFor(0.52f);
    EXPECT_NEAR(text.Alpha(), 0.2f, 0.05f);
    runtime.RunFor(0.5f);
    EXPECT_GT(text.Alpha(), 0.8f) << "and back";
    runtime.RunFor(5);
    EXPECT_TRUE(Engine::Tweening::IsTweening(text));
}

}  // namespace
