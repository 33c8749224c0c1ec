/*
 * Starts the transition to the chest scene once a chest is delivered.
 */
#include "shop/ChestShopItem.h"

#include "kit/SceneNames.h"
#include "kit/SceneFlow.h"

namespace swingshot {

void ChestShopItem::Delivered() { SceneFlow::DefaultTransition(scenes::kChest); }

}  // namespace swingshot
