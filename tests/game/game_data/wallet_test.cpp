/*
 * Tests the wallet component together with the saved coin balance it changes. AddCoins reads the
 * balance from GameDataStorage, stores the new one and raises it through the static OnCoinsChanged
 * event, so listeners can subscribe before a wallet exists. The first wallet becomes the instance,
 * and both the event's listeners and the running engine belong to the current Runtime. The last
 * tests push the balance against the limits of int.
 */
#include "game/game_data/wallet.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"
#include "game/game_data/game_data_storage.h"

using namespace Shadehold;
using Engine::GameObject;

namespace {

class WalletTest : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the preferences scope ends while the runtime
    // still exists.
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
    // The reference shows whether the object outlives the step: the surplus wallet component has
    // to go, but the object that carried it stays.
    Engine::Ref<GameObject> secondRef(second);
    _runtime.Step();
    ASSERT_TRUE(secondRef);
    EXPECT_EQ(second.GetComponent<Base::Wallet>(), nullptr);
    EXPECT_EQ(Base::Wallet::Instance(), &wallet);

    // Removing the registered wallet clears the instance, so no stale pointer is left behind.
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

TEST_F(WalletTest, AddCoinsRaisesTheNewBalanceToListenersAddedBeforeOrAfterTheWallet) {
    GameData::GameDataStorage::SetCoins(7);
    std::vector<std::string> heard;
    Base::Wallet::OnCoinsChanged().Add(
        [&](int coins) { heard.push_back("early " + std::to_string(coins)); });
    Base::Wallet& wallet = GameObject::Create("Wallet").AddComponent<Base::Wallet>();
    wallet.AddCoins(3);
    Base::Wallet::OnCoinsChanged().Add(
        [&](int coins) { heard.push_back("late " + std::to_string(coins)); });
    // A negative count takes coins away: 7 + 3 = 10, then 10 - 4 = 6. The late listener hears just
    // the second change, and the early one is called before it.
    wallet.AddCoins(-4);
    EXPECT_EQ(heard, (std::vector<std::string>{"early 10", "early 6", "late 6"}));
}

TEST_F(WalletTest, TheChangeEventBelongsToTheRun) {
    Base::Wallet::OnCoinsChanged().Add([](int) {});
    {
        // A nested runtime brings its own empty listener list. When it ends, the outer run's
        // listener is in place again.
        Engine::Runtime inner;
        EXPECT_FALSE(Base::Wallet::OnCoinsChanged().HasListeners());
    }
    EXPECT_EQ(Base::Wallet::OnCoinsChanged().ListenerCount(), 1);
}

struct SaturationCase {
    int balance;
    int count;
    int expected;
};

// The parameter comes in through WithParamInterface because TestWithParam would add a second
// testing::Test base next to the one from WalletTest.
class WalletSaturationTest : public WalletTest,
                             public testing::WithParamInterface<SaturationCase> {};

TEST_P(WalletSaturationTest, AddCoinsStopsAtTheIntLimits) {
    const SaturationCase& c = GetParam();
    GameData::GameDataStorage::SetCoins(c.balance);
    int heard = 0;
    // None of the expected balances is 0, so a match with heard also proves that the event was
    // raised, with the clamped value.
    Base::Wallet::OnCoinsChanged().Add([&](int coins) { heard = coins; });
    GameObject::Create("Wallet").AddComponent<Base::Wallet>().AddCoins(c.count);
    EXPECT_EQ(GameData::GameDataStorage::Coins(), c.expected);
    EXPECT_EQ(heard, c.expected);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
// The limits are approached exactly and then passed by one: kMax - 5 + 5 just reaches kMax, and
// adding 6 stops there. Plain int addition would overflow, which is undefined in C++. The two
// mixed cases need no clamping, since kMax + kMin is -1.
INSTANTIATE_TEST_SUITE_P(
    Limits, WalletSaturationTest,
    testing::Values(SaturationCase{kMax - 5, 5, kMax}, SaturationCase{kMax - 5, 6, kMax},
                    SaturationCase{kMax, kMax, kMax}, SaturationCase{kMin + 5, -5, kMin},
                    SaturationCase{kMin + 5, -6, kMin}, SaturationCase{kMin, kMin, kMin},
                    SaturationCase{kMax, kMin, -1}, SaturationCase{kMin, kMax, -1}));

}  // namespace
