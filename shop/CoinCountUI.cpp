/*
 * Builds a coin-styled counter pill and supplies the profile's coin balance for the shared counter
 * logic to follow.
 */
#include "shop/CoinCountUI.h"

#include "engine/scene/GameObject.h"
#include "kit/ui/Counter.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

CoinCountUI& CoinCountUI::Build(engine::Transform& parent, const ui::Place& place) {
    ui::Counter& counter = ui::Counter::Build(parent, "CoinCount", place, ui::CounterLook::Coins());
    CoinCountUI& counterUI = counter.gameObject().AddComponent<CoinCountUI>();
    // Wiring passes the counter in directly, so Start need not search for it.
    Wire(counterUI, counter);
    return counterUI;
}

int CoinCountUI::Held() const { return PlayerProfile::Instance->coins(); }

}  // namespace swingshot
