/*
 * Fills a shop button's widgets from one item and carries a purchase through to its outcome. Setup
 * draws the figure or icon, name, price and purchased state; Buy hands the item callbacks that
 * lead back to PurchaseResult and RVResult, which redraw the price or the overlay. Update
 * recolours the price from the player's balance. Absent widgets are skipped, whereas a popup that
 * is asked for without its template or a canvas throws.
 */
#include "shop/ShopButton.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Palette.h"
#include "progression/PlayerProfile.h"
#include "shop/I_UI3DRendItem.h"
#include "shop/PriceFormat.h"
#include "shop/Shop3dRend.h"
#include "shop/ShopItemPopup.h"
#include "shop/UI3DRenderer.h"

namespace swingshot {

namespace {
// The icon object's own Image is the disc, and the glyph is the label on a child named "Mark". A
// part that is absent is skipped.
void ShowSprite(engine::GameObject& icon, const ShopSprite& sprite) {
    if (auto* disc = icon.GetComponent<engine::Image>()) disc->color = sprite.disc;
    for (engine::Transform* child : icon.transform().children()) {
        if (child->gameObject().name != "Mark") continue;
        if (auto* mark = child->gameObject().GetComponent<engine::TextLabel>()) {
            mark->SetText(sprite.glyph);
            mark->color = sprite.glyphColor;
        }
    }
}
}  // namespace

void ShopButton::Start() {
    if (!initAtRuntime) Setup();
}

void ShopButton::Setup() {
    if (!shopItem) return;
    shop3dRend = gameObject().GetComponent<Shop3dRend>();
    if (dynamic_cast<I_UI3DRendItem*>(shopItem)) {
        if (iconImage) iconImage->SetActive(false);
        if (shop3dRend) shop3dRend->Setup(*shopItem);
    } else {
        if (iconImage) {
            iconImage->SetActive(true);
            ShowSprite(*iconImage, ShopSprite{shopItem->icon, shopItem->iconColor, ui::Palette::kWhite});
        }
        if (shop3dRend) {
            if (shop3dRend->uI3DRenderer) shop3dRend->uI3DRenderer->gameObject().SetActive(false);
            shop3dRend->SetEnabled(false);
        }
    }
    if (itemNameText) itemNameText->SetText(shopItem->itemName);
    if (currencyImage) {
        ShowSprite(*currencyImage, GetCurrencySprite());
        // Money has no sprite of its own: GetCurrencySprite falls through to rvSprite for it, so
        // the icon is hidden and moneyPrefix marks the currency in the price text.
        currencyImage->SetActive(shopItem->currencyType != CurrencyType::Money);
    }
    ShowCost();
    // HasBought matters for unique items alone; a repeatable item stays on sale after it has been
    // bought.
    ShowPurchased(shopItem->unique && shopItem->HasBought());
}

void ShopButton::ShowCost() {
    if (!costText || !shopItem) return;
    costText->SetText(PriceText(shopItem->currencyType, shopItem->cost, shopItem->GetCostLeft(), moneyPrefix));
}

// Passing false hides the overlay and leaves the buy button as it is. Passing true needs shopItem
// set, because the log line reads its name; both callers check that first.
void ShopButton::ShowPurchased(bool purchased) {
    if (purchasedOverlay) purchasedOverlay->SetActive(purchased);
    if (!purchased) return;
    if (buyButton) buyButton->interactable = false;
    engine::Log::Info("shop button " + shopItem->gameObject().name + ": purchased");
}

const ShopSprite& ShopButton::GetCurrencySprite() const {
    if (shopItem && shopItem->currencyType == CurrencyType::Gem) return gemSprite;
    if (shopItem && shopItem->currencyType == CurrencyType::Coin) return coinSprite;
    return rvSprite;
}

void ShopButton::Buy() {
    if (!shopItem) return;
    // The outcome may arrive after this button is gone, for example when the rotating shop has
    // rebuilt its buttons. The callbacks therefore hold a Ref and drop the result when it yields
    // null, instead of capturing this.
    engine::Ref<ShopButton> self(this);
    ShopItem::RVResult rv;
    if (shopItem->currencyType == CurrencyType::RV) {
        rv = [self](bool result) {
            if (ShopButton* b = self.Get()) b->RVResult(result);
        };
    }
    shopItem->Buy(
        [self](const std::string& result) {
            if (ShopButton* b = self.Get()) b->PurchaseResult(result);
        },
        std::move(rv));
}

// A unique item that was bought gets the overlay and keeps it. Insufficient funds opens the popup
// and leaves the price alone. Any other outcome, a repeatable item's success included, clears the
// overlay and redraws the price.
void ShopButton::PurchaseResult(const std::string& result) {
    engine::Log::Info("purchase result: " + result + (shopItem ? " (" + shopItem->gameObject().name + ")" : ""));
    if (result == ShopItem::kSuccess && shopItem && shopItem->unique) {
        ShowPurchased(true);
        // The price text of a view-priced item depends on GetCostLeft, so it is redrawn after the
        // last view as well.
        if (shopItem->currencyType == CurrencyType::RV) ShowCost();
        return;
    }
    if (result == ShopItem::kInsufficientFunds) {
        engine::Log::Info("Not enough gems");
        if (!notEnoughTemplate) throw std::logic_error("ShopButton " + gameObject().name + " has no not-enough popup");
        notEnoughTemplate(CanvasTransform());
        return;
    }
    if (purchasedOverlay) purchasedOverlay->SetActive(false);
    // A repeatable item bought by views starts counting again.
    ShowCost();
}

void ShopButton::RVResult(bool result) {
    if (!result) return;
    ShowCost();
    if (shopItem && costText) engine::Log::Info("views counted: " + shopItem->gameObject().name + " " + costText->text);
}

// Without a player profile, coin and gem items count as unaffordable, even at cost 0. A balance
// equal to the cost is enough.
bool ShopButton::HasEnoughToBuy() const {
    if (!shopItem) return true;
    const PlayerProfile* profile = PlayerProfile::Instance;
    switch (shopItem->currencyType) {
        case CurrencyType::Coin: return profile && profile->coins() >= shopItem->cost;
        case CurrencyType::Gem: return profile && profile->gems() >= shopItem->cost;
        case CurrencyType::RV:
        case CurrencyType::Money: return true;
    }
    return true;
}

void ShopButton::Update() {
    if (costText) costText->color = HasEnoughToBuy() ? ui::Palette::kWhite : ui::Palette::kCoral;
}

void ShopButton::ShowInfo() {
    if (!infoTemplate) throw std::logic_error("ShopButton " + gameObject().name + " has no info popup");
    engine::GameObject& popupObject = infoTemplate(CanvasTransform());
    ShopItemPopup* popup = popupObject.GetComponentInChildren<ShopItemPopup>(true);
    if (!popup) throw std::logic_error("ShopButton: the info popup has no ShopItemPopup");
    // The button, the item and the frame rate are all handed over before the popup's Setup runs,
    // so that it starts with them in place.
    popup->shopButton = this;
    popup->shopItem = shopItem;
    // The popup's figure moves as the button's does (an emote dances in both).
    Shop3dRend* own = gameObject().GetComponent<Shop3dRend>();
    // The popup's preview is looked up on the same object as its ShopItemPopup; a preview placed
    // on another object would keep its own frame rate.
    Shop3dRend* theirs = popup->gameObject().GetComponent<Shop3dRend>();
    if (own && theirs && own->uI3DRenderer && theirs->uI3DRenderer) {
        theirs->uI3DRenderer->framesPerSecond = own->uI3DRenderer->framesPerSecond;
    }
    popup->Setup();
}

engine::Transform& ShopButton::CanvasTransform() const {
    engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) throw std::logic_error("ShopButton " + gameObject().name + " is on no canvas");
    return canvas->transform();
}

}  // namespace swingshot
