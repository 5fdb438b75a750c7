#pragma once
// One flying reward icon: shown at its start point, moved to the destination over the flight
// time, hidden with a coin sound on arrival, and faded out on the way when asked. The start
// point is a screen point; a world position is turned into one by the camera and raised by
// the offset, so the icon starts above what it came from.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/sequence/sequence.h"
#include "engine/tween/tween.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine
namespace Engine::UI {
class Image;
}

namespace Brightkit {

class AudioDataManager;

struct RewardFlyingControllerDef {
    const AudioDataManager* audioDataManager = nullptr;  // the run's; none: no coin sound
    Engine::UI::Image* rewardFlyImage = nullptr;         // the icon, on this object or below
    Engine::Vector3 additionalOffsetForWorldPosition{0, 50, 0};
};

class RewardFlyingController final : public Engine::Component {
public:
    explicit RewardFlyingController(RewardFlyingControllerDef def = {});

    // Durations in seconds of game time, the fade delay in milliseconds of real time. Hides
    // the icon.
    void Initialize(Engine::GameObject* destination, Engine::Camera* camera, float duration,
                    bool isFade, float durationFade, int delayBeforeFade);
    void DoFly(Engine::Vector3 position, bool isWorldPosition);
    void OnCompleteFly();

    bool IsFlying() const { return _moveTween.IsActive(); }
    Engine::UI::Image* RewardFlyImage() const { return _rewardFlyImage.Get(); }

private:
    Engine::Sequence FadeAfterDelay();

    const AudioDataManager* _audioDataManager;
    Engine::Ref<Engine::UI::Image> _rewardFlyImage;
    Engine::Vector3 _additionalOffsetForWorldPosition;
    Engine::Ref<Engine::GameObject> _destination;
    Engine::Ref<Engine::Camera> _camera;
    float _flyDuration = 0;
    bool _isFade = false;
    float _durationFadeInSeconds = 0;
    int _delayBeforeFade = 0;
    Engine::Tweening::Tween _moveTween;
    Engine::SequenceHandle _fade;
};

}  // namespace Brightkit
