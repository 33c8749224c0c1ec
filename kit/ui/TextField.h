#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "kit/ui/Layout.h"

namespace engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace swingshot::ui {

/// A one-line text entry (the nickname, a room code). A click gives it the keyboard: the caret
/// blinks, typed characters of any script go in at the caret, an input method's composition
/// shows underlined in place until it is committed, Backspace and Delete remove one character
/// (安 as much as A), Left, Right, Home and End move the caret. Enter confirms, Escape puts back
/// the text it had when it got the keyboard; a press anywhere else confirms too. It never holds
/// more than its maximum number of characters.
class TextField : public engine::Component {
public:
    /// A field laid out by `place` (a fixed size) showing `placeholder` while empty. Throws
    /// std::invalid_argument when `maxLength` is not positive.
    static TextField& Build(engine::Transform& parent, std::string name, const Place& place,
                            const std::string& placeholder, int maxLength);

    const std::string& text() const { return text_; }
    /// Replaces the text (control characters dropped, cut to the maximum length), caret at the end.
    void SetText(const std::string& text);
    int maxLength() const { return maxLength_; }
    /// Caret position, characters from the start.
    int caret() const;
    /// The input method's uncommitted text (empty when none).
    const std::string& composition() const { return composition_; }
    bool focused() const { return focused_; }
    /// The caret shows now (it blinks while focused).
    bool caretVisible() const;

    /// Takes the keyboard (a field that had it confirms); caret at the end.
    void Focus();
    /// Gives the keyboard back keeping the text; raises onConfirmed.
    void Confirm();
    /// Gives the keyboard back with the text it had when focused; raises onCancelled.
    void Cancel();

    /// The text, when Enter or a press elsewhere ends the editing.
    engine::Event<std::string> onConfirmed;
    /// Escape ended the editing; the text is back to what it was.
    engine::Event<> onCancelled;
    /// The text after every change.
    engine::Event<std::string> onChanged;

    void Update() override;
    void OnDisable() override;

private:
    void Handle(const engine::TextInputEvent& event);
    void HandleKey(engine::Key key);
    void Insert(const std::string& typed);
    void Release();
    void Changed();
    void PlaceCaretAt(engine::Vec2 screenPoint);
    void Refresh();
    float Width(const std::string& text) const;
    void ScreenBox(engine::Vec2& min, engine::Vec2& size) const;

    static engine::Ref<TextField> keyboardOwner_;

    engine::RectTransform* frame_ = nullptr;
    engine::RectTransform* textArea_ = nullptr;
    engine::Image* lip_ = nullptr;
    engine::TextLabel* label_ = nullptr;
    engine::TextLabel* placeholder_ = nullptr;
    engine::RectTransform* caretRect_ = nullptr;
    engine::RectTransform* underline_ = nullptr;
    std::string text_, composition_, textAtFocus_;
    size_t caret_ = 0;
    int compositionCursor_ = 0;
    int maxLength_ = 1;
    bool focused_ = false;
    float blink_ = 0;
    float scroll_ = 0;
};

}  // namespace swingshot::ui
