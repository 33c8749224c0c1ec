// Purchases against a real store on disk: payments, unique and repeatable items, views counted
// across restarts, money through the store provider.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "shop/CoinShopItem.h"
#include "shop/GemShopItem.h"
#include "shop/ShopButton.h"
#include "shop/StoreProvider.h"
#include "ShopFixture.h"

using swingshot::CurrencyType;
using swingshot::ShopItem;
using engine::PlayerPrefs;

namespace {

// The balance is set against a price of 100 that the test gives every item, so 100 and 99 are the
// two sides of the limit.
struct PaymentCase {
    const char* name;
    CurrencyType currency;
    int balance;
    bool succeeds;
};

void PrintTo(const PaymentCase& c, std::ostream* os) { *os << c.name; }

class Payment : public ::testing::TestWithParam<PaymentCase> {
protected:
    // googletest builds a new fixture for each case, so every payment starts with its own
    // directory and profile.
    shop_test::ShopWorld w;
    // Reads the balance held by the profile, while Key names the matching entry in the store. The
    // test compares the two at the end.
    int Balance() { return GetParam().currency == CurrencyType::Coin ? w.profile().coins() : w.profile().gems(); }
    const char* Key() { return GetParam().currency == CurrencyType::Coin ? "coins" : "gems"; }
};

TEST_P(Payment, TakesTheExactPriceOrNothing) {
    const PaymentCase& c = GetParam();
    w.SetWallet(c.balance, c.balance);
    ShopItem& item = w.Item("Hat", c.currency, 100, true);
    shop_test::Results r;
    // No view callback is given, since coin and gem payments report through the purchase callback
    // alone.
    item.Buy(r.purchase(), nullptr);

    ASSERT_EQ(r.purchases.size(), 1u);
    if (c.succeeds) {
        EXPECT_EQ(r.purchases[0], "success");
        EXPECT_EQ(Balance(), c.balance - 100);
        EXPECT_TRUE(item.HasBought());
    } else {
        EXPECT_EQ(r.purchases[0], "insufficient-funds");
        EXPECT_EQ(Balance(), c.balance);
        EXPECT_FALSE(item.HasBought());
        EXPECT_FALSE(PlayerPrefs::HasKey("bought-shop-item-Hat")) << "a refused purchase writes nothing";
        EXPECT_FALSE(PlayerPrefs::HasKey("cost-left-Hat"));
    }
    // The profile and the store agree on what is left.
    EXPECT_EQ(PlayerPrefs::GetInt(Key(), -1), Balance());
}

INSTANTIATE_TEST_SUITE_P(CoinsAndGems, Payment,
                         ::testing::Values(PaymentCase{"CoinsExactlyEnough", CurrencyType::Coin, 100, true},
                                           PaymentCase{"CoinsOneShort", CurrencyType::Coin, 99, false},
                                           PaymentCase{"CoinsNone", CurrencyType::Coin, 0, false},
                                           PaymentCase{"GemsExactlyEnough", CurrencyType::Gem, 100, true},
                                           PaymentCase{"GemsOneShort", CurrencyType::Gem, 99, false},
                                           PaymentCase{"GemsPlenty", CurrencyType::Gem, 5000, true}),
                         [](const ::testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.name); });

TEST(ShopItem, PaysFromTheStoreNotFromAStaleProfile) {
    shop_test::ShopWorld w;
    // Writes the store and reloads the profile, so both hold 500. The direct write that follows
    // changes the store alone: by the profile the price of 100 could be paid, by the store's 50 it
    // cannot.
    w.SetWallet(500, 0);
    // Another copy of the game spent coins meanwhile; the profile still shows 500.
    PlayerPrefs::SetInt("coins", 50);
    ShopItem& item = w.Item("Hat", CurrencyType::Coin, 100);
    shop_test::Results r;
    item.Buy(r.purchase(), nullptr);
    EXPECT_EQ(r.purchases, std::vector<std::string>{"insufficient-funds"});
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 50) << "no balance goes below zero";
}

TEST(ShopItem, PackIsRepeatableAndDeliversInTheSameTransaction) {
    shop_test::ShopWorld w;
    // 25 gems pay for two packs at 10 each and leave 5, so the third press is refused. The two
    // paid packs add 2 * 250 = 500 coins.
    w.SetWallet(0, 25);
    auto& pack = w.Item<swingshot::CoinShopItem>("CoinPack", CurrencyType::Gem, 10);
    pack.numCoins = 250;
    shop_test::Results r;
    pack.Buy(r.purchase(), nullptr);
    pack.Buy(r.purchase(), nullptr);
    pack.Buy(r.purchase(), nullptr);
    EXPECT_EQ(r.purchases, (std::vector<std::string>{"success", "success", "insufficient-funds"}));
    EXPECT_EQ(w.profile().coins(), 500);
    EXPECT_EQ(w.profile().gems(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 500);
}

TEST(ShopItem, ViewsCountOnePerPressAcrossARestartAndStartAgainWhenBought) {
    shop_test::ShopWorld w;
    shop_test::Results r;
    // The first press counts one view and reports it through the view callback. Nothing goes to
    // the purchase callback while views are still to be done.
    w.Item("Dance", CurrencyType::RV, 3, true).Buy(r.purchase(), r.view());
    EXPECT_EQ(w.Item("Dance2", CurrencyType::RV, 3).GetCostLeft(), 3) << "another item keeps its own count";
    EXPECT_EQ(r.views, std::vector<bool>{true});
    EXPECT_EQ(PlayerPrefs::GetInt("cost-left-Dance"), 2);

    w.Restart();
    // The restart destroyed the earlier engine and its objects, so the item has to be made again.
    // It must have the same name, because the saved count is kept under cost-left- and the name.
    ShopItem& again = w.Item("Dance", CurrencyType::RV, 3, true);
    EXPECT_EQ(again.GetCostLeft(), 2) << "the view counted before the restart is kept";
    again.Buy(r.purchase(), r.view());
    EXPECT_EQ(again.GetCostLeft(), 1);
    EXPECT_FALSE(again.HasBought());
    again.Buy(r.purchase(), r.view());
    // Three presses give two view reports and one purchase. The press that completes the price
    // reports success through the purchase callback and adds nothing to the views.
    EXPECT_EQ(r.views, (std::vector<bool>{true, true}));
    EXPECT_EQ(r.purchases, std::vector<std::string>{"success"});
    EXPECT_TRUE(again.HasBought());
    EXPECT_EQ(again.GetCostLeft(), 3) << "the counter starts again";
}

TEST(ShopItem, AViewPricedPackAddsEachTimeItsViewsAreDone) {
    shop_test::ShopWorld w;
    auto& pack = w.Item<swingshot::CoinShopItem>("ViewCoins", CurrencyType::RV, 2);
    pack.numCoins = 100;
    shop_test::Results r;
    // At two views a pack, presses 1 and 3 report a view and presses 2 and 4 complete a purchase,
    // which makes 2 * 100 coins.
    for (int i = 0; i < 4; ++i) pack.Buy(r.purchase(), r.view());
    EXPECT_EQ(r.views, (std::vector<bool>{true, true}));
    EXPECT_EQ(r.purchases, (std::vector<std::string>{"success", "success"}));
    EXPECT_EQ(w.profile().coins(), 200);
}

TEST(ShopItem, BuiltInStoreDeliversMoneyItemsAtOnceAndSaysSo) {
    shop_test::ShopWorld w;
    // Has to exist before the purchase, so that it can pick up the message the store logs during
    // Buy.
    engine::LogCapture log;
    auto& gems = w.Item<swingshot::GemShopItem>("GemPouch", CurrencyType::Money, 499);
    gems.numGems = 50;
    shop_test::Results r;
    gems.Buy(r.purchase(), nullptr);
    EXPECT_EQ(r.purchases, std::vector<std::string>{"success"});
    EXPECT_EQ(w.profile().gems(), 50);
    EXPECT_TRUE(log.Contains("no payment taken"));
}

/// A store that answers later, as a real one would, and can refuse.
struct LaterStore : swingshot::StoreProvider {
    // Keeps the callback until the test calls it with true or false. A new request overwrites it,
    // so each Buy must be answered before the next one is made.
    std::function<void(bool)> pending;
    // The item named in the latest request, whether for money or for a view.
    std::string item;
    void PayMoney(const std::string& itemId, int, std::function<void(bool)> done) override {
        item = itemId;
        pending = std::move(done);
    }
    void ShowRewardedView(const std::string& itemId, std::function<void(bool)> done) override {
        item = itemId;
        pending = std::move(done);
    }
};

TEST(ShopItem, AnInstalledStoreDecidesMoneyAndViews) {
    shop_test::ShopWorld w;
    auto store = std::make_unique<LaterStore>();
    // Taken before the pointer is moved into Install. It stays usable only while the provider is
    // installed, so the test must not touch it after the last line.
    LaterStore& later = *store;
    swingshot::StoreProvider::Install(std::move(store));
    auto& gems = w.Item<swingshot::GemShopItem>("GemPouch", CurrencyType::Money, 199);
    gems.numGems = 50;
    shop_test::Results r;
    gems.Buy(r.purchase(), nullptr);
    EXPECT_TRUE(r.purchases.empty()) << "nothing before the store answers";
    EXPECT_EQ(later.item, "GemPouch");
    // A refused money payment is reported with the same text as a wallet that is too small, and no
    // gems are delivered.
    later.pending(false);
    EXPECT_EQ(r.purchases, std::vector<std::string>{"insufficient-funds"});
    EXPECT_EQ(w.profile().gems(), 0);

    ShopItem& views = w.Item("Dance", CurrencyType::RV, 3);
    views.Buy(r.purchase(), r.view());
    later.pending(false);
    EXPECT_EQ(views.GetCostLeft(), 3) << "an advert not watched counts nothing";
    views.Buy(r.purchase(), r.view());
    // The only difference from the refused view above is the answer, and it takes the count from 3
    // to 2.
    later.pending(true);
    EXPECT_EQ(views.GetCostLeft(), 2);
    // Install is static, so the provider would otherwise stay in place for the tests that run
    // after this one in the same process.
    swingshot::StoreProvider::Install(nullptr);
}

}  // namespace

namespace {

// Holds both balances at once, so that a comparison with the wrong one can be noticed. The price
// is 100 in every case.
struct EnoughCase {
    const char* name;
    CurrencyType currency;
    int coins, gems;
    bool enough;
};

void PrintTo(const EnoughCase& c, std::ostream* os) { *os << c.name; }

class HasEnoughToBuy : public ::testing::TestWithParam<EnoughCase> {};

TEST_P(HasEnoughToBuy, ComparesTheRightBalanceWithThePrice) {
    const EnoughCase& c = GetParam();
    shop_test::ShopWorld w;
    w.SetWallet(c.coins, c.gems);
    // The button is asked directly, with no frame run in between, so the answer cannot depend on a
    // display update.
    swingshot::ShopButton& button = w.t->Create("Button").AddComponent<swingshot::ShopButton>();
    button.initAtRuntime = true;
    button.shopItem = &w.Item("Thing", c.currency, 100);
    EXPECT_EQ(button.HasEnoughToBuy(), c.enough);
}

// The failing cases put 500 in the other currency and 99 in the right one; a check of the wrong
// balance would say yes. View and money prices pass with both balances at zero, as neither is paid
// from the wallet.
INSTANTIATE_TEST_SUITE_P(Balances, HasEnoughToBuy,
                         ::testing::Values(EnoughCase{"CoinsEqualToThePrice", CurrencyType::Coin, 100, 0, true},
                                           EnoughCase{"CoinsOneShort", CurrencyType::Coin, 99, 500, false},
                                           EnoughCase{"GemsEqualToThePrice", CurrencyType::Gem, 0, 100, true},
                                           EnoughCase{"GemsOneShortWithCoinsToSpare", CurrencyType::Gem, 500, 99, false},
                                           EnoughCase{"ViewsNeedNoBalance", CurrencyType::RV, 0, 0, true},
                                           EnoughCase{"MoneyNeedsNoBalance", CurrencyType::Money, 0, 0, true}),
                         [](const ::testing::TestParamInfo<EnoughCase>& info) { return std::string(info.param.name); });

// The button never receives an item and the test creates no profile, so the answer has to be given
// before an item or a balance is read.
TEST(HasEnoughToBuy, TrueWithoutAnItem) {
    testing_support::TestEngine t;
    EXPECT_TRUE(t.Create("Button").AddComponent<swingshot::ShopButton>().HasEnoughToBuy());
}

}  // namespace
