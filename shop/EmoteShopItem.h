#pragma once
#include "shop/I_UI3DRendItem.h"
#include "shop/ShopItem.h"

namespace swingshot {

/// An emote. Buying it records the purchase only (which emote it unlocks is not settled);
/// previewed by its animator, a figure of the player's skin playing the emote.
class EmoteShopItem : public ShopItem, public I_UI3DRendItem {
public:
    /// The emote animator shown in the preview (ShopEmoteAnimator::Template). Scene data.
    engine::ObjectTemplate emoteAnimator;
    /// The celebrate emote it shows. Scene data.
    int emoteIdx = 0;

    /// The emote animator; throws std::logic_error when it is not set.
    engine::ObjectTemplate GetGOToRend() const override;
};

}  // namespace swingshot
