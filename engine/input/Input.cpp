/*
 * Turns mouse, touch and keyboard events into per-frame state that game code polls. BeginFrame
 * clears the last frame's edges and lists, then the event methods fill them, so it must run before
 * a frame's events are fed. Mouse and touch share one pointer: Down and Up claim and free it
 * through active_, and source_ and finger_ decide whose later events count. While text input is
 * on, key presses go to the text event list instead of keyPressed_.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

namespace engine {

void InputState::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        throw std::invalid_argument("InputState::SetWindowSize: sizes must be positive, got window " +
                                    std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + ", pixels " +
                                    std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight));
    }
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

void InputState::BeginFrame(double now) {
    BeginFrame();
    frameTime_ = now;
    eventTime_ = now;
}

void InputState::BeginFrame() {
    acted_ = false;
    samples_.clear();
    pressed_ = false;
    released_ = false;
    // Delivers the release that Up held back. It has to follow the clearing above, which would
    // otherwise wipe released_ again.
    if (releaseCarried_) {
        releaseCarried_ = false;
        released_ = true;
        held_ = false;
    }
    for (bool& k : keyPressed_) k = false;
    textEvents_.clear();
}

// Scales to pixels and flips y. With a 540x960 window on 1080x1920 pixels, (270, 240) becomes
// (540, 1920 - 480) = (540, 1440).
Vec2 InputState::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    return {x * sx, static_cast<float>(pixelHeight_) - y * sy};
}

Vec2 InputState::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

// Stamps the sample with the current position_ and eventTime_, so callers update position_ first.
void InputState::Record(PointerSample::Kind kind) { samples_.push_back({kind, position_, eventTime_}); }

void InputState::Down(PointerSource source, Vec2 p) {
    position_ = p;
    source_ = source;
    active_ = true;
    Record(PointerSample::Kind::Down);
    if (pressed_) return;  // a second press within one frame adds nothing
    pressed_ = true;
    held_ = true;
}

void InputState::Up(Vec2 p) {
    position_ = p;
    active_ = false;
    Record(PointerSample::Kind::Up);
    // held_ stays true here as well, so a quick tap reads as pressed and held now, then as
    // released after the next BeginFrame. The sample above is still recorded in this frame.
    if (pressed_) {
        // Keep the press visible for a whole frame; the release shows in the next one.
        releaseCarried_ = true;
        return;
    }
    released_ = true;
    held_ = false;
}

void InputState::MouseButton(bool down, float windowX, float windowY) {
    acted_ = true;
    if (down) {
        // A finger already owns the pointer, or the button is already down; the running gesture
        // goes on undisturbed.
        if (active_) return;
        Down(PointerSource::Mouse, FromWindow(windowX, windowY));
    } else if (active_ && source_ == PointerSource::Mouse) {
        Up(FromWindow(windowX, windowY));
    }
}

void InputState::MouseMove(float windowX, float windowY) {
    acted_ = true;
    // During a touch gesture the mouse must not drag the position away. With no gesture, hovering
    // moves position_ but records no sample.
    if (active_ && source_ != PointerSource::Mouse) return;
    position_ = FromWindow(windowX, windowY);
    if (active_) Record(PointerSample::Kind::Move);
}

void InputState::TouchDown(int64_t finger, float x, float y) {
    acted_ = true;
    if (active_) return;
    finger_ = finger;
    Down(PointerSource::Touch, FromNormalised(x, y));
}

void InputState::TouchMove(int64_t finger, float x, float y) {
    acted_ = true;
    // Only the finger stored by TouchDown may move the pointer; a second finger still counts as
    // player activity through acted_.
    if (!active_ || source_ != PointerSource::Touch || finger != finger_) return;
    position_ = FromNormalised(x, y);
    Record(PointerSample::Kind::Move);
}

void InputState::TouchUp(int64_t finger, float x, float y) {
    acted_ = true;
    if (!active_ || source_ != PointerSource::Touch || finger != finger_) return;
    Up(FromNormalised(x, y));
}

void InputState::CancelPointer() {
    // Ends the gesture where it last was. Up clears active_, so the real release arriving later is
    // ignored.
    if (active_) Up(position_);
}

namespace {
bool IsEditKey(Key key) {
    switch (key) {
        case Key::Backspace:
        case Key::Delete:
        case Key::Left:
        case Key::Right:
        case Key::Home:
        case Key::End:
        case Key::Return:
        case Key::Escape: return true;
        default: return false;
    }
}
}  // namespace

void InputState::KeyDown(Key key, bool repeat, double time) {
    acted_ = true;
    const int i = static_cast<int>(key);
    if (textInput_) {
        if (IsEditKey(key)) textEvents_.push_back({TextInputEvent::Kind::EditKey, {}, 0, key, time});
        // Still tracked, so a key held while the field closes does not count as a fresh press
        // until it has gone up.
        keyHeld_[i] = true;
        return;
    }
    if (!keyHeld_[i] && !repeat) keyPressed_[i] = true;
    keyHeld_[i] = true;
}

void InputState::KeyUp(Key key) { keyHeld_[static_cast<int>(key)] = false; }

void InputState::StartTextInput(Vec2 areaMin, Vec2 areaSize) {
    textInput_ = true;
    textAreaMin_ = areaMin;
    textAreaSize_ = areaSize;
}

void InputState::StopTextInput() {
    textInput_ = false;
    textEvents_.clear();
}

// The inverse of FromWindow for a rectangle. The top edge becomes y, hence the height is
// subtracted too: on 1080x1920 pixels in a 540x960 window, min (100, 200) and size (300, 80) give
// x 50, y (1920 - 200 - 80) / 2 = 820, w 150, h 40. Fractions are cut off.
void InputState::TextInputAreaInWindow(int& x, int& y, int& w, int& h) const {
    const float sx = static_cast<float>(windowWidth_) / static_cast<float>(pixelWidth_);
    const float sy = static_cast<float>(windowHeight_) / static_cast<float>(pixelHeight_);
    x = static_cast<int>(textAreaMin_.x * sx);
    y = static_cast<int>((static_cast<float>(pixelHeight_) - textAreaMin_.y - textAreaSize_.y) * sy);
    w = static_cast<int>(textAreaSize_.x * sx);
    h = static_cast<int>(textAreaSize_.y * sy);
}

void InputState::TextEntered(std::string utf8, double time) {
    if (!textInput_ || utf8.empty()) return;
    textEvents_.push_back({TextInputEvent::Kind::Text, std::move(utf8), 0, Key::Count, time});
}

void InputState::TextComposition(std::string utf8, int cursor, double time) {
    // Unlike TextEntered, empty text passes: it tells the field that the composition has ended.
    if (!textInput_) return;
    textEvents_.push_back({TextInputEvent::Kind::Composition, std::move(utf8), cursor, Key::Count, time});
}

InputState& Input::State() {
    // Built on the first call and shared by the whole process, so its state outlives any single
    // engine.
    static InputState state;
    return state;
}

}  // namespace engine
