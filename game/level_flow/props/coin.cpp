#include "game/level_flow/props/coin.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/characters/player_character_controller.h"
#include "game/game_data/wallet.h"

namespace Shadehold::Props {

Coin::Coin(CoinDef def)
    : _coinsCount(def.coinsCount), _visual(def.visual), _rotationDuration(def.rotationDuration) {}

void Coin::OnStart() {
    Engine::GameObject* visual = _visual.Get();
    if (!visual || _collected) return;
    // Incremental loops carry on from where the last turn ended, so the spin never jumps.
    _spin = Engine::Tweening::LocalRotate(visual->GetTransform(), {0, 0, 360}, _rotationDuration,
                                          Engine::Tweening::RotateMode::LocalAxisAdd)
                .SetEase(Engine::Tweening::Ease::Linear)
                .SetLoops(-1, Engine::Tweening::LoopType::Incremental);
}

void Coin::OnTriggerEnter(Engine::Collider& other) {
    // The player's body takes it, not a sensing trigger of the player reaching it from afar.
    if (_collected || other.IsTrigger()) return;
    if (!other.GetGameObject().GetComponent<Characters::PlayerCharacterController>()) return;
    _collected = true;
    _spin.Kill();
    if (Engine::GameObject* visual = _visual.Get()) visual->SetActive(false);
    if (Base::Wallet* wallet = Base::Wallet::Instance()) wallet->AddCoins(_coinsCount);
    _onPickup.Invoke();
}

}  // namespace Shadehold::Props
