#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Component.h"
#include "shop/CurrencyType.h"

namespace swingshot {

/// One thing the shop sells, on a scene object whose name is the item's identity: its two keys are
/// "bought-shop-item-" + name (1 once bought) and "cost-left-" + name (views still needed). The
/// price is coins, gems, a number of rewarded views or money (hundredths). A purchase is one
/// transaction on the store: the payment, the bought flag, the view counter and what the kind
/// delivers to the store commit together or not at all, and a balance never goes below zero.
/// Kinds derive from it and deliver their goods. Main thread only.
class ShopItem : public engine::Component {
public:
    /// Hears "success" or "insufficient-funds".
    using PurchaseResult = std::function<void(const std::string& result)>;
    /// Hears true when a view was counted and more are needed.
    using RVResult = std::function<void(bool result)>;
    static constexpr const char* kSuccess = "success";
    static constexpr const char* kInsufficientFunds = "insufficient-funds";

    /// Coins, gems, views needed, or money in hundredths (499 = 4.99). Scene data.
    int cost = 0;
    CurrencyType currencyType = CurrencyType::Coin;
    /// The glyph shown on the button when the item has no 3D figure, and its disc colour. Scene data.
    std::string icon;
    engine::Color iconColor = engine::Color::White();
    /// Shown on the button. Scene data.
    std::string itemName;
    /// Shown in the info popup; the two characters backslash and n break the line. Scene data.
    std::string itemDescription;
    /// Can be bought only once. Scene data.
    bool unique = false;

    /// Remembers both callbacks (they live until the next Buy) and pays by the item's currency:
    /// coins or gems from the profile, one rewarded view counted, or money through the store
    /// provider. Throws std::logic_error for coins or gems without a PlayerProfile.
    virtual void Buy(PurchaseResult purchaseCallback, RVResult rvCallback);
    /// The purchase is stored: the profile re-reads its wallet, the callback hears "success", then
    /// the kind delivers what it does outside the store.
    virtual void BuySuccessful();
    /// The callback hears "insufficient-funds"; nothing was spent.
    virtual void BuyFailed();

    /// Bought at least once.
    bool HasBought() const;
    /// Views still needed ("cost-left-" + name), `cost` when none were counted yet.
    int GetCostLeft() const;
    std::string BoughtKey() const;
    std::string CostLeftKey() const;

protected:
    /// What the kind delivers to the store, written in the purchase's own transaction.
    virtual void DeliverInStore(engine::Preferences::Transaction& store);
    /// What the kind does once the purchase is stored (a scene change, a skin owned in memory).
    virtual void Delivered();

private:
    void BuyWithCoins();
    void BuyWithGems();
    void BuyWithRV();
    void BuyWithMoney();
    /// Pays `cost` from `balanceKey` (none: already paid) and stores the purchase, all in one
    /// transaction; false, with nothing changed, when the balance is short.
    bool CommitPurchase(const char* balanceKey);
    void CountView();
    void MarkBought(engine::Preferences::Transaction& store) const;

    PurchaseResult purchaseCallback_;
    RVResult rvCallback_;
};

}  // namespace swingshot
