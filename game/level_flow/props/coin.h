#pragma once
// A coin lying in the level: it spins about its own forward axis without end, and the first
// time the player's character (survivor or hunter) touches it with its body, it stops, hides
// its model, pays its coins into the wallet and calls its pick-up listeners. Bots never
// collect coins.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"

namespace Shadehold::Props {

struct CoinDef {
    int coinsCount = 10;
    Engine::GameObject* visual = nullptr;  // the coin model that spins and hides
    float rotationDuration = 2;            // seconds per turn, > 0
};

class Coin final : public Engine::Component {
public:
    explicit Coin(CoinDef def = {});

    // The authored pick-up effects, after the wallet is paid.
    Engine::Event<>& OnPickup() { return _onPickup; }
    bool Collected() const { return _collected; }
    int CoinsCount() const { return _coinsCount; }

    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroy() override { _spin.Kill(); }

private:
    int _coinsCount;
    Engine::Ref<Engine::GameObject> _visual;
    float _rotationDuration;
    Engine::Event<> _onPickup;
    bool _collected = false;
    Engine::Tweening::Tween _spin;
};

}  // namespace Shadehold::Props
