#pragma once
#include <vector>

namespace swingshot {

class ShopItem;

/// One offer of the rotating shop: its items, in the order their buttons appear.
struct RotatingShopGroup {
    std::vector<ShopItem*> shopItems;
};

}  // namespace swingshot
