/*
 * Links a shop item to a button's 3D preview: the item's object is recorded first, then its
 * figure, if it offers one, goes to the renderer.
 */
#include "shop/Shop3dRend.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "shop/I_UI3DRendItem.h"
#include "shop/ShopItem.h"
#include "shop/UI3DRenderer.h"

namespace swingshot {

bool Shop3dRend::Setup(ShopItem& item) {
    uiRendItemGO = &item.gameObject();
    auto* figure = dynamic_cast<I_UI3DRendItem*>(&item);
    if (!figure) return false;
    if (!uI3DRenderer) throw std::logic_error("Shop3dRend on " + gameObject().name + " has no renderer");
    uI3DRenderer->Setup(figure->GetGOToRend());
    return true;
}

}  // namespace swingshot
