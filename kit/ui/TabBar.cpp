/*
 * Builds a row of equal tabs on a panel and keeps one of them selected. A tab's click handler
 * carries its index to Select, which checks it, stores it, recolours the row and only then raises
 * the event. The first tab is selected from the start without an event.
 */
#include "kit/ui/TabBar.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Palette.h"
#include "kit/ui/Widgets.h"

namespace swingshot::ui {

namespace {
const engine::Color kIdleTab = engine::Color::FromBytes(0x2a, 0x48, 0x8c);
}

TabBar& TabBar::Build(engine::Transform& parent, std::string name, const Place& place,
                      const std::vector<std::string>& captions) {
    if (captions.empty()) throw std::invalid_argument("TabBar '" + name + "' needs at least one tab");
    engine::GameObject& bar = Rect(parent, std::move(name), place);
    Panel(bar, Palette::kNavy, 22, Hits::Block);
    TabBar& tabs = bar.AddComponent<TabBar>();
    const float share = 1.0f / static_cast<float>(captions.size());
    for (size_t i = 0; i < captions.size(); ++i) {
        // Anchors are fractions of the bar: with 4 captions share is 0.25, so tab 2 runs from 0.5
        // to 0.75. The size of -8 takes 8 units off both width and height, which leaves the gaps
        // between tabs.
        const float left = share * static_cast<float>(i);
        engine::GameObject& tab = Rect(bar.transform(), "Tab" + std::to_string(i),
                                       Place::Span(engine::Vec2(left, 0), engine::Vec2(left + share, 1),
                                                   engine::Vec2(0), engine::Vec2(-8)));
        engine::Image& face = Panel(tab, kIdleTab, 18, Hits::Block);
        engine::Button& button = tab.AddComponent<engine::Button>();
        engine::GameObject& label = Fill(tab.transform(), "Caption");
        engine::TextLabel& caption = Text(label, captions[i], 24, Palette::kWhite);
        tabs.tabs_.push_back({&button, &face, &caption});
        // Captured by value, so the handler keeps this tab's number after the loop has moved on.
        const int index = static_cast<int>(i);
        button.onClick.Subscribe([&tabs, index] { tabs.Select(index); });
    }
    tabs.ShowSelection();
    return tabs;
}

engine::Button& TabBar::tab(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("TabBar '" + gameObject().name + "' has no tab " + std::to_string(index));
    return *tabs_[static_cast<size_t>(index)].button;
}

void TabBar::Select(int index) {
    if (index < 0 || index >= count()) {
        throw std::out_of_range("TabBar '" + gameObject().name + "': no tab " + std::to_string(index) +
                                " of " + std::to_string(count()));
    }
    // Selecting the current tab again is silent: no repaint and no event.
    if (index == selected_) return;
    // The new index and colours are in place before the event, so a handler that reads selected()
    // sees the new tab.
    selected_ = index;
    ShowSelection();
    onSelected.Invoke(index);
}

void TabBar::ShowSelection() {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const bool on = static_cast<int>(i) == selected_;
        tabs_[i].face->color = on ? Palette::kSun : kIdleTab;
        tabs_[i].caption->color = on ? Palette::kNavy : Palette::kWhite;
        tabs_[i].caption->outlineColor = on ? Palette::kSun : Palette::kNavy;
    }
}

}  // namespace swingshot::ui
