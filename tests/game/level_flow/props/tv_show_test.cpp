/*
 * Checks a television that cycles through pictures on its own copy of a screen material. The
 * fixture builds one with a base texture and three pictures, and records the texture after each
 * frame. The tests follow the cycle while it is on, its return to the base texture when turned
 * off, and how it picks up again after being disabled.
 */
#include "game/level_flow/props/tv_show.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace Shadehold::Props {
namespace {

using Engine::GameObject;

constexpr float Frame = 0.125f;
constexpr float FrameRate = 0.5f;  // four frames a picture

class TVShowTest : public testing::Test {
protected:
    TVShowTest() {
        GameObject& object = GameObject::Create("TV");
        shared = std::make_shared<Engine::Material>(Engine::Material{.name = "Screen"});
        // Slot 0 is left empty, so the show works only if it uses the material index it is given.
        renderer = &object.AddComponent<Engine::Renderer>(
            Engine::RendererDef{.materials = {nullptr, shared}});
        tv = &object.AddComponent<TVShow>(TVShowDef{.renderer = renderer,
                                                    .materialIndex = 1,
                                                    .baseTexture = "off",
                                                    .frames = {"f0", "f1", "f2"},
                                                    .frameRate = FrameRate});
        // The screen's own material is read only after this frame, in which the television starts.
        runtime.Step();
    }
    const std::string& Screen() const { return tv->ScreenMaterial()->mainTexture; }
    // The screen's texture at the end of each of `frames` frames.
    std::vector<std::string> Watch(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            runtime.Step();
            seen.push_back(Screen());
        }
        return seen;
    }

    // As the first member, the runtime is built before the constructor body creates objects and is
    // destroyed after the other members.
    Engine::Runtime runtime{{.frameTime = Frame}};
    std::shared_ptr<Engine::Material> shared;
    Engine::Renderer* renderer = nullptr;
    TVShow* tv = nullptr;
};

TEST_F(TVShowTest, OffShowsTheBaseTextureOnItsOwnMaterialCopy) {
    EXPECT_EQ(Screen(), "off");
    EXPECT_NE(tv->ScreenMaterial(), shared);
    EXPECT_EQ(shared->mainTexture, "") << "the shared material is left alone";
}

TEST_F(TVShowTest, ShowsFramesZeroOneTwoZeroOnePerFrameRateThenTurnsOffToTheBase) {
    tv->TurnOn();
    EXPECT_EQ(Screen(), "f0") << "the first frame at once";
    // f0 appears at switch-on, before the first recorded frame, and the fourth frame completes 0.5
    // s and brings f1. So f0 is seen three times at first, and later pictures four times each.
    const std::vector<std::string> expected = {"f0", "f0", "f0", "f1", "f1", "f1", "f1", "f2",
                                               "f2", "f2", "f2", "f0", "f0", "f0", "f0", "f1"};
    EXPECT_EQ(Watch(16), expected);
    tv->TurnOff();
    EXPECT_EQ(Screen(), "off");
    // Eight frames are two picture times, so a show still running would have put another picture
    // up.
    EXPECT_EQ(Watch(8), std::vector<std::string>(8, "off"));
    EXPECT_FALSE(tv->IsOn());
}

TEST_F(TVShowTest, DisablingKeepsTheFrameAndTurningOnAgainGoesOnFromTheNext) {
    tv->TurnOn();
    Watch(4);
    ASSERT_EQ(Screen(), "f1");
    tv->SetEnabled(false);
    EXPECT_EQ(Watch(8), std::vector<std::string>(8, "f1")) << "stopped on its frame";
    tv->SetEnabled(true);
    tv->TurnOn();
    // The position in the cycle outlives the disabling: f1 was showing, so switching on goes to f2
    // and not back to f0.
    EXPECT_EQ(Screen(), "f2");
    tv->TurnOn();  // a second switch-on runs one show, not two
    EXPECT_EQ(Screen(), "f0");
    // Were the earlier show still running, it would come due on the fourth frame as well, and the
    // screen would have moved past f1.
    EXPECT_EQ(Watch(4), (std::vector<std::string>{"f0", "f0", "f0", "f1"}));
}

}  // namespace
}  // namespace Shadehold::Props
