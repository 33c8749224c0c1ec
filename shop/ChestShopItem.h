#pragma once
#include "shop/ShopItem.h"

namespace swingshot {

/// A chest: once bought, the chest scene opens it.
class ChestShopItem : public ShopItem {
protected:
    void Delivered() override;
};

}  // namespace swingshot
