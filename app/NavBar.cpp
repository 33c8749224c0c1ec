/*
 * Builds a row of equal-width tabs and moves the selection among them. Build lays out the bar and
 * fills two parallel lists, buttons and captions, so one index names a tab in both. A click goes
 * through SelectOption, which recolours the old and new captions, carries the focus bar over and
 * then tells the listeners.
 */
#include "app/NavBar.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"

namespace swingshot {

namespace {
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;
}  // namespace

NavBar& NavBar::Build(engine::Transform& parent, const ui::Place& place, const std::vector<std::string>& tabs) {
    if (tabs.empty()) throw std::invalid_argument("NavBar needs at least one tab");
    engine::GameObject& bar = ui::Rect(parent, "NavBar", place);
    ui::Panel(bar, kNavy, 0, ui::Hits::Block);
    NavBar& nav = bar.AddComponent<NavBar>();
    nav.selectedColor = kSun;
    nav.unselectedColor = engine::Color(1, 1, 1, 0.7f);
    // Tabs are placed by fractions of the bar's width: with 4 tabs the share is 0.25, so tab 2
    // spans 0.5 to 0.75.
    const float share = 1.0f / static_cast<float>(tabs.size());
    for (size_t i = 0; i < tabs.size(); ++i) {
        const float left = share * static_cast<float>(i);
        engine::GameObject& tab = ui::Rect(bar.transform(), "Tab" + std::to_string(i),
                                           Place::Span(Vec2(left, 0), Vec2(left + share, 1), Vec2(0), Vec2(0)));
        ui::Panel(tab, engine::Color(0, 0, 0, 0), 0, ui::Hits::Block);
        engine::Button& button = tab.AddComponent<engine::Button>();
        engine::TextLabel& caption = ui::Text(ui::Fill(tab.transform(), "Caption"), tabs[i], 22, nav.unselectedColor);
        const int index = static_cast<int>(i);
        button.onClick.Subscribe([&nav, index] { nav.SelectOption(index); });
        nav.options.push_back(&button);
        nav.captions.push_back(&caption);
    }
    // Tab 0 gets its selected look by hand, matching the initial currentOption_ of 0; SelectOption
    // is not called, so onSelected is not raised for it.
    engine::GameObject& focus = ui::Rect(nav.options[0]->gameObject().transform(), "Focus",
                                         Place::At(Vec2(0.5f, 0), Vec2(0, 10), Vec2(64, 8), Vec2(0.5f, 0)));
    nav.focus = &ui::Panel(focus, kSun, 4);
    nav.captions[0]->color = nav.selectedColor;
    return nav;
}

void NavBar::SelectOption(int option) {
    if (!IsTab(option)) return;
    // Clearing the old tab comes first: when the current tab is selected again, the reverse order
    // would leave its caption unselected.
    UnselectOption(currentOption_);
    captions[static_cast<size_t>(option)]->color = selectedColor;
    // The focus moves under the tab: the tab's x, its own height.
    engine::Transform& mark = focus->gameObject().transform();
    mark.SetParent(&options[static_cast<size_t>(option)]->gameObject().transform(), false);
    focus->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x = 0;
    currentOption_ = option;
    // Raised last, so a listener that reads currentOption() already gets the new tab; choosing the
    // current tab again raises it too.
    onSelected.Invoke(option);
}

void NavBar::UnselectOption(int option) {
    if (IsTab(option)) captions[static_cast<size_t>(option)]->color = unselectedColor;
}

}  // namespace swingshot
