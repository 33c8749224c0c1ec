#pragma once
#include "engine/scene/Component.h"

namespace engine {
class TextLabel;
}  // namespace engine

namespace swingshot {

namespace ui {
class Counter;
}  // namespace ui

/// One of the profile's currencies in a counter pill, in every menu: the number follows the
/// profile (thousands separated, counting to a change) and a tap leads to the shop.
class CurrencyCountUI : public engine::Component {
public:
    void Start() override;
    /// Follows the profile's amount.
    void LateUpdate() override;
    /// Leaves for the shop.
    void OpenShop();

    /// The counter's number label; found when first shown.
    engine::TextLabel* text() const { return text_; }

protected:
    /// Makes `counterUI` show `counter` and open the shop when it is tapped.
    static void Wire(CurrencyCountUI& counterUI, ui::Counter& counter);

    /// The amount held now; PlayerProfile::Instance exists when this is asked.
    virtual int Held() const = 0;
    /// The currency's name in the log ("coin", "gem").
    virtual const char* noun() const = 0;

private:
    ui::Counter* counter_ = nullptr;
    engine::TextLabel* text_ = nullptr;
    bool first_ = true;
};

}  // namespace swingshot
