#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace swingshot::ui {

/// A card over a dimmed screen. A tap on the dimmed part or on the close button closes it; the
/// card itself keeps presses from what lies below. Closed when built.
class Popup : public engine::Component {
public:
    /// A popup over the whole of `parent` (build it on the canvas, last, so it draws on top) with
    /// a card of `cardSize` headed `title`, and a close button (✕) at its corner when asked.
    static Popup& Build(engine::Transform& parent, std::string name, engine::Vec2 cardSize,
                        const std::string& title, bool closeButton = true);

    /// Where the popup's content goes: the card's face (its top 80 units hold the title).
    engine::Transform& body() const;
    void Open();
    /// Closes and raises onClosed (when it was open).
    void Close();
    bool isOpen() const;
    engine::Event<> onClosed;

private:
    engine::GameObject* face_ = nullptr;
};

}  // namespace swingshot::ui
