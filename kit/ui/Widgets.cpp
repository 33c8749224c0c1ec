/*
 * Builds the shared pieces of the UI from objects, rounded panels and text labels. Panel and Text
 * put one component on an object and set its look; Icon, Card and ChunkyButton lay out small trees
 * of objects with the help of those two. Panels let the pointer through unless asked to block, so
 * in a button the lip takes the press, and the face, shine and glare above it don't get in the
 * way.
 */
#include "kit/ui/Widgets.h"

#include <cmath>

#include "kit/ButtonUI.h"
#include "engine/core/AnimationCurve.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace swingshot::ui {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

engine::Image& Panel(GameObject& o, Color color, float radius, Hits hits) {
    engine::Image& i = o.AddComponent<engine::Image>();
    i.color = color;
    i.cornerRadius = radius;
    i.raycastTarget = hits == Hits::Block;
    return i;
}

engine::TextLabel& Text(GameObject& o, const std::string& text, float size, Color color, Color outline) {
    engine::TextLabel& t = o.AddComponent<engine::TextLabel>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.outlineColor = outline;
    t.outlineWidth = size * 0.1f;
    return t;
}

GameObject& Icon(engine::Transform& parent, std::string name, const Place& place, const std::string& glyph,
                 Color disc, Color glyphColor) {
    GameObject& icon = Rect(parent, std::move(name), place);
    // The smaller side sets both the disc's radius and the glyph size: a place of 60 by 40 gives a
    // radius of 20 and a glyph of 28.
    const float diameter = std::min(place.size.x, place.size.y);
    Panel(icon, disc, diameter * 0.5f);
    GameObject& mark = Fill(icon.transform(), "Mark");
    // Text sets an outline of a tenth of the font size; on the plain disc the glyph goes without,
    // so it is taken off again.
    Text(mark, glyph, diameter * 0.7f, glyphColor, disc).outlineWidth = 0;
    return icon;
}

GameObject& Icon(engine::Transform& parent, std::string name, const Place& place,
                 std::shared_ptr<const engine::Texture> picture, float cornerRadius) {
    GameObject& icon = Rect(parent, std::move(name), place);
    engine::Image& image = Panel(icon, Color::White(), cornerRadius);
    image.sprite = std::move(picture);
    return icon;
}

GameObject& Card(engine::Transform& parent, std::string name, const Place& place, const std::string& heading,
                 ButtonColors colors, float headingSize) {
    GameObject& card = Rect(parent, std::move(name), place);
    Panel(card, colors.lip, 44);
    GameObject& face =
        Rect(card.transform(), "Face", Place::Span(Vec2(0), Vec2(1), Vec2(0, 8), Vec2(-12, -14)));
    Panel(face, colors.face, 40);
    // The heading hangs 24 units below the face's top edge in a box 1.3 times the font size: 54
    // gives 70.2, rounded to 70.
    GameObject& headingObject = Rect(face.transform(), "Heading",
                                     Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0, -24),
                                                 Vec2(0, std::round(headingSize * 1.3f)), Vec2(0.5f, 1)));
    Text(headingObject, heading, headingSize, Palette::kWhite, colors.lip);
    return face;
}

engine::Button& ChunkyButton(engine::Transform& parent, std::string name, Vec2 anchor, Vec2 position,
                             Vec2 size, const std::string& caption, ButtonColors colors) {
    // The look wakes only once it is wired, also when a button is added to a running screen.
    engine::Engine::ActivationBatch wiring(engine::Engine::Current());
    GameObject& b = Rect(parent, std::move(name), Place::At(anchor, position, size));
    Panel(b, colors.lip, size.y * 0.5f, Hits::Block);
    engine::Button& button = b.AddComponent<engine::Button>();
    GameObject& top = Rect(b.transform(), "Face", Place::Span(Vec2(0), Vec2(1), Vec2(0, 6), Vec2(0, -6)));
    // The face is 6 units shorter than the lip, so half its height is 3 less: a button 110 tall
    // has radii of 55 and 52, and both stay pills.
    Panel(top, colors.face, size.y * 0.5f - 3);
    GameObject& shine =
        Rect(top.transform(), "Shine", Place::Span(Vec2(0.08f, 0.55f), Vec2(0.92f, 0.9f), Vec2(0), Vec2(0)));
    Panel(shine, Color(1, 1, 1, 0.28f), 14);
    GameObject& label = Fill(top.transform(), "Caption");
    engine::TextLabel& text = Text(label, caption, size.y * 0.46f, Palette::kWhite, colors.lip);
    GameObject& glareObject =
        Rect(top.transform(), "Glare", Place::Span(Vec2(0.5f, 0), Vec2(0.5f, 1), Vec2(0), Vec2(26, -16)));
    engine::Image& glare = Panel(glareObject, Color(1, 1, 1, 0.35f), 8);
    ButtonUI& look = b.AddComponent<ButtonUI>();
    look.buttonFront = top.GetComponent<engine::Image>();
    look.buttonText = &text;
    look.glare = &glare;
    look.glareEnabled = true;
    // A quick squash on press and a springy overshoot on release.
    look.pressCurve = engine::AnimationCurve({{0, 1, 0, -1.2f}, {1, 0.9f}});
    // Starts at 0.9, where the press curve ends, so letting go shows no jump; it passes 1.06 and
    // settles at 1.
    look.releaseCurve = engine::AnimationCurve({{0, 0.9f, 1.5f, 1.5f}, {0.5f, 1.06f}, {1, 1}});
    return button;
}

}  // namespace swingshot::ui
