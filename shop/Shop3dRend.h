#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

class ShopItem;
class UI3DRenderer;

/// A shop button's 3D preview: shows the figure of an item that has one.
class Shop3dRend : public engine::Component {
public:
    /// The shop item's object, found by Setup.
    engine::GameObject* uiRendItemGO = nullptr;
    /// The button's renderer. Scene data.
    UI3DRenderer* uI3DRenderer = nullptr;

    /// Previews `item` when it provides a figure; returns whether it did. Throws
    /// std::logic_error for a figure with no renderer to show it.
    bool Setup(ShopItem& item);
};

}  // namespace swingshot
