/*
 * Takes payment for a shop item in one of four currencies and records the purchase in the
 * preferences store. Buy keeps the callbacks and picks a path: coins, gems and money go through
 * CommitPurchase, rewarded views through CountView. Both write with MarkBought and DeliverInStore
 * inside one transaction, and BuySuccessful runs only after that transaction has been applied.
 */
#include "shop/ShopItem.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "progression/PlayerProfile.h"
#include "shop/StoreProvider.h"

namespace swingshot {

using engine::PlayerPrefs;

namespace {
PlayerProfile& Profile() {
    if (!PlayerProfile::Instance) throw std::logic_error("shop: paying with coins or gems needs a PlayerProfile");
    return *PlayerProfile::Instance;
}
}  // namespace

std::string ShopItem::BoughtKey() const { return "bought-shop-item-" + gameObject().name; }
std::string ShopItem::CostLeftKey() const { return "cost-left-" + gameObject().name; }

bool ShopItem::HasBought() const { return PlayerPrefs::GetInt(BoughtKey(), 0) == 1; }

int ShopItem::GetCostLeft() const { return PlayerPrefs::GetInt(CostLeftKey(), cost); }

void ShopItem::Buy(PurchaseResult purchaseCallback, RVResult rvCallback) {
    purchaseCallback_ = std::move(purchaseCallback);
    rvCallback_ = std::move(rvCallback);
    switch (currencyType) {
        case CurrencyType::Coin: BuyWithCoins(); break;
        case CurrencyType::Gem: BuyWithGems(); break;
        case CurrencyType::RV: BuyWithRV(); break;
        case CurrencyType::Money: BuyWithMoney(); break;
    }
}

void ShopItem::BuyWithCoins() {
    // Called for its check alone: without a profile it throws before anything is spent.
    Profile();
    if (CommitPurchase("coins")) {
        BuySuccessful();
    } else {
        BuyFailed();
    }
}

void ShopItem::BuyWithGems() {
    Profile();
    if (CommitPurchase("gems")) {
        BuySuccessful();
    } else {
        BuyFailed();
    }
}

void ShopItem::BuyWithRV() {
    // The answer may come when the item is gone, so the callback holds a Ref and then does
    // nothing. An unwatched view counts nothing.
    StoreProvider::Current().ShowRewardedView(gameObject().name, [self = engine::Ref<ShopItem>(this)](bool watched) {
        if (ShopItem* item = self.Get(); item && watched) item->CountView();
    });
}

void ShopItem::BuyWithMoney() {
    StoreProvider::Current().PayMoney(gameObject().name, cost, [self = engine::Ref<ShopItem>(this)](bool paid) {
        ShopItem* item = self.Get();
        if (!item) return;
        if (paid && item->CommitPurchase(nullptr)) {
            item->BuySuccessful();
        } else {
            item->BuyFailed();
        }
    });
}

void ShopItem::CountView() {
    bool completed = false;
    // The view and, on the last one, the purchase it completes are one change of the store.
    PlayerPrefs::Apply([this, &completed](engine::Preferences::Transaction& store) {
        completed = false;
        // With cost 3 the stored values run 2, then 1; the third view gives 0, which completes the
        // purchase and puts the counter back to 3.
        const int left = store.GetInt(CostLeftKey(), cost) - 1;
        if (left > 0) {
            store.SetInt(CostLeftKey(), left);
            return;
        }
        MarkBought(store);
        DeliverInStore(store);
        completed = true;
    });
    if (completed) {
        BuySuccessful();
    } else if (rvCallback_) {
        rvCallback_(true);
    }
}

bool ShopItem::CommitPurchase(const char* balanceKey) {
    bool paid = false;
    PlayerPrefs::Apply([this, balanceKey, &paid](engine::Preferences::Transaction& store) {
        // Set again inside the lambda, so that a repeated run would not keep the result of an
        // earlier one.
        paid = false;
        if (balanceKey) {
            // A balance equal to the cost is enough: 50 coins buy an item of 50 and leave 0, while
            // 49 return here before any write.
            if (store.GetInt(balanceKey, 0) < cost) return;
            store.AddInt(balanceKey, -cost, 0);
        }
        MarkBought(store);
        DeliverInStore(store);
        paid = true;
    });
    return paid;
}

void ShopItem::MarkBought(engine::Preferences::Transaction& store) const {
    store.SetInt(BoughtKey(), 1);
    // The view counter starts again for the next purchase.
    store.SetInt(CostLeftKey(), cost);
}

void ShopItem::BuySuccessful() {
    // The payment went straight to the store, so the wallet is read again before the callback can
    // look at it.
    if (PlayerProfile::Instance) PlayerProfile::Instance->ReloadWallet();
    if (purchaseCallback_) purchaseCallback_(kSuccess);
    // Last, because a kind may leave the scene here.
    Delivered();
}

void ShopItem::BuyFailed() {
    if (purchaseCallback_) purchaseCallback_(kInsufficientFunds);
}

void ShopItem::DeliverInStore(engine::Preferences::Transaction&) {}

void ShopItem::Delivered() {}

}  // namespace swingshot
