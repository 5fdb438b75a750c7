#pragma once
// The threat the player hears in hide mode: how near the hunter is, in steps. Far off the
// layer is quiet; closer an uneasy pulse comes in, nearer a heartbeat, and close by the
// heartbeat quickens and swells; when the hunter sees the player and comes for them a chase
// sting strikes. The sounds play at the ear (2D), on sources of their own under this object,
// so they are audible voices like every other sound; their volume follows the sound switch
// and the "threat" row of the volume table.

#include <memory>
#include <optional>

#include "engine/core/component.h"

namespace Engine {
class AudioSource;
struct AudioClip;
}  // namespace Engine
namespace Brightkit {
class AudioDataManager;
}

namespace Shadehold {

enum class ThreatLevel { Calm = 0, Uneasy = 1, Near = 2, Close = 3 };

// Where each step begins, metres from the hunter to the player.
inline constexpr float UneasyDistance = 18;
inline constexpr float NearDistance = 11;
inline constexpr float CloseDistance = 6;
// A level is kept this far past its threshold, so a hunter pacing at one does not flicker it.
inline constexpr float ThreatHysteresis = 1;

// The step at `distance`, given the step heard now.
ThreatLevel ThreatLevelAt(float distance, ThreatLevel current = ThreatLevel::Calm);

struct AudioThreatDef {
    const Brightkit::AudioDataManager* audioDataManager = nullptr;  // outlives the component
    std::shared_ptr<const Engine::AudioClip> pulse{};               // looping
    std::shared_ptr<const Engine::AudioClip> heartbeat{};           // looping
    std::shared_ptr<const Engine::AudioClip> chaseSting{};
    float stingCooldownSeconds = 8;  // a second sting within this is not played
};

// The volume-table row of the threat layer.
inline constexpr const char* ThreatVolumeName = "threat";

class AudioThreat final : public Engine::Component {
public:
    explicit AudioThreat(AudioThreatDef def = {});

    ThreatLevel Level() const { return _level; }
    // The sounds for a hunter `hunterDistance` metres away (none: no hunter is hunting the
    // player) that `seesPlayer` or not; the running level's reading each frame.
    void Follow(std::optional<float> hunterDistance, bool seesPlayer);
    // Reads the running hide round (its hunter bot and the player's survivor) through the
    // level launcher; without a launcher only Follow drives the layer.
    void OnLateUpdate() override;
    void OnCreate() override;

private:
    Engine::AudioSource& MakeSource(const char* name,
                                    const std::shared_ptr<const Engine::AudioClip>& clip);
    void SetLayer(Engine::AudioSource* source, float volume, float pitch) const;

    AudioThreatDef _def;
    Engine::Ref<Engine::AudioSource> _pulse;
    Engine::Ref<Engine::AudioSource> _heartbeat;
    Engine::Ref<Engine::AudioSource> _sting;
    ThreatLevel _level = ThreatLevel::Calm;
    bool _wasSeen = false;
    float _lastSting = -1e9f;
};

}  // namespace Shadehold
