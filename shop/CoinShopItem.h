#pragma once
#include "shop/ShopItem.h"

namespace swingshot {

/// A pack of coins: the coins are added in the purchase's own transaction.
class CoinShopItem : public ShopItem {
public:
    /// Coins the pack gives. Scene data.
    int numCoins = 0;

protected:
    void DeliverInStore(engine::Preferences::Transaction& store) override;
};

}  // namespace swingshot
