/*
 * Edits one line of UTF-8 text and draws it with a caret, a placeholder and the underlined
 * composition of an input method. A click focuses the field, which takes the shared keyboard slot
 * and starts text input; Update then feeds the frame's text events through Handle, and a press
 * outside confirms. Caret positions are byte offsets kept on character boundaries, while lengths
 * are limited in characters. Refresh derives all that is drawn from the text, caret, composition
 * and focus, so changes to these must be followed by it.
 */
#include "kit/ui/TextField.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/render/FontAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Palette.h"
#include "kit/ui/Utf8.h"
#include "kit/ui/Widgets.h"

namespace swingshot::ui {

using engine::Key;
using engine::Vec2;

namespace {
// The caret is on for half of this, off for the other half.
constexpr float kBlinkSeconds = 1.06f;
constexpr float kInset = 16.0f;
const engine::Color kPlaceholder = engine::Color::FromBytes(0x8a, 0x93, 0xa8);
}  // namespace

// Shared by all fields: the one that holds the keyboard now, empty when none does.
engine::Ref<TextField> TextField::keyboardOwner_;

TextField& TextField::Build(engine::Transform& parent, std::string name, const Place& place,
                            const std::string& placeholder, int maxLength) {
    if (maxLength < 1)
        throw std::invalid_argument("TextField '" + name + "': the maximum length must be positive");
    engine::GameObject& frame = Rect(parent, std::move(name), place);
    const float height = place.size.y;
    engine::Image& lip = Panel(frame, Palette::kNavy, height * 0.3f, Hits::Block);
    engine::Button& button = frame.AddComponent<engine::Button>();
    engine::GameObject& face = Fill(frame.transform(), "Face", 4);
    Panel(face, Palette::kWhite, height * 0.3f - 3);
    engine::GameObject& area =
        Rect(face.transform(), "TextArea", Place::Span(Vec2(0), Vec2(1), Vec2(0), Vec2(-2 * kInset, 0)));
    area.AddComponent<engine::RectMask>();
    const float fontSize = height * 0.45f;
    engine::GameObject& hint = Fill(area.transform(), "Placeholder");
    engine::TextLabel& hintLabel = Text(hint, placeholder, fontSize, kPlaceholder);
    hintLabel.outlineWidth = 0;
    hintLabel.align = engine::TextAlign::Left;
    engine::GameObject& underline =
        Rect(area.transform(), "Composition",
             Place::At(Vec2(0, 0.5f), Vec2(0, -fontSize * 0.55f), Vec2(0, 3), Vec2(0, 0.5f)));
    Panel(underline, Palette::kSky, 0);
    engine::GameObject& textObject = Fill(area.transform(), "Text");
    engine::TextLabel& label = Text(textObject, "", fontSize, Palette::kNavy);
    label.outlineWidth = 0;
    label.align = engine::TextAlign::Left;
    engine::GameObject& caret =
        Rect(area.transform(), "Caret",
             Place::At(Vec2(0, 0.5f), Vec2(0), Vec2(3, fontSize * 1.1f), Vec2(0, 0.5f)));

    TextField& field = frame.AddComponent<TextField>();
    field.frame_ = frame.GetComponent<engine::RectTransform>();
    field.textArea_ = area.GetComponent<engine::RectTransform>();
    field.lip_ = &lip;
    field.label_ = &label;
    field.placeholder_ = &hintLabel;
    field.caretRect_ = caret.GetComponent<engine::RectTransform>();
    Panel(caret, Palette::kSky, 1.5f);
    field.underline_ = underline.GetComponent<engine::RectTransform>();
    field.maxLength_ = maxLength;
    // The first click only focuses, leaving the caret at the end; a click on a field already
    // focused moves the caret to the pointer.
    button.onClick.Subscribe([&field] {
        if (field.focused())
            field.PlaceCaretAt(engine::Input::PointerPosition());
        else
            field.Focus();
    });
    field.Refresh();
    return field;
}

// Turns the byte offset into a character count: in "安A" a caret_ of 3 is position 1, because 安
// takes three bytes.
int TextField::caret() const {
    return static_cast<int>(Utf8::Count(std::string_view(text_).substr(0, caret_)));
}

// With a period of 1.06 s the caret shows for the first 0.53 s of each cycle, so setting blink_ to
// 0 makes it visible at once.
bool TextField::caretVisible() const {
    return focused_ && std::fmod(blink_, kBlinkSeconds) < kBlinkSeconds * 0.5f;
}

void TextField::SetText(const std::string& text) {
    const std::string clean = Utf8::Printable(text);
    // Advance gives the byte offset after maxLength_ characters, so the cut never splits a
    // multi-byte character.
    text_ = clean.substr(0, Utf8::Advance(clean, 0, static_cast<size_t>(maxLength_)));
    caret_ = text_.size();
    composition_.clear();
    Changed();
}

void TextField::Focus() {
    if (focused_) return;
    // The previous owner confirms first, while it still holds the slot: its Release then stops its
    // own text input before this field starts a new one.
    if (TextField* other = keyboardOwner_.Get(); other && other != this) other->Confirm();
    keyboardOwner_ = engine::Ref<TextField>(this);
    focused_ = true;
    textAtFocus_ = text_;
    caret_ = text_.size();
    blink_ = 0;
    Vec2 min, size;
    ScreenBox(min, size);
    engine::Input::State().StartTextInput(min, size);
    Refresh();
}

void TextField::Release() {
    focused_ = false;
    composition_.clear();
    // Only the owner clears the slot and stops text input; otherwise a field letting go late would
    // cut off the one typing now.
    if (keyboardOwner_.Get() == this) {
        keyboardOwner_.Reset();
        engine::Input::State().StopTextInput();
    }
    Refresh();
}

void TextField::Confirm() {
    if (!focused_) return;
    // Focus is given up before the event, so a handler may focus this or another field without it
    // being undone here.
    Release();
    onConfirmed.Invoke(text_);
}

void TextField::Cancel() {
    if (!focused_) return;
    // Compared before the text is put back, as afterwards the two would be equal. When something
    // had changed, onChanged comes first, then onCancelled.
    const bool changed = text_ != textAtFocus_;
    text_ = textAtFocus_;
    caret_ = text_.size();
    Release();
    if (changed) onChanged.Invoke(text_);
    onCancelled.Invoke();
}

void TextField::OnDisable() {
    // The screen is going away: hand the keyboard back without deciding for the player.
    if (focused_) Release();
}

void TextField::Update() {
    if (!focused_) return;
    const engine::InputState& in = engine::Input::State();
    // Copy: a handler may end the editing, which drops the rest of the frame's events.
    const std::vector<engine::TextInputEvent> events = in.textEvents();
    for (const engine::TextInputEvent& e : events) {
        Handle(e);
        if (!focused_) return;
    }
    // Checked after the text events, so characters typed in the same frame are part of the
    // confirmed text. A press inside the frame is left to the button's click.
    if (in.pointerPressed() && !frame_->ContainsScreenPoint(in.pointerPosition())) {
        Confirm();
        return;
    }
    blink_ += engine::Time::unscaledDeltaTime();
    Vec2 min, size;
    ScreenBox(min, size);
    // Sent again each frame, so the box given to text input follows the field when it moves or is
    // resized.
    engine::Input::State().StartTextInput(min, size);
    Refresh();
}

void TextField::Handle(const engine::TextInputEvent& e) {
    using Kind = engine::TextInputEvent::Kind;
    // Any event restarts the blink, which keeps the caret visible during typing and moving.
    blink_ = 0;
    switch (e.kind) {
        case Kind::Text:
            // Committed text takes the place of the composition, so the preview is dropped before
            // the insert or both would be drawn.
            composition_.clear();
            Insert(e.text);
            break;
        case Kind::Composition:
            composition_ = Utf8::Printable(e.text);
            compositionCursor_ = e.cursor;
            break;
        case Kind::EditKey:
            // While the input method composes, the keys are its own.
            if (composition_.empty()) HandleKey(e.key);
            break;
    }
}

void TextField::HandleKey(Key key) {
    switch (key) {
        case Key::Backspace:
            if (caret_ > 0) {
                // Removes the whole character before the caret: in "A安" with the caret at byte 4,
                // from is 1, three bytes go and the caret lands on 1.
                const size_t from = Utf8::Previous(text_, caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
                Changed();
            }
            break;
        case Key::Delete:
            if (caret_ < text_.size()) {
                // The character after the caret goes, so the caret's offset stays valid as it is.
                text_.erase(caret_, Utf8::Next(text_, caret_) - caret_);
                Changed();
            }
            break;
        // Caret moves change no text and raise no event; the Refresh at the end of Update redraws
        // them.
        case Key::Left:
            caret_ = Utf8::Previous(text_, caret_);
            break;
        case Key::Right:
            caret_ = Utf8::Next(text_, caret_);
            break;
        case Key::Home:
            caret_ = 0;
            break;
        case Key::End:
            caret_ = text_.size();
            break;
        case Key::Return:
            Confirm();
            break;
        case Key::Escape:
            Cancel();
            break;
        default:
            break;
    }
}

void TextField::Insert(const std::string& typed) {
    // Room is counted in characters and the min keeps the unsigned subtraction from wrapping. With
    // a maximum of 8 and 6 present, room is 2, so typing "abcde" inserts "ab" at the caret.
    const std::string clean = Utf8::Printable(typed);
    const size_t room =
        static_cast<size_t>(maxLength_) - std::min(Utf8::Count(text_), static_cast<size_t>(maxLength_));
    const std::string fits = clean.substr(0, Utf8::Advance(clean, 0, room));
    if (fits.empty()) return;
    text_.insert(caret_, fits);
    caret_ += fits.size();
    Changed();
}

void TextField::Changed() {
    Refresh();
    onChanged.Invoke(text_);
}

float TextField::Width(const std::string& text) const {
    if (text.empty()) return 0;
    // The layout's widths are per unit of font size, hence the scaling. Empty text has returned
    // already, so a first line can be expected.
    return engine::FontAtlas::Default().Layout(text).lineWidths.front() * label_->fontSize;
}

void TextField::PlaceCaretAt(Vec2 screen) {
    const engine::RectTransform& textRect = *label_->GetComponent<engine::RectTransform>();
    // Going back through the label's own transform accounts for scrolling too, because Refresh
    // shifts the label by -scroll_.
    const Vec2 local(glm::inverse(textRect.LocalToScreen()) * engine::Vec4(screen, 0, 1));
    const float x = local.x - textRect.rect().min.x;
    // The character boundary nearest to the press.
    size_t best = 0;
    float bestDistance = std::abs(x);
    // Measures the prefix up to each boundary. With boundaries at 0, 10 and 22 and a press at 17,
    // the distances are 17, 7 and 5, so the caret goes to the end; on a tie the earlier boundary
    // stays.
    for (size_t at = Utf8::Next(text_, 0); at <= text_.size() && !text_.empty();) {
        const float d = std::abs(Width(text_.substr(0, at)) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = at;
        }
        // The end of the text is a candidate too, so the loop leaves only after measuring it.
        if (at == text_.size()) break;
        at = Utf8::Next(text_, at);
    }
    caret_ = best;
    blink_ = 0;
    Refresh();
}

void TextField::ScreenBox(Vec2& min, Vec2& size) const {
    const engine::Mat4 m = frame_->LocalToScreen();
    const engine::Rect r = frame_->rect();
    // Opposite corners are mapped and then sorted by min and abs, so the size stays positive even
    // if the transform flips an axis.
    const Vec2 a(m * engine::Vec4(r.min, 0, 1)), b(m * engine::Vec4(r.max(), 0, 1));
    min = glm::min(a, b);
    size = glm::abs(b - a);
}

void TextField::Refresh() {
    const std::string before = text_.substr(0, caret_);
    const std::string shown = before + composition_ + text_.substr(caret_);
    label_->SetText(shown);
    placeholder_->gameObject().SetActive(shown.empty());
    lip_->color = focused_ ? Palette::kSky : Palette::kNavy;

    const float start = Width(before);
    // The cursor inside the composition counts characters, so it is converted to bytes for substr;
    // a negative one counts as 0.
    const size_t cursorBytes =
        Utf8::Advance(composition_, 0, static_cast<size_t>(std::max(compositionCursor_, 0)));
    const float caretX = start + Width(composition_.substr(0, composition_.empty() ? 0 : cursorBytes));
    // Keep the caret inside the visible part of a text longer than the field.
    const float visible = textArea_->rect().size.x - caretRect_->sizeDelta.x;
    // Scrolls just far enough: with 200 visible and the caret at 260, scroll_ becomes 60 and the
    // caret is drawn at 200. Moving it back to 40 sets scroll_ to 40 and draws it at the left
    // edge.
    if (caretX - scroll_ > visible) scroll_ = caretX - visible;
    if (caretX < scroll_) scroll_ = caretX;
    // Once the text fits again, after a deletion for instance, an old scroll would hide its
    // beginning.
    if (Width(shown) <= visible) scroll_ = 0;

    label_->GetComponent<engine::RectTransform>()->anchoredPosition.x = -scroll_;
    caretRect_->anchoredPosition.x = caretX - scroll_;
    caretRect_->gameObject().SetActive(caretVisible());
    underline_->gameObject().SetActive(!composition_.empty());
    // The underline starts where the composition was spliced in, at the end of the text before the
    // caret, and moves with the same scroll.
    underline_->anchoredPosition.x = start - scroll_;
    underline_->sizeDelta.x = Width(composition_);
}

}  // namespace swingshot::ui
