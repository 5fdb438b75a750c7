/*
 * Checks how a wheel turns its pointer's angle into a multiplier, reports a change through a
 * callback and plays a jingle for it. The fixture builds the audio data, the pointer and three
 * sectors, and records the reported values. Tests start the minigame and then either hold the
 * pointer with RestAt() or let it spin, so the wheel's own watch picks up the angle frame by
 * frame. The last multiplier is state that outlives a partial stop, and it decides whether the
 * next reading counts as new.
 */
#include "game/framework_template/mg_roulet.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/preferences.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/framework_template/arrow_controller.h"
#include "game/framework_template/mg_roulet_data.h"
#include "game/framework_template/mg_roulet_selector.h"
#include "game/services/audio_data_manager.h"

namespace {

using namespace Brightkit;
using MG::Arrow::MGRouletData;
using MG::Roulet::MGRoulet;

// Sectors x2 on 0..180, x3 on 90..270 (overlapping the first) and x5 on 270..360; a pointer
// turning once in two seconds.
class MGRouletTest : public testing::Test {
protected:
    MGRouletTest() {
        auto& clips = runtime.GetService<Engine::AudioClipRegistry>();
        std::vector<AudioData> jingles;
        for (const char* name : {"win", "lose", "coin", "arrow"})
            jingles.push_back({clips.Add({.name = name, .length = 10}), 1});
        audio = std::make_unique<AudioDataManager>(
            AudioDataManagerDef{.audioData = std::move(jingles)});
        Engine::GameObject& root =
            Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Wheel");
        auto& group = root.AddComponent<Engine::UI::CanvasGroup>();
        Engine::GameObject& pointer = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(
            "Pointer", &root.GetTransform());
        arrow = &pointer.AddComponent<ArrowController>(ArrowControllerDef{.durationMove = 2});
        std::vector<MGRouletSelector*> sectors;
        // Indexed so that each selector gets the address of its own entry in `data`; that vector
        // must not grow afterwards. The order of this loop is also the order in which overlapping
        // sectors are tried.
        for (size_t i = 0; i < data.size(); ++i) {
            Engine::GameObject& sector = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(
                "Sector", &root.GetTransform());
            labels.push_back(&sector.AddComponent<Engine::UI::Text>());
            sectors.push_back(&sector.AddComponent<MGRouletSelector>(
                MGRouletSelectorDef{.rouletData = &data[i], .multiplayer = labels.back()}));
        }
        wheel = &root.AddComponent<MGRoulet>(MG::Roulet::MGRouletDef{
            .game = {.audioDataManager = audio.get(), .canvasGroup = &group},
            .arrowController = arrow,
            .sectorsArray = sectors});
        wheel->OnGameStateChanged.Add([this](float value) { reported.push_back(value); });
        canvasGroup = &group;
    }
    // Holds the pointer still at `angle` for a few frames.
    void RestAt(float angle, int frames = 5) {
        // Stopping comes first so that the arrow's own movement does not turn the pointer away.
        // The angle is then written again before each frame, so that the frames all start from it.
        arrow->StopMove();
        for (int i = 0; i < frames; ++i) {
            arrow->GetTransform().SetLocalEulerAngles({0, 0, angle});
            runtime.Step();
        }
    }
    // Counts the root objects of that name present in the scene at the time of the call, not the
    // jingles played since the start.
    int Jingles() {
        int count = 0;
        for (Engine::GameObject* root : runtime.Scenes().ActiveScene().GetRootGameObjects())
            count += root->Name() == "One shot audio";
        return count;
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    std::unique_ptr<AudioDataManager> audio;
    std::vector<MGRouletData> data{MGRouletData({.rewardmMultiplier = 2, .rotation = {0, 180}}),
                                   MGRouletData({.rewardmMultiplier = 3, .rotation = {90, 270}}),
                                   MGRouletData({.rewardmMultiplier = 5, .rotation = {270, 360}})};
    std::vector<Engine::UI::Text*> labels;
    ArrowController* arrow = nullptr;
    MGRoulet* wheel = nullptr;
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    std::vector<float> reported;
};

// Where ranges overlap, the earlier sector wins: 120 lies in 0..180 and in 90..270 and gives 2.
// The bounds are inclusive, as 270 still gives the 3 of 90..270 and not the 5 of 270..360.
TEST_F(MGRouletTest, TheFirstSectorInListOrderHoldingTheAngleGivesTheMultiplier) {
    wheel->StartMinigame();
    struct Case {
        float angle;
        float multiplier;
    };
    for (const Case& c :
         std::vector<Case>{{45, 2}, {120, 2}, {200, 3}, {300, 5}, {90, 2}, {270, 3}}) {
        RestAt(c.angle);
        ASSERT_FALSE(reported.empty());
        // Looks at the last report only, because going from 45 to 120 keeps the multiplier at 2
        // and adds no entry.
        EXPECT_EQ(reported.back(), c.multiplier) << c.angle;
    }
}

TEST_F(MGRouletTest, ARestingPointerReportsItsMultiplierOnceWithOneJingle) {
    wheel->StartMinigame();
    // Thirty frames on one angle must not repeat the report or the sound: both are tied to a
    // change of multiplier, not to the frame.
    RestAt(45, 30);
    EXPECT_EQ(reported, std::vector<float>{2});
    EXPECT_EQ(Jingles(), 1);
    EXPECT_EQ(wheel->PrevMultiplier(), 2);
}

TEST_F(MGRouletTest, ASpinningPointerReportsEachSectorAsItComes) {
    runtime.Step();  // past the pointer's first start, which stops it
    wheel->StartMinigame();
    EXPECT_EQ(canvasGroup->Alpha(), 1);
    // One turn takes 2 s, or 180 degrees per second at an even speed. That gives x2 up to 180, x3
    // from there to 270 at 1.5 s and x5 up to 360 at 2 s; the remaining 0.1 s reaches about 18
    // degrees and reports x2 again.
    runtime.RunFor(2.1f);
    EXPECT_EQ(reported, (std::vector<float>{2, 3, 5, 2}));
    EXPECT_TRUE(arrow->IsMoving());
}

TEST_F(MGRouletTest, OnlyAFullStopForgetsTheMultiplierAndHidesTheWheel) {
    wheel->StartMinigame();
    RestAt(45);
    // A partial stop ends the watch and the movement but keeps the 2, so resting on the same
    // sector after the restart adds no report.
    wheel->StopMinigame(false);
    EXPECT_FALSE(wheel->IsWatching());
    EXPECT_FALSE(arrow->IsMoving());
    wheel->StartMinigame();
    RestAt(45);
    EXPECT_EQ(reported.size(), 1u) << "a partial stop keeps the last multiplier";
    // A full stop resets the multiplier to -1, so the same angle counts as new and the second
    // report arrives.
    wheel->StopMinigame(true);
    EXPECT_EQ(wheel->PrevMultiplier(), -1);
    EXPECT_EQ(canvasGroup->Alpha(), 0);
    wheel->StartMinigame();
    RestAt(45);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(MGRouletTest, SectorLabelsShowTheMultiplier) {
    // The labels are read after a frame has run. A whole multiplier is shown without decimals,
    // "x2", while 1.5 keeps its fraction.
    runtime.Step();
    EXPECT_EQ(labels[0]->GetText(), "x2");
    EXPECT_EQ(MultiplierLabel(1.5f), "x1.5");
}

}  // namespace
