#include "shop/ChestShopItem.h"

#include "kit/SceneNames.h"
#include "shop/ShopNavigation.h"

namespace swingshot {

void ChestShopItem::Delivered() { ShopNavigation::Go(scenes::kChest); }

}  // namespace swingshot
