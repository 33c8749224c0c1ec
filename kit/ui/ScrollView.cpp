#include "kit/ui/ScrollView.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "kit/ui/Widgets.h"

namespace swingshot::ui {

using engine::Vec2;

namespace {
// Canvas units a held pointer must travel before the gesture is a scroll rather than a tap.
constexpr float kDragThreshold = 12.0f;
// Share of the glide speed left after one second.
constexpr float kGlideKeptPerSecond = 0.135f;
// Below this speed (canvas units per second) a glide stops.
constexpr float kGlideStop = 8.0f;
// Weight of the newest frame in the measured drag speed.
constexpr float kSpeedWeight = 0.6f;
// Room above the first row and below the last.
constexpr float kPadding = 8.0f;
}  // namespace

ScrollView& ScrollView::BuildView(engine::Transform& parent, std::string name, const Place& place) {
    engine::GameObject& view = Rect(parent, std::move(name), place);
    // A faint, pointer-catching backdrop: a drag that starts between items still scrolls.
    Panel(view, engine::Color(0, 0, 0, 0.12f), 18, Hits::Block);
    view.AddComponent<engine::RectMask>();
    engine::GameObject& content =
        Rect(view.transform(), "Content",
             Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0), Vec2(0, 2 * kPadding), Vec2(0.5f, 1)));
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.view_ = view.GetComponent<engine::RectTransform>();
    scroll.content_ = content.GetComponent<engine::RectTransform>();
    return scroll;
}

ScrollView& ScrollView::BuildList(engine::Transform& parent, std::string name, const Place& place,
                                  float rowHeight, float spacing) {
    ScrollView& s = BuildView(parent, std::move(name), place);
    s.cell_ = Vec2(0, rowHeight);
    s.spacing_ = spacing;
    s.fullWidth_ = true;
    return s;
}

ScrollView& ScrollView::BuildGrid(engine::Transform& parent, std::string name, const Place& place,
                                  Vec2 cellSize, int columns, float spacing) {
    if (columns < 1)
        throw std::invalid_argument("ScrollView '" + name + "': a grid needs at least one column");
    ScrollView& s = BuildView(parent, std::move(name), place);
    s.cell_ = cellSize;
    s.columns_ = columns;
    s.spacing_ = spacing;
    s.fullWidth_ = false;
    return s;
}

engine::GameObject& ScrollView::AddItem(std::string name) {
    const int row = items_ / columns_, column = items_ % columns_;
    const float top = -kPadding - static_cast<float>(row) * (cell_.y + spacing_);
    engine::GameObject* item = nullptr;
    if (fullWidth_) {
        item = &Rect(
            content_->transform(), std::move(name),
            Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0, top), Vec2(-2 * kPadding, cell_.y), Vec2(0.5f, 1)));
    } else {
        const float centreColumn = static_cast<float>(columns_ - 1) * 0.5f;
        const float x = (static_cast<float>(column) - centreColumn) * (cell_.x + spacing_);
        item = &Rect(content_->transform(), std::move(name),
                     Place::At(Vec2(0.5f, 1), Vec2(x, top), cell_, Vec2(0.5f, 1)));
    }
    ++items_;
    const int rows = (items_ + columns_ - 1) / columns_;
    content_->sizeDelta.y =
        2 * kPadding + static_cast<float>(rows) * cell_.y + static_cast<float>(rows - 1) * spacing_;
    return *item;
}

float ScrollView::maxOffset() const {
    return std::max(0.0f, content_->sizeDelta.y - view_->rect().size.y);
}

void ScrollView::SetOffset(float offset) {
    velocity_ = 0;
    Apply(offset);
}

void ScrollView::Apply(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    content_->anchoredPosition.y = offset_;
}

Vec2 ScrollView::CanvasPoint(Vec2 screen) const {
    const engine::Canvas* canvas = view_->canvas();
    return canvas ? screen / canvas->scaleFactor() : screen;
}

bool ScrollView::HitsThisView(Vec2 screen) const {
    engine::GameObject* hit =
        engine::UiTree::TopmostHit(engine::Engine::Current().scenes().loadedScenes(), screen);
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (t == &transform()) return true;
    }
    return false;
}

void ScrollView::Update() {
    const engine::InputState& in = engine::Input::State();
    const float dt = engine::Time::unscaledDeltaTime();
    if (in.pointerPressed() && HitsThisView(in.pointerPosition()))
        BeginGesture(CanvasPoint(in.pointerPosition()));
    if (tracking_ && (in.pointerHeld() || in.pointerReleased())) Drag(CanvasPoint(in.pointerPosition()), dt);
    if (tracking_ && in.pointerReleased()) {
        tracking_ = false;
        // A gesture that never became a drag was a tap: it leaves the content where it is.
        if (!dragging_) velocity_ = 0;
        dragging_ = false;
        return;
    }
    if (!tracking_) Glide(dt);
}

void ScrollView::BeginGesture(Vec2 at) {
    // A finger on a gliding list stops it, and only that: the row that slid under it is not
    // what the player aimed at.
    if (velocity_ != 0) CancelClicks();
    tracking_ = true;
    dragging_ = false;
    velocity_ = 0;
    pressAt_ = lastAt_ = at;
}

void ScrollView::Drag(Vec2 at, float dt) {
    if (!dragging_) {
        // The scroll starts only while the pointer is held: a release far from the press is the
        // tap the button under it has already taken.
        if (!engine::Input::State().pointerHeld() || std::abs(at.y - pressAt_.y) < kDragThreshold) return;
        dragging_ = true;
        lastAt_ = at;
        CancelClicks();
        return;
    }
    const float dy = at.y - lastAt_.y;
    lastAt_ = at;
    Apply(offset_ + dy);
    if (dt > 0) velocity_ = velocity_ + kSpeedWeight * (dy / dt - velocity_);
}

void ScrollView::CancelClicks() {
    for (engine::Button* b : content_->gameObject().GetComponentsInChildren<engine::Button>())
        b->CancelClick();
}

void ScrollView::Glide(float dt) {
    if (velocity_ == 0 || dt <= 0) return;
    Apply(offset_ + velocity_ * dt);
    velocity_ *= std::pow(kGlideKeptPerSecond, dt);
    const bool atEnd = offset_ <= 0 || offset_ >= maxOffset();
    if (std::abs(velocity_) < kGlideStop || atEnd) velocity_ = 0;
}

}  // namespace swingshot::ui
