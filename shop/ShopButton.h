#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "shop/ShopItem.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

class Shop3dRend;

/// A picture drawn as a glyph on a disc (the currency icons, an item's icon).
struct ShopSprite {
    std::string glyph;
    engine::Color disc;
    engine::Color glyphColor;
};

/// Builds a popup (not-enough, info) under the canvas it is given and returns its root.
using ShopPopupTemplate = std::function<engine::GameObject&(engine::Transform& canvas)>;

/// Shows one shop item (its 3D figure or icon, name, price and currency, a purchased overlay)
/// and buys it when pressed. Prices of coins and gems it cannot afford show red.
class ShopButton : public engine::Component {
public:
    /// The item shown. Scene data, or set by the rotating shop (with initAtRuntime).
    ShopItem* shopItem = nullptr;
    /// The item's icon (a disc with a glyph child "Mark"). Scene data.
    engine::GameObject* iconImage = nullptr;
    engine::TextLabel* itemNameText = nullptr;
    /// The currency icon (a disc with a glyph child "Mark"). Scene data.
    engine::GameObject* currencyImage = nullptr;
    engine::TextLabel* costText = nullptr;
    engine::GameObject* purchasedOverlay = nullptr;
    /// The button that buys. Scene data.
    engine::Button* buyButton = nullptr;
    ShopSprite gemSprite, coinSprite, rvSprite;
    /// Shown before a Money price. Scene data.
    std::string moneyPrefix;
    /// Another component sets the item and runs Setup; otherwise the button sets itself up
    /// before its first frame.
    bool initAtRuntime = false;
    /// Its own 3D preview, found by Setup; may be absent.
    Shop3dRend* shop3dRend = nullptr;
    ShopPopupTemplate notEnoughTemplate;
    ShopPopupTemplate infoTemplate;

    void Start() override;
    /// Colours the price white when affordable, red when not.
    void Update() override;

    /// Shows the item: figure or icon, name, currency, price and the purchased state.
    virtual void Setup();
    /// Buys the item, the outcome coming back to this button.
    virtual void Buy();
    /// Opens the info popup for this button's item.
    void ShowInfo();
    /// The outcome of a purchase: "success" or "insufficient-funds".
    void PurchaseResult(const std::string& result);
    /// A view was counted (true): the progress is shown again.
    void RVResult(bool result);
    /// True without an item and for RV and Money; for coins and gems, the balance covers the cost.
    bool HasEnoughToBuy() const;
    /// The currency icon of the item.
    const ShopSprite& GetCurrencySprite() const;

protected:
    /// The canvas this button is drawn on (where popups go). Throws std::logic_error when none.
    engine::Transform& CanvasTransform() const;
    void ShowCost();
    void ShowPurchased(bool purchased);
};

}  // namespace swingshot
