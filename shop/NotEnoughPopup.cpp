/*
 * Logs the closing and destroys the popup's root, or its own object without one.
 */
#include "shop/NotEnoughPopup.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void NotEnoughPopup::Hide() {
    engine::Log::Info("shop: not-enough popup closed");
    engine::Destroy(root ? root : &gameObject());
}

}  // namespace swingshot
