#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

namespace ui {
struct Place;
}

/// The main menu's navigation bar: one tab per section; the selected tab's caption takes
/// `selectedColor` and the focus bar moves under it.
class NavBar : public engine::Component {
public:
    /// The tabs by index, each with its caption.
    std::vector<engine::Button*> options;
    std::vector<engine::TextLabel*> captions;
    /// The highlight under the selected tab.
    engine::Image* focus = nullptr;
    engine::Color selectedColor = engine::Color::White();
    engine::Color unselectedColor = engine::Color::White();

    /// A bar laid out by `place` with one equal tab per caption, tab 0 selected. Throws
    /// std::invalid_argument without captions.
    static NavBar& Build(engine::Transform& parent, const ui::Place& place, const std::vector<std::string>& tabs);

    /// Selects tab `option` and raises onSelected; an index that is no tab changes nothing.
    void SelectOption(int option);
    /// Gives tab `option` the unselected look; an index that is no tab is ignored.
    void UnselectOption(int option);
    int currentOption() const { return currentOption_; }

    /// The tab just selected.
    engine::Event<int> onSelected;

private:
    bool IsTab(int option) const { return option >= 0 && option < static_cast<int>(options.size()); }
    int currentOption_ = 0;
};

}  // namespace swingshot
