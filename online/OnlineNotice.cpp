/*
 * Builds a notice from a dimming panel with a card on top, hides it, and returns references to the
 * parts a caller needs to add buttons, change the text or show it. The struct owns nothing, so it
 * must not be used after those objects are gone.
 */
#include "online/OnlineNotice.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"

namespace swingshot {

OnlineNotice BuildOnlineNotice(engine::Transform& top, const std::string& name, const std::string& heading,
                               const std::string& message, ui::ButtonColors colors, float height) {
    using engine::Vec2;
    using ui::Place;
    engine::GameObject& root = ui::Fill(top, name);
    ui::Panel(root, engine::Color(0.03f, 0.06f, 0.15f, 0.72f), 0, ui::Hits::Block);
    engine::GameObject& face = ui::Card(root.transform(), "Card", Place::At(Vec2(0.5f), Vec2(0, 40), Vec2(460, height)),
                                        heading, colors, 40);
    // Alpha 0 makes this panel invisible; it is there to block presses over the card.
    ui::Panel(face, engine::Color(0, 0, 0, 0), 0, ui::Hits::Block);
    engine::TextLabel& text = ui::Text(
        ui::Rect(face.transform(), "Message", Place::Span(Vec2(0, 0), Vec2(1, 1), Vec2(0, 10), Vec2(-40, -220))),
        message, 26, ui::Palette::kWhite);
    root.SetActive(false);
    return {root, face.transform(), text};
}

}  // namespace swingshot
