#include "shop/GemCountUI.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/SceneNames.h"
#include "kit/ui/Counter.h"
#include "progression/PlayerProfile.h"
#include "shop/PriceFormat.h"
#include "shop/ShopNavigation.h"

namespace swingshot {

GemCountUI& GemCountUI::Build(engine::Transform& parent, const ui::Place& place) {
    ui::Counter& counter = ui::Counter::Build(parent, "GemCount", place, ui::CounterLook::Gems());
    engine::GameObject& pill = counter.gameObject();
    GemCountUI& ui = pill.AddComponent<GemCountUI>();
    ui.counter_ = &counter;
    pill.AddComponent<engine::Button>().onClick.Subscribe([&ui] { ui.BuyGems(); });
    return ui;
}

void GemCountUI::Start() {
    if (!counter_) counter_ = gameObject().GetComponent<ui::Counter>();
    if (counter_ && !gemText) gemText = &counter_->label();
}

void GemCountUI::LateUpdate() {
    if (!PlayerProfile::Instance || !gemText) return;
    const int value = PlayerProfile::Instance->gems();
    if (counter_) {
        // The first value is shown as it is; later changes count there.
        if (first_) {
            counter_->ShowValue(value);
            engine::Log::Info("gem counter: " + FormatThousands(value));
        } else if (value != counter_->value()) {
            // Asked again while counting, the counter would start over.
            counter_->SetValue(value);
            engine::Log::Info("gem counter: " + FormatThousands(value));
        }
        gemText->SetText(FormatThousands(counter_->shownValue()));
    } else {
        gemText->SetText(FormatThousands(value));
    }
    first_ = false;
}

void GemCountUI::BuyGems() { ShopNavigation::Go(scenes::kShop); }

}  // namespace swingshot
