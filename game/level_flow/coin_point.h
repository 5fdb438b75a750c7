#pragma once
// Where a coin lies and what it pays: the level builder places one per coin cell. The coin
// behaviour (spin, pick-up by the player, wallet) is a later step and may build on this;
// until then the map gathers these under "[Coins]".

#include "engine/core/component.h"

namespace Shadehold::Props {

class CoinPoint final : public Engine::Component {
public:
    explicit CoinPoint(int coinsCount = 10) : _coinsCount(coinsCount) {}
    int CoinsCount() const { return _coinsCount; }

private:
    int _coinsCount;
};

}  // namespace Shadehold::Props
