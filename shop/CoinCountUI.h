#pragma once
#include "shop/CurrencyCountUI.h"

namespace engine {
class Transform;
}  // namespace engine

namespace swingshot {

namespace ui {
struct Place;
}  // namespace ui

/// The player's coins in a counter pill, in every menu (see CurrencyCountUI).
class CoinCountUI : public CurrencyCountUI {
public:
    /// A coin counter at `place` under `parent` that opens the shop when tapped.
    static CoinCountUI& Build(engine::Transform& parent, const ui::Place& place);

    /// Leaves for the shop.
    void BuyCoins() { OpenShop(); }

protected:
    int Held() const override;
    const char* noun() const override { return "coin"; }
};

}  // namespace swingshot
