// The kit's popup over a menu button, driven by pointer events: the dimmed backdrop and the close
// button close it, its card keeps presses from what lies below.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "kit/ui/Popup.h"
#include "kit/ui/Widgets.h"
#include "tests/kit/ui/UiKitFixture.h"

using engine::Vec2;
using swingshot::ui::Popup;

namespace {

struct PopupFixture : kit_testing::UiKitTest {
    Popup* popup = nullptr;
    int menuClicks = 0, closes = 0;

    void SetUp() override {
        UiKitTest::SetUp();
        // A menu button right under the middle of the card, built before the popup so it lies below.
        engine::Button& menu = swingshot::ui::ChunkyButton(
            *canvas, "Menu", Vec2(0.5f), Vec2(0), Vec2(200, 80), "MENU", swingshot::ui::kGreenButton);
        menu.onClick.Subscribe([this] { ++menuClicks; });
        popup = &Popup::Build(*canvas, "Popup", Vec2(400, 300), "TITLE");
        popup->onClosed.Subscribe([this] { ++closes; });
        t.Frame();
    }
};

TEST_F(PopupFixture, ClosedItLetsTheMenuBeUsedOpenItCoversIt) {
    EXPECT_FALSE(popup->isOpen());
    Tap(Vec2(270, 480));
    EXPECT_EQ(menuClicks, 1);
    popup->Open();
    t.Frame();
    Tap(Vec2(270, 480));  // on the card, over the menu button
    EXPECT_EQ(menuClicks, 1);
    EXPECT_TRUE(popup->isOpen()) << "a tap on the card is not a tap outside";
    EXPECT_EQ(closes, 0);
}

TEST_F(PopupFixture, ATapOnTheDimmedBackdropClosesIt) {
    popup->Open();
    t.Frame();
    Tap(Vec2(30, 100));
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(closes, 1);
}

TEST_F(PopupFixture, TheCloseButtonClosesItOnce) {
    popup->Open();
    t.Frame();
    Tap(Centre(Child(popup->body().gameObject(), "CloseButton")));
    EXPECT_FALSE(popup->isOpen());
    popup->Close();
    EXPECT_EQ(closes, 1) << "closing a closed popup says nothing";
}

}  // namespace
