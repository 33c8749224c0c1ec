#pragma once
#include "shop/ShopItem.h"

namespace swingshot {

/// A pack of gems: the gems are added in the purchase's own transaction.
class GemShopItem : public ShopItem {
public:
    /// Gems the pack gives. Scene data.
    int numGems = 0;

protected:
    void DeliverInStore(engine::Preferences::Transaction& store) override;
};

}  // namespace swingshot
