#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "kit/ui/Layout.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace swingshot::ui {

/// A row of tabs (a screen's sections, or the main menu's navigation bar): one is selected and
/// stands out in gold; a click on another selects it.
class TabBar : public engine::Component {
public:
    /// A bar laid out by `place` with one equal tab per caption, the first selected. Throws
    /// std::invalid_argument without captions.
    static TabBar& Build(engine::Transform& parent, std::string name, const Place& place,
                         const std::vector<std::string>& captions);

    /// Selects tab `index`; raises onSelected when the selection changes. Throws
    /// std::out_of_range (and keeps the selection) for an index that is not a tab.
    void Select(int index);
    int selected() const { return selected_; }
    int count() const { return static_cast<int>(tabs_.size()); }
    /// The button of tab `index` (throws std::out_of_range).
    engine::Button& tab(int index) const;
    /// The newly selected index.
    engine::Event<int> onSelected;

private:
    struct Tab {
        engine::Button* button;
        engine::Image* face;
        engine::TextLabel* caption;
    };
    void ShowSelection();
    std::vector<Tab> tabs_;
    int selected_ = 0;
};

}  // namespace swingshot::ui
