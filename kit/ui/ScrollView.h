#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "kit/ui/Layout.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace swingshot::ui {

/// A vertical list or grid that scrolls under the finger: a view that clips its content, content
/// that follows a drag and glides on after the finger lifts, slowing down, never past either end.
/// A gesture that moved further than a small threshold while held is a scroll: it never clicks the
/// button it started on; nor does a touch that stops a glide. Items are laid out row by row, left to right,
/// top down.
class ScrollView : public engine::Component {
public:
    /// A list of full-width rows `rowHeight` tall, `spacing` apart.
    static ScrollView& BuildList(engine::Transform& parent, std::string name, const Place& place,
                                 float rowHeight, float spacing);
    /// A grid of `columns` cells of `cellSize`, centred across the view, `spacing` apart. Throws
    /// std::invalid_argument for fewer than one column.
    static ScrollView& BuildGrid(engine::Transform& parent, std::string name, const Place& place,
                                 engine::Vec2 cellSize, int columns, float spacing);

    /// A new item after the last one, laid out in its row or cell; build its look under it.
    engine::GameObject& AddItem(std::string name);
    int itemCount() const { return items_; }

    /// How far the content is scrolled down from its top, canvas units: 0 … maxOffset().
    float offset() const { return offset_; }
    /// Scrolls to `offset`, kept to 0 … maxOffset(); stops any glide.
    void SetOffset(float offset);
    /// The content's height beyond the view's (0 when everything fits).
    float maxOffset() const;
    /// Glide speed, canvas units per second (positive scrolls down the list).
    float velocity() const { return velocity_; }
    /// A drag is scrolling the content now.
    bool dragging() const { return dragging_; }

    void Update() override;

private:
    /// The clipping view with its empty content, for both builders.
    static ScrollView& BuildView(engine::Transform& parent, std::string name, const Place& place);
    void BeginGesture(engine::Vec2 at);
    void Drag(engine::Vec2 at, float dt);
    void Glide(float dt);
    void CancelClicks();
    void Apply(float offset);
    bool HitsThisView(engine::Vec2 screenPoint) const;
    engine::Vec2 CanvasPoint(engine::Vec2 screenPoint) const;

    engine::RectTransform* view_ = nullptr;
    engine::RectTransform* content_ = nullptr;
    engine::Vec2 cell_{0};
    int columns_ = 1;
    float spacing_ = 0;
    bool fullWidth_ = true;
    int items_ = 0;
    float offset_ = 0, velocity_ = 0;
    bool tracking_ = false, dragging_ = false;
    engine::Vec2 pressAt_{0}, lastAt_{0};
};

}  // namespace swingshot::ui
