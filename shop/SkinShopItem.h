#pragma once
#include "shop/I_UI3DRendItem.h"
#include "shop/ShopItem.h"

namespace swingshot {

/// A golfer skin: bought, the skin is owned ("skin<i>Unlocked" written in the purchase's own
/// transaction, then SkinManager told). Previewed as a figure wearing it.
class SkinShopItem : public ShopItem, public I_UI3DRendItem {
public:
    /// The skin sold. Scene data.
    int skinIdx = 0;

    /// A figure wearing skin `skinIdx`, built by SkinManager (which must exist when it is built).
    engine::ObjectTemplate GetGOToRend() const override;

protected:
    void DeliverInStore(engine::Preferences::Transaction& store) override;
    void Delivered() override;
};

}  // namespace swingshot
