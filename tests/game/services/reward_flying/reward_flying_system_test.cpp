// A burst of flying reward icons from the raise of a channel to its removal: the manager, the
// burst and its icons together, as the lobby builds them.

#include "game/services/reward_flying/reward_flying_system.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/services/audio_data_manager.h"
#include "game/services/reward_flying/reward_flying_animation_data.h"
#include "game/services/reward_flying/reward_flying_controller.h"
#include "game/services/reward_flying/reward_flying_system_manager.h"
#include "game/services/reward_flying_event.h"

namespace {

using Brightkit::RewardFlyingController;
using Brightkit::RewardFlyingSystem;
using Engine::GameObject;
using Engine::Vector3;

// The length of one frame at 60 per second, used as the tolerance for times, since an event can
// only be seen in whole frames.
constexpr float Frame = 1.0f / 60;
const Vector3 CounterPoint{900, 1800, 0};

// Describes a burst that is built anew for each raise. The count and the audio pointer are
// captured by value because the function runs after this call has returned; the manager behind the
// pointer has to outlive the template.
Engine::Template BurstTemplate(int icons, const Brightkit::AudioDataManager* audio) {
    return Engine::Template(
        "Burst",
        [icons, audio](GameObject& root) {
            // The icons are made before the burst component, which takes the finished list in its
            // definition. The position in the list is the order of launch.
            std::vector<RewardFlyingController*> controllers;
            for (int i = 0; i < icons; ++i) {
                GameObject& icon =
                    GameObject::CreateWith<Engine::UI::RectTransform>("Icon", &root.GetTransform());
                auto& image = icon.AddComponent<Engine::UI::Image>();
                controllers.push_back(
                    &icon.AddComponent<RewardFlyingController>(Brightkit::RewardFlyingControllerDef{
                        .audioDataManager = audio, .rewardFlyImage = &image}));
            }
            root.AddComponent<RewardFlyingSystem>(Brightkit::RewardFlyingSystemDef{controllers});
        },
        &Engine::UI::MakeRectTransform);
}

class RewardFlyingSystemTest : public testing::Test {
protected:
    // The objects go before the assets they point into, as in a run.
    ~RewardFlyingSystemTest() override { runtime.Scenes().DestroyEverything(); }
    RewardFlyingSystemTest() {
        // A fixed screen size keeps the results of the camera's world-to-screen conversion the
        // same on each run.
        Engine::Screen::SetSize(1080, 1920);
        auto& clips = runtime.GetService<Engine::AudioClipRegistry>();
        std::vector<Brightkit::AudioData> jingles;
        // The coin jingle has to be the third entry, because the manager picks jingles by their
        // position.
        for (const char* name : {"win", "lose", "coin", "arrow"})
            jingles.push_back({clips.Add({.name = name, .length = 0.5f}), 1});
        audio = std::make_unique<Brightkit::AudioDataManager>(
            Brightkit::AudioDataManagerDef{.audioData = std::move(jingles)});

        GameObject& eye = GameObject::Create("Camera");
        // The world-position test reads the main camera, so the scene needs one marked as main.
        eye.AddComponent<Engine::Camera>(Engine::CameraDef{.main = true});
        counter = &GameObject::CreateWith<Engine::UI::RectTransform>("Counter");
        counter->GetTransform().SetPosition(CounterPoint);
    }

    // A manager of bursts of `icons` icons, listening to the channel.
    GameObject& Manager(int icons) {
        GameObject& object = GameObject::CreateWith<Engine::UI::RectTransform>("Flying");
        object.AddComponent<Brightkit::RewardFlyingSystemManager>(
            Brightkit::RewardFlyingSystemManagerDef{
                .rewardFlyingEventArray = {&channel},
                .animationData = &timing,
                .destination = counter,
                .rewardFlyingSystemTemplate = BurstTemplate(icons, audio.get())});
        return object;
    }
    // Finds the bursts as children of the manager's object, in the order they were raised. An
    // index past the last child gives null, and indices shift when an earlier burst is removed.
    RewardFlyingSystem* Burst(GameObject& manager, int index) {
        Engine::Transform& parent = manager.GetTransform();
        if (index >= parent.ChildCount()) return nullptr;
        return parent.GetChild(index).GetGameObject().GetComponent<RewardFlyingSystem>();
    }
    // Counts the chimes by the name of the temporary objects that play them.
    int OneShots() {
        int count = 0;
        for (GameObject* root : runtime.Scenes().ActiveScene().GetRootGameObjects())
            count += root->Name() == "One shot audio";
        return count;
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    std::unique_ptr<Brightkit::AudioDataManager> audio;
    Brightkit::RewardFlyingEvent channel{25};
    // The manager gets the address of this member, so a test that wants other timings assigns it
    // before it creates the manager.
    Brightkit::RewardFlyingAnimationData timing{
        {.delayInSeconds = 0.1f, .durationInSeconds = 0.5f}};
    GameObject* counter = nullptr;
};

TEST_F(RewardFlyingSystemTest, ThreeIconsLaunchATenthApartAndTheBurstGoesTwoSecondsLater) {
    GameObject& manager = Manager(3);
    runtime.Step();
    channel.Raise({100, 200, 0}, false);
    RewardFlyingSystem* burst = Burst(manager, 0);
    ASSERT_NE(burst, nullptr);
    // The raw pointer would dangle once the burst is removed. The reference turns false at that
    // moment, which is how the loop notices the removal.
    Engine::Ref<RewardFlyingSystem> alive(burst);
    EXPECT_TRUE(burst->IsBusy());

    const double raisedAt = Engine::Time::GameTime();
    // A value of -1 marks a moment not seen yet, so each one is recorded only the first time, and
    // a launch that doesn't happen fails the comparison below.
    std::vector<double> launches(3, -1);
    double busyUntil = -1, removedAt = -1;
    // The limit of 200 frames, about 3.3 s, ends the loop if the burst is not removed.
    for (int frame = 0; frame < 200 && removedAt < 0; ++frame) {
        if (alive) {
            for (size_t i = 0; i < 3; ++i) {
                if (launches[i] < 0 && alive->Controllers()[i]->IsFlying())
                    launches[i] = Engine::Time::GameTime() - raisedAt;
            }
            if (busyUntil < 0 && !alive->IsBusy()) busyUntil = Engine::Time::GameTime() - raisedAt;
        } else {
            removedAt = Engine::Time::GameTime() - raisedAt;
        }
        // The step comes after the readings, so the first pass sees the state right after the
        // raise. That is why the first launch is expected at 0 almost exactly.
        runtime.Step();
    }
    EXPECT_NEAR(launches[0], 0, 1e-6);
    EXPECT_NEAR(launches[1], 0.1, Frame);
    EXPECT_NEAR(launches[2], 0.2, Frame);
    // The pause follows the last icon too; the removal waits 2 s after that pause.
    EXPECT_NEAR(busyUntil, 0.3, Frame);
    // Three pauses of 0.1 s and the wait of 2 s make 2.3 s. The tolerance is two frames because
    // the two waits can each end up to a frame late.
    EXPECT_NEAR(removedAt, 2.3, 2 * Frame);
    EXPECT_EQ(manager.GetTransform().ChildCount(), 0);
}

TEST_F(RewardFlyingSystemTest, AnIconFliesToTheCounterAndChimesOnArrival) {
    GameObject& manager = Manager(1);
    runtime.Step();
    channel.Raise({100, 200, 0}, false);
    RewardFlyingController& icon = *Burst(manager, 0)->Controllers()[0];
    Engine::UI::Image& image = *icon.RewardFlyImage();
    // The icon is visible at once, with no frame between the raise and this check.
    EXPECT_TRUE(image.Enabled());
    EXPECT_EQ(image.GetTransform().Position(), Vector3(100, 200, 0)) << "a screen point as given";
    // Halfway through the 0.5 s flight the icon must lie between the start and the counter. The
    // exact point is left open, so the test does not depend on the easing.
    runtime.RunFor(0.25f);
    const Vector3 halfway = image.GetTransform().Position();
    EXPECT_GT(halfway.x, 100);
    EXPECT_LT(halfway.x, CounterPoint.x);
    EXPECT_EQ(OneShots(), 0);
    // At 0.55 s the flight is over, and the icon must sit exactly on the counter, not just near
    // it.
    runtime.RunFor(0.3f);
    EXPECT_EQ(image.GetTransform().Position(), CounterPoint);
    EXPECT_FALSE(image.Enabled()) << "hidden on arrival";
    EXPECT_EQ(OneShots(), 1);
}

TEST_F(RewardFlyingSystemTest, AWorldPositionStarts50UnitsAboveItsScreenPoint) {
    GameObject& manager = Manager(1);
    runtime.Step();
    const Vector3 world{1, 2, 10};
    // The expected point comes from the same main camera, so the test checks the offset of 50 and
    // not the projection itself.
    const Vector3 screen = Engine::Camera::Main()->WorldToScreenPoint(world);
    channel.Raise(world, true);
    const Vector3 startPoint =
        Burst(manager, 0)->Controllers()[0]->RewardFlyImage()->GetTransform().Position();
    EXPECT_FLOAT_EQ(startPoint.x, screen.x);
    EXPECT_FLOAT_EQ(startPoint.y, screen.y + 50);
}

TEST_F(RewardFlyingSystemTest, TwoRaisesMakeTwoBurstsThatGoEachInItsTime) {
    GameObject& manager = Manager(2);
    runtime.Step();
    channel.Raise({100, 200, 0}, false);
    // After 0.5 s the first burst has finished its launches, 2 * 0.1 = 0.2 s, but not its wait of
    // 2 s, so both bursts exist side by side.
    runtime.RunFor(0.5f);
    channel.Raise({500, 200, 0}, false);
    ASSERT_EQ(manager.GetTransform().ChildCount(), 2);
    // Both references are taken now, because the second burst moves to index 0 once the first is
    // gone.
    Engine::Ref<RewardFlyingSystem> first(Burst(manager, 0));
    Engine::Ref<RewardFlyingSystem> second(Burst(manager, 1));
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_FALSE(first->IsBusy());
    EXPECT_TRUE(second->IsBusy());
    runtime.RunFor(1.8f);  // the first goes 2.2 s after its raise
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // The second burst reaches 1.8 + 0.5 = 2.3 s since its raise and so passes its own limit of
    // 2.2 s.
    runtime.RunFor(0.5f);
    EXPECT_FALSE(second);
}

TEST_F(RewardFlyingSystemTest, WhileGameTimeStandsStillNoFurtherIconIsLaunched) {
    GameObject& manager = Manager(3);
    runtime.Step();
    // Game time stops before the raise, so the pause between the icons can't elapse. The first
    // icon needs no pause and is launched all the same.
    Engine::Time::SetTimeScale(0);
    channel.Raise({100, 200, 0}, false);
    RewardFlyingSystem& burst = *Burst(manager, 0);
    runtime.RunFor(1);
    EXPECT_TRUE(burst.Controllers()[0]->IsFlying());
    EXPECT_FALSE(burst.Controllers()[1]->IsFlying());
    EXPECT_TRUE(burst.IsBusy());
    Engine::Time::SetTimeScale(1);
    // With game time running again, 0.15 s cover the pause of 0.1 s before the second icon.
    runtime.RunFor(0.15f);
    EXPECT_TRUE(burst.Controllers()[1]->IsFlying());
}

TEST_F(RewardFlyingSystemTest, AFadingIconClearsAfterItsRealTimeDelay) {
    // The flight is set to a full second so that it outlasts the fade, which starts after 0.3 s
    // and takes 0.2 s.
    timing = Brightkit::RewardFlyingAnimationData({.delayInSeconds = 0.1f,
                                                   .durationInSeconds = 1,
                                                   .isFade = true,
                                                   .durationFadeInSeconds = 0.2f,
                                                   .delayBeforeFadeInMilliseconds = 300});
    GameObject& manager = Manager(1);
    runtime.Step();
    channel.Raise({100, 200, 0}, false);
    Engine::UI::Image& image = *Burst(manager, 0)->Controllers()[0]->RewardFlyImage();
    // At 0.28 s the fade has not begun. Another 0.3 s make 0.58 s, past its end at 0.5 s but well
    // before the arrival at 1 s.
    runtime.RunFor(0.28f);
    EXPECT_EQ(image.Alpha(), 1);
    runtime.RunFor(0.3f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0);
    EXPECT_TRUE(image.Enabled()) << "still on its way";
}

TEST_F(RewardFlyingSystemTest, ADisabledManagerMakesNoBurst) {
    GameObject& manager = Manager(1);
    runtime.Step();
    manager.SetActive(false);
    channel.Raise({100, 200, 0}, false);
    EXPECT_EQ(manager.GetTransform().ChildCount(), 0);
    // Deactivating the object takes the manager's callback off the channel, so the raise found no
    // listener at all.
    EXPECT_EQ(channel.OnRewardFlying.Count(), 0);
}

}  // namespace
