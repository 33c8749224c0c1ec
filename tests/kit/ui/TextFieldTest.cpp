// The kit's text field fed with the keyboard's events through the engine's input, as the platform
// delivers them: several per frame, in order.
#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "kit/ui/TextField.h"
#include "tests/kit/ui/UiKitFixture.h"

using engine::Key;
using engine::Vec2;
using swingshot::ui::Place;
using swingshot::ui::TextField;

namespace {

/// One thing the keyboard does: characters committed, a composition, or an editing key.
struct Stroke {
    enum class Kind { Type, Compose, Press } kind;
    std::string text;
    Key key = Key::Count;
};
Stroke Type(std::string s) {
    return {Stroke::Kind::Type, std::move(s)};
}
Stroke Compose(std::string s) {
    return {Stroke::Kind::Compose, std::move(s)};
}
Stroke Press(Key k) {
    return {Stroke::Kind::Press, {}, k};
}

struct FieldFixture : kit_testing::UiKitTest {
    TextField* field = nullptr;
    std::vector<std::string> confirmed;
    int cancelled = 0;

    void Make(int maxLength) {
        field = &TextField::Build(*canvas, "Name", Place::At(Vec2(0.5f), Vec2(0), Vec2(360, 64)), "Your name",
                                  maxLength);
        field->onConfirmed.Subscribe([this](const std::string& s) { confirmed.push_back(s); });
        field->onCancelled.Subscribe([this] { ++cancelled; });
        t.Frame();
    }
    void ClickField() { Tap(Centre(field->gameObject())); }
    /// Feeds the strokes within one frame, in order.
    void Keyboard(const std::vector<Stroke>& strokes) {
        input->Queue([strokes](engine::InputState& in) {
            double time = 0;
            for (const Stroke& s : strokes) {
                time += 0.01;
                switch (s.kind) {
                    case Stroke::Kind::Type:
                        in.TextEntered(s.text, time);
                        break;
                    case Stroke::Kind::Compose:
                        in.TextComposition(s.text, static_cast<int>(s.text.size()), time);
                        break;
                    case Stroke::Kind::Press:
                        in.KeyDown(s.key, false, time);
                        in.KeyUp(s.key);
                        break;
                }
            }
        });
        t.Frame();
    }
    const engine::TextLabel& label() {
        return *Child(Child(Child(field->gameObject(), "Face"), "TextArea"), "Text")
                    .GetComponent<engine::TextLabel>();
    }
};

TEST_F(FieldFixture, AClickTakesTheKeyboardAndEveryCharacterOfAFrameArrivesInOrder) {
    Make(12);
    EXPECT_FALSE(engine::Input::State().textInputActive());
    Keyboard({Type("x")});
    EXPECT_EQ(field->text(), "") << "keys before the field is focused are not its own";
    ClickField();
    EXPECT_TRUE(field->focused());
    EXPECT_TRUE(engine::Input::State().textInputActive());
    Keyboard({Type("A"), Type("n"), Type("n"), Type(" "), Type("安娜")});
    EXPECT_EQ(field->text(), "Ann 安娜");
    EXPECT_EQ(field->caret(), 6);
    EXPECT_EQ(label().text, "Ann 安娜");
}

struct EditCase {
    const char* name;
    std::vector<Stroke> strokes;
    std::string text;
    int caret;
};

class FieldEditing : public FieldFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldEditing, KeysEditByWholeCharacters) {
    Make(12);
    ClickField();
    Keyboard(GetParam().strokes);
    EXPECT_EQ(field->text(), GetParam().text);
    EXPECT_EQ(field->caret(), GetParam().caret);
    EXPECT_TRUE(field->focused());
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, FieldEditing,
    ::testing::Values(
        EditCase{
            "BackspaceRemovesAWholeChineseCharacter", {Type("Ann 安娜"), Press(Key::Backspace)}, "Ann 安", 5},
        EditCase{
            "BackspaceAtTheStartDoesNothing", {Type("安"), Press(Key::Home), Press(Key::Backspace)}, "安", 0},
        EditCase{"DeleteRemovesTheCharacterAfterTheCaret",
                 {Type("安娜A"), Press(Key::Home), Press(Key::Right), Press(Key::Delete)},
                 "安A",
                 1},
        EditCase{"DeleteAtTheEndDoesNothing", {Type("ab"), Press(Key::Delete)}, "ab", 2},
        EditCase{"TypingGoesInAtTheCaret",
                 {Type("娜"), Press(Key::Home), Type("安"), Press(Key::End), Type("!")},
                 "安娜!",
                 3},
        EditCase{"TheCaretStaysInsideTheText",
                 {Type("a"), Press(Key::Left), Press(Key::Left), Press(Key::Right), Press(Key::Right)},
                 "a",
                 1},
        EditCase{"AFourByteCharacterIsOneStep",
                 {Type("a😀b"), Press(Key::Left), Press(Key::Left), Press(Key::Backspace)},
                 "😀b",
                 0},
        EditCase{"LineBreaksAndTabsAreDropped", {Type("a\nb\tc")}, "abc", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldFixture, NeverHoldsMoreThanItsMaximumOfCharacters) {
    Make(5);
    ClickField();
    Keyboard({Type("Ann 安娜")});
    EXPECT_EQ(field->text(), "Ann 安") << "five characters, whatever their bytes";
    Keyboard({Type("x"), Press(Key::Home), Type("y")});
    EXPECT_EQ(field->text(), "Ann 安");
    Keyboard({Press(Key::End), Press(Key::Backspace), Type("娜娜")});
    EXPECT_EQ(field->text(), "Ann 娜");
    field->SetText("安娜安娜安娜");
    EXPECT_EQ(field->text(), "安娜安娜安");
}

TEST_F(FieldFixture, EnterConfirmsAndGivesTheKeyboardBack) {
    Make(12);
    ClickField();
    Keyboard({Type("Ann"), Press(Key::Return), Type("zz")});
    EXPECT_EQ(confirmed, (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(field->text(), "Ann") << "what follows Enter in the same frame is not typed in";
    EXPECT_FALSE(field->focused());
    EXPECT_FALSE(engine::Input::State().textInputActive());
}

TEST_F(FieldFixture, EscapePutsBackTheTextOfBeforeAndNeverReachesTheGame) {
    Make(12);
    field->SetText("Bo");
    ClickField();
    Keyboard({Press(Key::Backspace), Type("ob"), Press(Key::Escape)});
    EXPECT_EQ(field->text(), "Bo");
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(confirmed.empty());
    EXPECT_FALSE(engine::Input::State().keyPressed(Key::Escape))
        << "the game quits on Escape; a field's Escape is the field's";
    // Without a field the key is the game's again.
    EXPECT_FALSE(engine::Input::State().textInputActive());
    Keyboard({Press(Key::Escape)});
    EXPECT_TRUE(engine::Input::State().keyPressed(Key::Escape));
}

TEST_F(FieldFixture, ACompositionShowsInPlaceUntilCommittedAndOwnsTheKeys) {
    Make(12);
    ClickField();
    Keyboard({Type("Ann "), Compose("an"), Press(Key::Backspace), Press(Key::Return)});
    EXPECT_EQ(field->text(), "Ann ") << "the input method's keys do not edit the text";
    EXPECT_EQ(field->composition(), "an");
    EXPECT_EQ(label().text, "Ann an");
    EXPECT_TRUE(field->focused());
    Keyboard({Compose("anna"), Type("安娜")});
    EXPECT_EQ(field->text(), "Ann 安娜");
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(label().text, "Ann 安娜");
}

TEST_F(FieldFixture, APressElsewhereConfirmsAndTheCaretBlinksOnlyWhileFocused) {
    Make(12);
    EXPECT_FALSE(field->caretVisible());
    ClickField();
    EXPECT_TRUE(field->caretVisible());
    t.Frame(40);  // about 0.67 s: the caret is in its dark half
    EXPECT_FALSE(field->caretVisible());
    Keyboard({Type("a")});
    EXPECT_TRUE(field->caretVisible()) << "typing shows the caret at once";
    Tap(Vec2(20, 20));
    EXPECT_EQ(confirmed, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(field->caretVisible());
}

TEST_F(FieldFixture, FocusingAnotherFieldConfirmsTheFirst) {
    Make(12);
    TextField& other =
        TextField::Build(*canvas, "Other", Place::At(Vec2(0.5f), Vec2(0, -200), Vec2(360, 64)), "", 12);
    t.Frame();
    ClickField();
    Keyboard({Type("one")});
    other.Focus();
    EXPECT_EQ(confirmed, (std::vector<std::string>{"one"}));
    Keyboard({Type("two")});
    EXPECT_EQ(other.text(), "two");
    EXPECT_EQ(field->text(), "one");
    EXPECT_TRUE(engine::Input::State().textInputActive());
}

TEST_F(FieldFixture, RefusesAMaximumLengthBelowOne) {
    EXPECT_THROW(TextField::Build(*canvas, "Bad", Place::Fill(), "", 0), std::invalid_argument);
}

}  // namespace
