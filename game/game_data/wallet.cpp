#include "game/game_data/wallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/game_data/game_data_storage.h"

namespace Shadehold::Base {
namespace {
// Reads empty once the registered wallet is destroyed.
Engine::Ref<Wallet> g_instance;

// Holds the change event for the run, so it outlives any one wallet and goes with the run.
class CoinsChangedChannel : public Engine::Service {
public:
    explicit CoinsChangedChannel(Engine::Runtime&) {}
    Engine::Event<int> event;
};

int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    return int(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

Wallet* Wallet::Instance() {
    return g_instance.Get();
}

Engine::Event<int>& Wallet::OnCoinsChanged() {
    return Engine::Runtime::Current().GetService<CoinsChangedChannel>().event;
}

void Wallet::OnCreate() {
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    g_instance = this;
}

void Wallet::AddCoins(int count) {
    const int coins = SaturatingAdd(GameData::GameDataStorage::Coins(), count);
    GameData::GameDataStorage::SetCoins(coins);
    OnCoinsChanged().Invoke(coins);
}

}  // namespace Shadehold::Base
