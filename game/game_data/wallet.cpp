#include "game/game_data/wallet.h"

#include "engine/core/game_object.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/currency_frame.h"
#include "game/interface/overlay_page.h"
#include "game/interface/ui_system.h"

namespace Shadehold::Base {
namespace {
// Reads empty once the registered wallet is destroyed.
Engine::Ref<Wallet> g_instance;
}  // namespace

Wallet* Wallet::Instance() {
    return g_instance.Get();
}

void Wallet::OnCreate() {
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    g_instance = this;
}

void Wallet::AddCoins(int count) {
    GameData::GameDataStorage::SetCoins(GameData::GameDataStorage::Coins() + count);
    UserInterface::UISystem* uiSystem = _uiSystem.Get();
    UserInterface::OverlayPage* overlay = uiSystem ? uiSystem->OverlayPage() : nullptr;
    UserInterface::CurrencyFrame* coins = overlay ? overlay->CoinsFrame() : nullptr;
    if (coins) coins->SetCurrencyCount(GameData::GameDataStorage::Coins(), true);
}

}  // namespace Shadehold::Base
