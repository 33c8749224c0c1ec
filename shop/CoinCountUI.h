#pragma once
#include "engine/scene/Component.h"
#include "kit/ui/Layout.h"

namespace engine {
class TextLabel;
}

namespace swingshot {

namespace ui {
class Counter;
}

/// The player's coins in a counter pill, in every menu: the number follows the profile (thousands
/// separated) and a tap leads to the shop.
class CoinCountUI : public engine::Component {
public:
    /// The counter's number label; found when first shown.
    engine::TextLabel* coinText = nullptr;

    /// A coin counter at `place` under `parent` that opens the shop when tapped.
    static CoinCountUI& Build(engine::Transform& parent, const ui::Place& place);

    void Start() override;
    /// Follows the profile's coins.
    void LateUpdate() override;
    /// Leaves for the shop.
    void BuyCoins();

private:
    ui::Counter* counter_ = nullptr;
    bool first_ = true;
};

}  // namespace swingshot
