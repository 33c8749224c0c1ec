/*
 * Builds a gem-styled counter pill and supplies the profile's gem balance for the shared counter
 * logic to follow.
 */
#include "shop/GemCountUI.h"

#include "engine/scene/GameObject.h"
#include "kit/ui/Counter.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

GemCountUI& GemCountUI::Build(engine::Transform& parent, const ui::Place& place) {
    ui::Counter& counter = ui::Counter::Build(parent, "GemCount", place, ui::CounterLook::Gems());
    GemCountUI& counterUI = counter.gameObject().AddComponent<GemCountUI>();
    // Wiring passes the counter in directly, so Start need not search for it.
    Wire(counterUI, counter);
    return counterUI;
}

int GemCountUI::Held() const { return PlayerProfile::Instance->gems(); }

}  // namespace swingshot
