/*
 * Keeps a counter pill in step with one profile balance and leads to the shop on a tap. Wire or
 * Start finds the counter, Start takes its label, and LateUpdate then polls the subclass's Held
 * value. Changes go to the counter as a target, while the label shows the number the counter has
 * reached.
 */
#include "shop/CurrencyCountUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/SceneNames.h"
#include "kit/ui/Counter.h"
#include "progression/PlayerProfile.h"
#include "shop/PriceFormat.h"
#include "kit/SceneFlow.h"

namespace swingshot {

void CurrencyCountUI::Wire(CurrencyCountUI& counterUI, ui::Counter& counter) {
    counterUI.counter_ = &counter;
    counter.gameObject().AddComponent<engine::Button>().onClick.Subscribe([&counterUI] { counterUI.OpenShop(); });
}

void CurrencyCountUI::Start() {
    // A counter given by Wire is kept; otherwise it is looked up on the same object.
    if (!counter_) counter_ = gameObject().GetComponent<ui::Counter>();
    if (counter_ && !text_) text_ = &counter_->label();
}

void CurrencyCountUI::LateUpdate() {
    // Leaving here keeps first_ set, so a profile that appears later is still shown at once,
    // without counting up from zero.
    if (!PlayerProfile::Instance || !text_) return;
    const int value = Held();
    if (counter_) {
        // The first value is shown as it is; later changes count there.
        if (first_) {
            counter_->ShowValue(value);
            engine::Log::Info(std::string(noun()) + " counter: " + FormatThousands(value));
        } else if (value != counter_->value()) {
            // Asked again while counting, the counter would start over.
            counter_->SetValue(value);
            engine::Log::Info(std::string(noun()) + " counter: " + FormatThousands(value));
        }
        text_->SetText(FormatThousands(counter_->shownValue()));
    } else {
        text_->SetText(FormatThousands(value));
    }
    first_ = false;
}

void CurrencyCountUI::OpenShop() { SceneFlow::DefaultTransition(scenes::kShop); }

}  // namespace swingshot
