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

/// The player's gems in a counter pill, in every menu: the number follows the profile (thousands
/// separated) and a tap leads to the shop.
class GemCountUI : public engine::Component {
public:
    /// The counter's number label; found when first shown.
    engine::TextLabel* gemText = nullptr;

    /// A gem counter at `place` under `parent` that opens the shop when tapped.
    static GemCountUI& Build(engine::Transform& parent, const ui::Place& place);

    void Start() override;
    /// Follows the profile's gems.
    void LateUpdate() override;
    /// Leaves for the shop.
    void BuyGems();

private:
    ui::Counter* counter_ = nullptr;
    bool first_ = true;
};

}  // namespace swingshot
