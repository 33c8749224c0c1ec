#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerSample.h"

namespace engine {

/// Where a pointer event came from. The game sees one pointer whatever the source.
enum class PointerSource { Mouse, Touch };

/// Keys the desktop build reacts to: the game's few, and the ones a text field edits with.
enum class Key { Escape, Space, Return, Backspace, Delete, Left, Right, Home, End, Count };

/// One step of keyboard text entry. While a text field has the keyboard, the platform turns the
/// keyboard's events into these, in the order they happened, so several keys typed within one
/// frame are all seen, in order.
struct TextInputEvent {
    enum class Kind {
        /// Characters committed by the keyboard or the input method (UTF-8, any script).
        Text,
        /// The input method's text still being composed (pinyin becoming 安娜, say); replaces the
        /// previous composition; empty when the composition ends or is cancelled.
        Composition,
        /// An editing key went down (key repeats included).
        EditKey,
    };
    Kind kind = Kind::Text;
    /// Text and Composition: UTF-8.
    std::string text;
    /// Composition: the input method's cursor inside `text`, in characters.
    int cursor = 0;
    /// EditKey: which key.
    Key key = Key::Count;
    /// Seconds on the platform's event clock.
    double time = 0;
};

/// The state of the primary pointer and the keyboard, fed by the platform layer (or a test) and
/// read by game code through the Input facade. Positions are screen pixels with the origin at the
/// bottom-left corner of the drawable area.
///
/// A press and its release that arrive within one frame are spread over two frames, so that a
/// quick tap is seen as pressed in one frame and released in the next.
class InputState {
public:
    /// Window size in window units (what mouse events use) and the drawable size in pixels; they
    /// differ on HiDPI screens. Sizes must be positive (throws std::invalid_argument).
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    /// Clears this frame's edges; called once per frame before the events are fed.
    void BeginFrame();
    /// The same, and the frame starts at `now` seconds on the events' clock; the events fed
    /// after it are stamped `now` until SetEventTime says otherwise.
    void BeginFrame(double now);
    /// The time the pointer events fed from here on happened (seconds, the clock of BeginFrame).
    void SetEventTime(double time) { eventTime_ = time; }

    /// Left mouse button, at a position in window units, y downwards (as windowing systems give it).
    void MouseButton(bool down, float windowX, float windowY);
    void MouseMove(float windowX, float windowY);
    /// A touch: `x`, `y` normalised to [0, 1] over the window, y downwards. Only the first finger
    /// down drives the pointer; others are ignored until it lifts.
    void TouchDown(int64_t finger, float x, float y);
    void TouchMove(int64_t finger, float x, float y);
    void TouchUp(int64_t finger, float x, float y);
    /// A key went down (`repeat` for the keyboard's auto-repeat) at `time` seconds. While text
    /// input is on, the keyboard belongs to the text field: the key reaches only the text events
    /// (editing keys), never keyPressed, so Escape cancels the field rather than the game.
    void KeyDown(Key key, bool repeat = false, double time = 0);
    void KeyUp(Key key);

    /// A text field asks for the keyboard: the platform switches its text input (and the
    /// on-screen keyboard or input method) on and places the input method's candidate window
    /// next to `area` (pixels from the bottom-left). Calling it again moves the area.
    void StartTextInput(Vec2 areaMin, Vec2 areaSize);
    /// The field gives the keyboard back; the rest of this frame's text events are dropped.
    void StopTextInput();
    /// A field has the keyboard.
    bool textInputActive() const { return textInput_; }
    /// The area the input method should stay clear of, pixels from the bottom-left.
    Vec2 textInputAreaMin() const { return textAreaMin_; }
    Vec2 textInputAreaSize() const { return textAreaSize_; }
    /// The same area in window units with y downwards (what windowing systems take).
    void TextInputAreaInWindow(int& x, int& y, int& w, int& h) const;
    /// Committed characters (UTF-8) at `time` seconds; ignored while text input is off.
    void TextEntered(std::string utf8, double time = 0);
    /// The input method's composition and its cursor (characters); ignored while text input is off.
    void TextComposition(std::string utf8, int cursor, double time = 0);
    /// This frame's text events, oldest first; cleared by BeginFrame.
    const std::vector<TextInputEvent>& textEvents() const { return textEvents_; }
    /// Drops a held pointer (the window lost focus): it is released this frame.
    void CancelPointer();

    /// The pointer went down this frame.
    bool pointerPressed() const { return pressed_; }
    /// The pointer is down (also in the frame it went down).
    bool pointerHeld() const { return held_; }
    /// The pointer went up this frame.
    bool pointerReleased() const { return released_; }
    /// The player did anything this frame: a pointer or key event arrived, or the pointer is held.
    bool playerActed() const { return acted_ || held_ || !textEvents_.empty(); }
    /// Last known position, pixels from the bottom-left corner.
    Vec2 pointerPosition() const { return position_; }
    /// Every pointer event of this frame in arrival order, with its time.
    const std::vector<PointerSample>& pointerSamples() const { return samples_; }
    /// When this frame began, on the events' clock.
    double frameTime() const { return frameTime_; }
    /// Source of the current (or last) gesture.
    PointerSource pointerSource() const { return source_; }
    /// The key went down this frame / is down.
    bool keyPressed(Key key) const { return keyPressed_[static_cast<int>(key)]; }
    bool keyHeld(Key key) const { return keyHeld_[static_cast<int>(key)]; }

private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromNormalised(float x, float y) const;
    void Down(PointerSource source, Vec2 p);
    void Up(Vec2 p);
    void Record(PointerSample::Kind kind);

    int windowWidth_ = 540, windowHeight_ = 960;
    int pixelWidth_ = 540, pixelHeight_ = 960;
    bool pressed_ = false, held_ = false, released_ = false;
    bool acted_ = false;
    bool releaseCarried_ = false;
    Vec2 position_{0};
    PointerSource source_ = PointerSource::Mouse;
    bool active_ = false;  // a gesture owns the pointer
    int64_t finger_ = 0;
    std::vector<PointerSample> samples_;
    double frameTime_ = 0;
    double eventTime_ = 0;
    bool keyPressed_[static_cast<int>(Key::Count)] = {};
    bool keyHeld_[static_cast<int>(Key::Count)] = {};
    bool textInput_ = false;
    Vec2 textAreaMin_{0}, textAreaSize_{0};
    std::vector<TextInputEvent> textEvents_;
};

/// Read access to the process's input, as game code uses it. Without a window nothing is ever
/// pressed unless a test feeds State().
struct Input {
    /// The state the platform layer feeds.
    static InputState& State();
    /// Shorthands for the state's pointer and key queries.
    static bool PointerPressed() { return State().pointerPressed(); }
    static bool PointerHeld() { return State().pointerHeld(); }
    static bool PointerReleased() { return State().pointerReleased(); }
    /// Screen pixels, origin bottom-left.
    static Vec2 PointerPosition() { return State().pointerPosition(); }
    static bool KeyPressed(Key key) { return State().keyPressed(key); }
};

/// The drawable size in pixels (the window's, or 540 × 960 without one).
struct Screen {
    /// Pixels across and down.
    static int width() { return Input::State().pixelWidth(); }
    static int height() { return Input::State().pixelHeight(); }
};

}  // namespace engine
