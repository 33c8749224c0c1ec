/*
 * Builds a single screen that shows the UI kit's widgets side by side with sample data and small
 * reactions to try them out. The entry function creates the canvas and calls one builder per
 * group; the order matters where a later group needs an object made earlier, such as the coin
 * counter or the status line. After that the click and change handlers do the work, writing to the
 * status line, the counters, the progress bar or the log.
 */
#include "app/UiKitGallery.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Counter.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Popup.h"
#include "kit/ui/ProgressBar.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Toggle.h"
#include "kit/ui/Widgets.h"

namespace swingshot {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

/// A caption over a part of the screen.
engine::TextLabel& Caption(Transform& parent, const std::string& text, Vec2 topLeft, float width) {
    // The text also serves as the object's name. Positions are offsets from the parent's top-left
    // corner, so moving down the screen takes a more negative y.
    GameObject& o = ui::Rect(parent, text, Place::At(Vec2(0, 1), topLeft, Vec2(width, 26), Vec2(0, 1)));
    engine::TextLabel& label = ui::Text(o, text, 20, kWhite);
    label.align = engine::TextAlign::Left;
    return label;
}

void BuildCounters(Transform& top, ui::Counter*& coins) {
    const ui::CounterLook looks[] = {ui::CounterLook::Coins(), ui::CounterLook::Gems(),
                                     ui::CounterLook::Trophies(), ui::CounterLook::Keys()};
    const char* names[] = {"Coins", "Gems", "Trophies", "Keys"};
    const int values[] = {1250, 40, 312, 2};
    // The looks, names and values are parallel arrays, so a new counter needs an entry in each and
    // a higher loop limit. Counters are 122 wide and start every 130, which leaves gaps of 8; the
    // fourth starts at 14 + 390 = 404.
    for (int i = 0; i < 4; ++i) {
        ui::Counter& c = ui::Counter::Build(
            top, names[i],
            Place::At(Vec2(0, 1), Vec2(14 + 130.0f * static_cast<float>(i), -16), Vec2(122, 50), Vec2(0, 1)),
            looks[i]);
        c.ShowValue(values[i]);
        // Only the first counter is handed back, so Coins must stay at index 0 for the +100 button
        // to act on it.
        if (i == 0) coins = &c;
    }
}

void BuildControls(Transform& top, ui::Counter& coins) {
    Caption(top, "BUTTONS", Vec2(20, -150), 300);
    engine::Button& add = ui::ChunkyButton(top, "AddCoins", Vec2(0, 1), Vec2(100, -215), Vec2(160, 70),
                                           "+100", ui::kGoldButton);
    // The value is read at each click, not when the handler is made, so repeated clicks add up:
    // 1250 leads to 1350, then 1450.
    add.onClick.Subscribe([&coins] { coins.SetValue(coins.value() + 100); });
    ui::ChunkyButton(top, "Green", Vec2(0, 1), Vec2(270, -215), Vec2(150, 70), "PLAY", ui::kGreenButton);
    ui::ChunkyButton(top, "Blue", Vec2(0, 1), Vec2(435, -215), Vec2(150, 70), "SHOP", ui::kBlueButton);

    Caption(top, "TOGGLE AND PROGRESS", Vec2(20, -270), 400);
    ui::Toggle& toggle = ui::Toggle::Build(
        top, "Sound", Place::At(Vec2(0, 1), Vec2(20, -305), Vec2(96, 50), Vec2(0, 1)), true);
    ui::ProgressBar& bar = ui::ProgressBar::Build(
        top, "Progress", Place::At(Vec2(0, 1), Vec2(140, -318), Vec2(380, 24), Vec2(0, 1)),
        engine::Color(1, 1, 1, 0.3f), kGrass);
    // Matches the value the handler sets for "on", so the bar agrees with a toggle that is
    // switched off and on again.
    bar.SetValue(0.62f);
    toggle.onChanged.Subscribe([&bar](bool on) { bar.SetValue(on ? 0.62f : 0.2f); });
}

void BuildNameField(Transform& top) {
    Caption(top, "TEXT FIELD", Vec2(20, -375), 300);
    ui::TextField& field = ui::TextField::Build(
        top, "NameField", Place::At(Vec2(0, 1), Vec2(20, -405), Vec2(300, 64), Vec2(0, 1)), "Your name", 12);
    GameObject& greeting =
        ui::Rect(top, "Greeting", Place::At(Vec2(0, 1), Vec2(335, -405), Vec2(190, 64), Vec2(0, 1)));
    engine::TextLabel& hello = ui::Text(greeting, "", 22, kSun);
    hello.align = engine::TextAlign::Left;
    field.onConfirmed.Subscribe([&hello](const std::string& name) {
        engine::Log::Info("UiKitGallery: name confirmed: " + name);
        hello.SetText("Hi, " + name);
    });
    // Cancelling only logs; a greeting from an earlier confirmed name stays.
    field.onCancelled.Subscribe([] { engine::Log::Info("UiKitGallery: name cancelled"); });
}

void BuildScrollers(Transform& top, engine::TextLabel& status) {
    Caption(top, "LIST", Vec2(20, -490), 240);
    ui::ScrollView& list = ui::ScrollView::BuildList(
        top, "List", Place::At(Vec2(0, 1), Vec2(20, -520), Vec2(240, 270), Vec2(0, 1)), 56, 6);
    for (int i = 1; i <= 14; ++i) {
        GameObject& row = list.AddItem("Row" + std::to_string(i));
        ui::Panel(row, kNavyGlass, 14);
        ui::Icon(row.transform(), "Icon", Place::At(Vec2(0, 0.5f), Vec2(8, 0), Vec2(40), Vec2(0, 0.5f)), "★",
                 kSun, kNavy);
        // The icon covers 8 to 48 from the left, so the name starts at 58. It is 140 narrower than
        // the row, which leaves room for the icon and the GO button.
        GameObject& name = ui::Rect(row.transform(), "Name",
                                    Place::Span(Vec2(0), Vec2(1), Vec2(58, 0), Vec2(-140, 0), Vec2(0, 0.5f)));
        ui::Text(name, "Golfer " + std::to_string(i), 20, kWhite).align = engine::TextAlign::Left;
        engine::Button& pick = ui::ChunkyButton(row.transform(), "Pick", Vec2(1, 0.5f), Vec2(-40, 0),
                                                Vec2(64, 44), "GO", ui::kGreenButton);
        // The row number is captured by value because the loop variable is gone by the time of a
        // click; the label is captured by reference and must outlive the button.
        pick.onClick.Subscribe([&status, i] { status.SetText("picked golfer " + std::to_string(i)); });
    }

    Caption(top, "GRID", Vec2(280, -490), 240);
    ui::ScrollView& grid = ui::ScrollView::BuildGrid(
        top, "Grid", Place::At(Vec2(0, 1), Vec2(280, -520), Vec2(240, 270), Vec2(0, 1)), Vec2(70, 80), 3, 8);
    const char* glyphs[] = {"◆", "★", "$", "⚷"};
    const engine::Color discs[] = {kBerry, kSun, kGrass, kSky};
    for (int i = 0; i < 15; ++i) {
        GameObject& cell = grid.AddItem("Cell" + std::to_string(i));
        ui::Panel(cell, kNavyGlass, 14);
        // Glyphs and disc colours repeat every four cells with the same index, so their pairs stay
        // fixed: cell 5 uses entry 1, the star on kSun.
        ui::Icon(cell.transform(), "Icon", Place::At(Vec2(0.5f), Vec2(0, 6), Vec2(44)), glyphs[i % 4],
                 discs[i % 4], kWhite);
        GameObject& price =
            ui::Rect(cell.transform(), "Price",
                     Place::Span(Vec2(0), Vec2(1, 0), Vec2(0, 4), Vec2(0, 22), Vec2(0.5f, 0)));
        // Prices run from 50 in the first cell to 750 in the fifteenth.
        ui::Text(price, std::to_string(50 * (i + 1)), 16, kWhite);
    }
}

}  // namespace

void BuildUiKitGallery(engine::Scene& scene) {
    Transform& top = ui::Canvas(scene, "Gallery").transform();
    ui::Panel(ui::Fill(top, "Background"), engine::Color::FromBytes(0x25, 0x4f, 0xa8), 0);

    // Filled in by BuildCounters, which therefore has to run before the pointer is dereferenced
    // for BuildControls.
    ui::Counter* coins = nullptr;
    BuildCounters(top, coins);
    ui::TabBar& tabs = ui::TabBar::Build(
        top, "Tabs", Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0, -80), Vec2(-28, 56), Vec2(0.5f, 1)),
        {"SHOP", "DECK", "PLAY", "SKINS"});
    // The tab is selected before the handler below is attached, so this first choice cannot
    // replace the status line's opening text.
    tabs.Select(2);
    BuildControls(top, *coins);
    BuildNameField(top);

    GameObject& statusObject = ui::Rect(top, "Status", Place::At(Vec2(0.5f, 0), Vec2(0, 138), Vec2(500, 30)));
    engine::TextLabel& status = ui::Text(statusObject, "tap, drag, type", 22, kWhite);
    tabs.onSelected.Subscribe([&status](int tab) { status.SetText("tab " + std::to_string(tab)); });
    BuildScrollers(top, status);

    engine::Button& open = ui::ChunkyButton(top, "OpenPopup", Vec2(0.5f, 0), Vec2(0, 70), Vec2(240, 72),
                                            "POPUP", ui::kRedButton);
    ui::Popup& popup = ui::Popup::Build(top, "Popup", Vec2(440, 360), "REWARD");
    GameObject& body = ui::Rect(popup.body(), "Message", Place::At(Vec2(0.5f), Vec2(0, 10), Vec2(380, 120)));
    ui::Text(body, "Tap outside or ✕ to close", 24, kWhite);
    ui::Counter& prize = ui::Counter::Build(
        popup.body(), "Prize", Place::At(Vec2(0.5f, 0), Vec2(0, 40), Vec2(150, 56), Vec2(0.5f, 0)),
        ui::CounterLook::Gems());
    // Attached only after the popup and its counter exist, since the handler keeps references to
    // both.
    open.onClick.Subscribe([&popup, &prize] {
        popup.Open();
        // Put back to 0 on every opening; otherwise a second opening would start from the 25 left
        // by the first.
        prize.ShowValue(0);
        prize.SetValue(25);
    });
    popup.onClosed.Subscribe([&status] { status.SetText("popup closed"); });
}

}  // namespace swingshot
