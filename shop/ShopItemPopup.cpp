/*
 * Buys an item from its info popup and reports the result to the button that opened it. Buy starts
 * the purchase and closes the popup at once, so the callbacks hold a Ref to the opening button and
 * nothing of the popup.
 */
#include "shop/ShopItemPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

std::string ShopItemPopup::DescriptionLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length check keeps a backslash at the very end of the text as it is, and stops the
        // look-ahead from passing the end.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void ShopItemPopup::Setup() {
    ShopButton::Setup();
    if (descText && shopItem) descText->SetText(DescriptionLines(shopItem->itemDescription));
}

void ShopItemPopup::Buy() {
    if (shopItem) {
        engine::Ref<ShopButton> origin(shopButton);
        ShopItem::RVResult rv;
        if (shopItem->currencyType == CurrencyType::RV) {
            rv = [origin](bool result) {
                if (ShopButton* b = origin.Get()) b->RVResult(result);
            };
        }
        shopItem->Buy(
            [origin](const std::string& result) {
                if (ShopButton* b = origin.Get()) b->PurchaseResult(result);
            },
            std::move(rv));
    }
    Hide();
}

void ShopItemPopup::Hide() { engine::Destroy(root ? root : &gameObject()); }

}  // namespace swingshot
