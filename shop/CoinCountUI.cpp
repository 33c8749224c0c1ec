#include "shop/CoinCountUI.h"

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

CoinCountUI& CoinCountUI::Build(engine::Transform& parent, const ui::Place& place) {
    ui::Counter& counter = ui::Counter::Build(parent, "CoinCount", place, ui::CounterLook::Coins());
    engine::GameObject& pill = counter.gameObject();
    CoinCountUI& ui = pill.AddComponent<CoinCountUI>();
    ui.counter_ = &counter;
    pill.AddComponent<engine::Button>().onClick.Subscribe([&ui] { ui.BuyCoins(); });
    return ui;
}

void CoinCountUI::Start() {
    if (!counter_) counter_ = gameObject().GetComponent<ui::Counter>();
    if (counter_ && !coinText) coinText = &counter_->label();
}

void CoinCountUI::LateUpdate() {
    if (!PlayerProfile::Instance || !coinText) return;
    const int value = PlayerProfile::Instance->coins();
    if (counter_) {
        // The first value is shown as it is; later changes count there.
        if (first_) {
            counter_->ShowValue(value);
            engine::Log::Info("coin counter: " + FormatThousands(value));
        } else if (value != counter_->value()) {
            // Asked again while counting, the counter would start over.
            counter_->SetValue(value);
            engine::Log::Info("coin counter: " + FormatThousands(value));
        }
        coinText->SetText(FormatThousands(counter_->shownValue()));
    } else {
        coinText->SetText(FormatThousands(value));
    }
    first_ = false;
}

void CoinCountUI::BuyCoins() { ShopNavigation::Go(scenes::kShop); }

}  // namespace swingshot
