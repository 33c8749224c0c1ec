/*
 * Builds the deck scene's objects in code and hands them to a DeckManagerUI. BuildDeckScreen adds
 * that component to the canvas first; the helpers then create their widgets under the canvas and
 * store pointers to them in its fields. Its Start throws if a required part is missing, so the
 * whole build has to finish before the scene's first frame. Creation order matters as well,
 * because later siblings draw over earlier ones.
 */
#include "progression/DeckScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Counter.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Popup.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Widgets.h"
#include "progression/DeckCardUI.h"
#include "progression/DeckManager.h"
#include "progression/DeckManagerUI.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

// Four slots span 4 * 112 + 3 * 12 = 484, which fits the row's width of 520; five would need 608.
// Change these together with the row.
constexpr float kSlotWidth = 112;
constexpr float kSlotGap = 12;

void BuildBackground(Transform& top) {
    ui::Panel(ui::Fill(top, "Background"), engine::Color::FromBytes(0x25, 0x4f, 0xa8), 0);
    ui::Text(ui::Rect(top, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -22), Vec2(300, 60), Vec2(0.5f, 1))),
             "DECK", 48, kWhite);
}

void BuildDeckRow(Transform& top, DeckManagerUI& screen, int slots) {
    GameObject& row =
        ui::Rect(top, "DeckRow", Place::At(Vec2(0.5f, 1), Vec2(0, -96), Vec2(520, 200), Vec2(0.5f, 1)));
    ui::Panel(row, kNavyGlass, 24);
    ui::Text(ui::Rect(row.transform(), "Heading",
                      Place::At(Vec2(0.5f, 1), Vec2(0, -4), Vec2(300, 30), Vec2(0.5f, 1))),
             "YOUR DECK", 22, kSun);
    const float span = static_cast<float>(slots) * kSlotWidth + static_cast<float>(slots - 1) * kSlotGap;
    for (int i = 0; i < slots; ++i) {
        // Centre of slot i, measured from the row's middle. With four slots the span is 484, so x
        // runs -186, -62, 62, 186; a single slot lands on 0.
        const float x = -span / 2 + kSlotWidth / 2 + static_cast<float>(i) * (kSlotWidth + kSlotGap);
        // Added left to right: Start gives deck[i] to slot i and RefreshDeck saves in the same
        // order, so this order is the deck's slot order.
        screen.deckCards.push_back(
            &DeckCardUI::Build(row.transform(), "Slot" + std::to_string(i),
                               Place::At(Vec2(0.5f, 0), Vec2(x, 12), Vec2(kSlotWidth, 146), Vec2(0.5f, 0))));
    }
}

void BuildHints(Transform& top, DeckManagerUI& screen) {
    // Fills the strip from 300 to 344 below the top, between the deck row, which ends at 296, and
    // the collection heading at 350. It is built visible; Start hides it.
    GameObject& replace =
        ui::Rect(top, "ReplaceHint", Place::At(Vec2(0.5f, 1), Vec2(0, -300), Vec2(440, 44), Vec2(0.5f, 1)));
    ui::Panel(replace, kSun, 18);
    ui::Text(replace, "Tap a deck slot to put the card in", 22, kNavy, kWhite);
    screen.replacePopup = &replace;

    GameObject& dup = ui::Rect(top, "DuplicateNotice", Place::At(Vec2(0.5f), Vec2(0, 0), Vec2(420, 90)));
    ui::Panel(dup, kCoral, 26);
    ui::Text(dup, "Already in your deck!", 32, kWhite, kCoralDark);
    // One group over the panel and its text lets Duplicate fade both with a single alpha.
    screen.duplicatePopup = &dup.AddComponent<engine::CanvasGroup>();
}

void BuildCollection(Transform& top, DeckManagerUI& screen) {
    ui::Text(ui::Rect(top, "CollectionHeading",
                      Place::At(Vec2(0.5f, 1), Vec2(0, -350), Vec2(300, 30), Vec2(0.5f, 1))),
             "COLLECTION", 24, kWhite);
    // Stretches with the screen: 505 shorter than it and shifted down by 132, the grid starts
    // 384.5 below the top, just under the heading, and ends 120.5 above the bottom, clear of the
    // Done button, whose top is at 108.
    screen.cardsRoot = &ui::ScrollView::BuildGrid(
        top, "Collection", Place::Span(Vec2(0), Vec2(1), Vec2(0, -132), Vec2(-20, -505), Vec2(0.5f)),
        Vec2(160, 220), 3, 10);
}

void BuildInfoPopup(Transform& top, DeckManagerUI& screen) {
    ui::Popup& popup = ui::Popup::Build(top, "InfoPopup", Vec2(440, 440), "CARD");
    Transform& body = popup.body();
    GameObject& picture =
        ui::Rect(body, "Icon", Place::At(Vec2(0.5f, 1), Vec2(-120, -90), Vec2(120, 120), Vec2(0.5f, 1)));
    screen.infoIcon = &picture.AddComponent<engine::Image>();
    screen.infoIcon->cornerRadius = 16;
    // The texts start empty because ShowInfo fills them for each card; "CARD" is only the popup's
    // fixed title.
    screen.infoName = &ui::Text(
        ui::Rect(body, "Name", Place::At(Vec2(0.5f, 1), Vec2(70, -100), Vec2(240, 40), Vec2(0.5f, 1))), "",
        30, kWhite);
    screen.statsText = &ui::Text(
        ui::Rect(body, "Stats", Place::At(Vec2(0.5f, 1), Vec2(70, -150), Vec2(240, 60), Vec2(0.5f, 1))), "",
        24, kSun);
    screen.descText = &ui::Text(
        ui::Rect(body, "Description", Place::At(Vec2(0.5f, 0), Vec2(0, 40), Vec2(380, 170), Vec2(0.5f, 0))),
        "", 24, kWhite);
    screen.infoPopup = &popup;
}
}  // namespace

void BuildDeckScreen(engine::Scene& scene) {
    Transform& top = ui::Canvas(scene, "Deck").transform();
    DeckManagerUI& screen = top.gameObject().AddComponent<DeckManagerUI>();
    BuildBackground(top);
    screen.coinCounter =
        &ui::Counter::Build(top, "Coins", Place::At(Vec2(0, 1), Vec2(14, -22), Vec2(150, 50), Vec2(0, 1)),
                            ui::CounterLook::Coins());
    // The slot count is fixed here. Without a DeckManager four slots are built; the one that
    // exists by Start must then have a deckSize of four, as SetDeck accepts no other number of
    // cards.
    BuildDeckRow(top, screen, DeckManager::Instance ? DeckManager::Instance->deckSize() : 4);
    BuildCollection(top, screen);
    // The callback holds `screen` by reference; the button sits under the same canvas object that
    // carries the component.
    ui::ChunkyButton(top, "DoneButton", Vec2(0.5f, 0), Vec2(0, 62), Vec2(260, 92), "DONE", ui::kGreenButton)
        .onClick.Subscribe([&screen] { screen.Done(); });
    // Built after the collection, so the centred duplicate notice draws over the grid.
    BuildHints(top, screen);
    BuildInfoPopup(top, screen);
    // Popups last: they draw over the rest.
    screen.infoPopup->transform().SetAsLastSibling();
}

}  // namespace swingshot
