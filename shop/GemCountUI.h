#pragma once
#include "shop/CurrencyCountUI.h"

namespace engine {
class Transform;
}  // namespace engine

namespace swingshot {

namespace ui {
struct Place;
}  // namespace ui

/// The player's gems in a counter pill, in every menu (see CurrencyCountUI).
class GemCountUI : public CurrencyCountUI {
public:
    /// A gem counter at `place` under `parent` that opens the shop when tapped.
    static GemCountUI& Build(engine::Transform& parent, const ui::Place& place);

    /// Leaves for the shop.
    void BuyGems() { OpenShop(); }

protected:
    int Held() const override;
    const char* noun() const override { return "gem"; }
};

}  // namespace swingshot
