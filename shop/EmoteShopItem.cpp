/*
 * Supplies the emote animator as the preview figure, failing with the object's name when none is
 * set.
 */
#include "shop/EmoteShopItem.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace swingshot {

engine::ObjectTemplate EmoteShopItem::GetGOToRend() const {
    if (!emoteAnimator.valid()) throw std::logic_error("EmoteShopItem " + gameObject().name + " has no emote animator");
    return emoteAnimator;
}

}  // namespace swingshot
