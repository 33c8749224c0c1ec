#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Palette.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Texture;
class Transform;
}  // namespace engine

namespace swingshot::ui {

/// Whether a panel takes the pointer. A panel that blocks keeps presses from what lies below it
/// (a popup's card over the menu); a decorative one lets them through.
enum class Hits { PassThrough, Block };

/// A plain or rounded rectangle of `color` on `o` (radius in canvas units, 0 = square corners).
engine::Image& Panel(engine::GameObject& o, engine::Color color, float radius, Hits hits = Hits::PassThrough);

/// UTF-8 text on `o`, centred, with an outline of a tenth of the font size in `outline`.
engine::TextLabel& Text(engine::GameObject& o, const std::string& text, float size, engine::Color color,
                        engine::Color outline = Palette::kNavy);

/// A round badge with a glyph in the middle (★, ◆, $ …): a disc with the glyph on a child named
/// "Mark". Returns the disc.
engine::GameObject& Icon(engine::Transform& parent, std::string name, const Place& place,
                         const std::string& glyph, engine::Color disc, engine::Color glyphColor);
/// A picture (or render texture) as an icon, with rounded corners.
engine::GameObject& Icon(engine::Transform& parent, std::string name, const Place& place,
                         std::shared_ptr<const engine::Texture> picture, float cornerRadius = 0);

/// A card: a bright, rounded face on a dark lip (the colours of a button) with a heading of
/// `headingSize` along its top. Returns the face, named "Face", where the card's content goes; the
/// lip is the object named `name`.
engine::GameObject& Card(engine::Transform& parent, std::string name, const Place& place,
                         const std::string& heading, ButtonColors colors, float headingSize = 54);

/// The chunky button every screen uses: a dark lip under a bright, rounded face with a shine and a
/// caption; it squashes when pressed, springs back on release and a glare sweeps over it every
/// 2 s (ButtonUI). Fixed `size` at `anchor` + `position` of the parent.
engine::Button& ChunkyButton(engine::Transform& parent, std::string name, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size, const std::string& caption,
                             ButtonColors colors);

}  // namespace swingshot::ui
