#include "game/game_data/wallet.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"
#include "game/game_data/game_data_storage.h"

using namespace Shadehold;
using Engine::GameObject;

namespace {

class WalletTest : public testing::Test {
protected:
    Engine::Runtime _runtime;
    Engine::PreferencesScope _preferences;
};

TEST_F(WalletTest, TheFirstWalletRegistersAndADuplicateRemovesOnlyItsComponent) {
    EXPECT_EQ(Base::Wallet::Instance(), nullptr);
    GameObject& first = GameObject::Create("Wallet");
    Base::Wallet& wallet = first.AddComponent<Base::Wallet>();
    EXPECT_EQ(Base::Wallet::Instance(), &wallet);

    GameObject& second = GameObject::Create("Second");
    second.AddComponent<Base::Wallet>();
    Engine::Ref<GameObject> secondRef(second);
    _runtime.Step();
    ASSERT_TRUE(secondRef);
    EXPECT_EQ(second.GetComponent<Base::Wallet>(), nullptr);
    EXPECT_EQ(Base::Wallet::Instance(), &wallet);

    Engine::Destroy(first);
    _runtime.Step();
    EXPECT_EQ(Base::Wallet::Instance(), nullptr);
}

TEST_F(WalletTest, AddCoinsAddsToTheSavedBalance) {
    GameData::GameDataStorage::SetCoins(40);
    Base::Wallet& wallet = GameObject::Create("Wallet").AddComponent<Base::Wallet>();
    wallet.AddCoins(15);
    wallet.AddCoins(5);
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 60);
}

}  // namespace
