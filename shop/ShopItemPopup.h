#pragma once
#include "shop/ShopButton.h"

namespace swingshot {

/// The info popup of a shop item: the button's contents plus the description, and a buy button
/// whose outcome shows on the button that opened it. Closing destroys the popup.
class ShopItemPopup : public ShopButton {
public:
    /// The description. Scene data.
    engine::TextLabel* descText = nullptr;
    /// The button that opened the popup.
    ShopButton* shopButton = nullptr;
    /// The object destroyed on closing (the popup's root). Scene data.
    engine::GameObject* root = nullptr;

    /// Setup as a button, then the description with each backslash-n pair as a line break.
    void Setup() override;
    /// Buys, the outcome going to the originating button, then closes.
    void Buy() override;
    void Hide();

    /// `text` with every backslash-n pair replaced by a line break.
    static std::string DescriptionLines(const std::string& text);
};

}  // namespace swingshot
