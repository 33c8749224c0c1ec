/*
 * Adds the pack's gems through the caller's transaction, without committing it here.
 */
#include "shop/GemShopItem.h"

namespace swingshot {

void GemShopItem::DeliverInStore(engine::Preferences::Transaction& store) { store.AddInt("gems", numGems, 0); }

}  // namespace swingshot
