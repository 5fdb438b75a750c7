// The threat layer: the step for a distance (with a metre held past each threshold), the
// layers each step plays at the ear, and one chase sting when the hunter comes into sight.

#include "game/services/audio_threat.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Shadehold {
namespace {

TEST(ThreatLevelTest, TheStepForADistanceHoldsAMetrePastItsThreshold) {
    struct Case {
        float distance;
        ThreatLevel current;
        ThreatLevel expected;
    };
    const Case cases[] = {
        {25, ThreatLevel::Calm, ThreatLevel::Calm},
        {18, ThreatLevel::Calm, ThreatLevel::Uneasy},
        {18.5f, ThreatLevel::Calm, ThreatLevel::Calm},
        {18.5f, ThreatLevel::Uneasy, ThreatLevel::Uneasy},
        {19.5f, ThreatLevel::Uneasy, ThreatLevel::Calm},
        {10, ThreatLevel::Calm, ThreatLevel::Near},
        {11.5f, ThreatLevel::Near, ThreatLevel::Near},
        {12.5f, ThreatLevel::Near, ThreatLevel::Uneasy},
        {5, ThreatLevel::Calm, ThreatLevel::Close},
        {6.8f, ThreatLevel::Close, ThreatLevel::Close},
        {7.2f, ThreatLevel::Close, ThreatLevel::Near},
        {0, ThreatLevel::Close, ThreatLevel::Close},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThreatLevelAt(c.distance, c.current), c.expected)
            << c.distance << " m from level " << int(c.current);
}

class AudioThreatTest : public ::testing::Test {
protected:
    static std::shared_ptr<const Engine::AudioClip> Clip(std::string name, float seconds) {
        return std::make_shared<Engine::AudioClip>(
            Engine::AudioClip{.name = std::move(name), .length = seconds});
    }
    // The gain and pitch the last frame heard of that clip; gain 0 when it was not heard.
    std::pair<float, float> Heard(const std::string& clip) {
        for (const Engine::AudibleVoice& voice :
             runtime.GetService<Engine::AudioSystem>().Audible()) {
            if (voice.clip && voice.clip->name == clip) return {voice.gain, voice.pitch};
        }
        return {0, 0};
    }
    void FollowFor(float distance, bool seen = false, int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            threat.Follow(distance, seen);
            runtime.Step();
        }
    }

    Engine::Runtime runtime;
    Engine::GameObject& ear = []() -> Engine::GameObject& {
        Engine::GameObject& object = Engine::GameObject::Create("Ear");
        object.AddComponent<Engine::AudioListener>();
        return object;
    }();
    AudioThreat& threat = Engine::GameObject::Create("Threat").AddComponent<AudioThreat>(
        AudioThreatDef{.pulse = Clip("pulse", 5),
                       .heartbeat = Clip("heartbeat", 5),
                       .chaseSting = Clip("sting", 2)});
};

TEST_F(AudioThreatTest, EachStepNearerPlaysMoreAndAFarHunterIsQuiet) {
    FollowFor(25);
    EXPECT_EQ(threat.Level(), ThreatLevel::Calm);
    EXPECT_EQ(Heard("pulse").first, 0);
    EXPECT_EQ(Heard("heartbeat").first, 0);

    FollowFor(15);
    EXPECT_GT(Heard("pulse").first, 0);
    EXPECT_EQ(Heard("heartbeat").first, 0);

    FollowFor(9);
    const float nearBeat = Heard("heartbeat").first;
    EXPECT_GT(nearBeat, 0);

    FollowFor(4);
    EXPECT_EQ(threat.Level(), ThreatLevel::Close);
    EXPECT_GE(Heard("heartbeat").first, 1.5f * nearBeat);  // louder
    EXPECT_GT(Heard("heartbeat").second, 1.2f);            // and quicker

    threat.Follow(std::nullopt, false);  // the hunt is over
    runtime.Step();
    EXPECT_EQ(threat.Level(), ThreatLevel::Calm);
    EXPECT_EQ(Heard("heartbeat").first, 0);
}

TEST_F(AudioThreatTest, TheChaseStingStrikesOnceWhenTheHunterComesIntoSight) {
    FollowFor(8, false);
    EXPECT_EQ(Heard("sting").first, 0);
    FollowFor(8, true, 1);
    EXPECT_GT(Heard("sting").first, 0);
    // Seen on and lost and seen again within the cooldown: the one sting plays out alone.
    FollowFor(8, true, 30);
    FollowFor(8, false, 2);
    FollowFor(8, true, 2);
    int stings = 0;
    for (const Engine::AudibleVoice& voice : runtime.GetService<Engine::AudioSystem>().Audible())
        stings += voice.clip && voice.clip->name == "sting" ? 1 : 0;
    EXPECT_EQ(stings, 1);
    // Seen far off is no chase.
    FollowFor(20, false, 1);
    FollowFor(20, true, 600);
    EXPECT_EQ(Heard("sting").first, 0);
}

}  // namespace
}  // namespace Shadehold
