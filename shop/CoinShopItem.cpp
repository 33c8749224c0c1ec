/*
 * Adds the pack's coins through the caller's transaction, without committing it here.
 */
#include "shop/CoinShopItem.h"

namespace swingshot {

void CoinShopItem::DeliverInStore(engine::Preferences::Transaction& store) { store.AddInt("coins", numCoins, 0); }

}  // namespace swingshot
