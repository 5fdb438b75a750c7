#pragma once
// A distance bar: each frame the fill eases towards the player's z over the finish's z, by
// the fill speed (a fraction of the gap per frame), kept within 0..1. A finish at z = 0 gives
// no target, so the fill is left as it is.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Image;
}

namespace Brightkit {

struct ProgressBarDef {
    Engine::UI::Image* fillImage = nullptr;
    Engine::GameObject* playerTransform = nullptr;
    Engine::GameObject* finishTransform = nullptr;
    float fillSpeed = 0.1f;
};

class ProgressBar final : public Engine::Component {
public:
    explicit ProgressBar(ProgressBarDef def = {});

    void SetActive(bool isActive) { _isActive = isActive; }
    void UpdateValue();
    float CurrentValue() const { return _currentValue; }

    void OnUpdate() override;

private:
    Engine::Ref<Engine::UI::Image> _fillImage;
    Engine::Ref<Engine::GameObject> _playerTransform;
    Engine::Ref<Engine::GameObject> _finishTransform;
    float _fillSpeed;
    float _currentValue = 0;
    bool _isActive = true;
};

}  // namespace Brightkit
