/*
 * Builds a collection tile in code and keeps it in step with one Card. Build lays out the widgets,
 * fills in the component's pointers and subscribes the buttons; Setup stores the card and paints
 * its picture and time, and Refresh repaints the rest from the card, the player's coins and the
 * deck's slots. Selecting, opening the info popup and repainting after an upgrade go through
 * DeckManagerUI::Instance, which may be null. Until Setup has supplied a card, the button handlers
 * return without doing anything.
 */
#include "progression/CardUI.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kit/ButtonUI.h"
#include "kit/ui/ProgressBar.h"
#include "kit/ui/Widgets.h"
#include "progression/Card.h"
#include "progression/CardItem.h"
#include "progression/CardText.h"
#include "progression/DeckCardUI.h"
#include "progression/DeckManagerUI.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

engine::GameObject& Badge(engine::Transform& parent, std::string name, const Place& place,
                          engine::Color color) {
    GameObject& badge = ui::Rect(parent, std::move(name), place);
    ui::Panel(badge, color, 10);
    return badge;
}
}  // namespace

CardUI& CardUI::Build(GameObject& cell) {
    engine::Transform& root = cell.transform();
    // Drawn first, so the tile lies on it as a frame.
    GameObject& border = ui::Fill(root, "SelectedBorder", -5);
    ui::Panel(border, kSun, 22);
    border.SetActive(false);
    GameObject& tile = ui::Fill(root, "Tile");
    // Opaque, so the selection border shows only as a frame around it.
    ui::Panel(tile, engine::Color::FromBytes(0x1d, 0x3a, 0x7c), 18, ui::Hits::Block);
    engine::Button& select = tile.AddComponent<engine::Button>();
    engine::Transform& face = tile.transform();

    GameObject& picture =
        ui::Rect(face, "Icon", Place::At(Vec2(0.5f, 1), Vec2(0, -10), Vec2(104, 104), Vec2(0.5f, 1)));
    engine::Image& icon = picture.AddComponent<engine::Image>();
    icon.cornerRadius = 14;
    // The picture covers part of the tile, so it takes no hits and a tap on it reaches the tile's
    // own button.
    icon.raycastTarget = false;
    GameObject& level =
        Badge(face, "Level", Place::At(Vec2(0, 1), Vec2(4, -4), Vec2(54, 30), Vec2(0, 1)), kSun);
    GameObject& time =
        Badge(face, "Time", Place::At(Vec2(0.5f, 1), Vec2(0, -92), Vec2(70, 26), Vec2(0.5f, 1)), kNavy);
    GameObject& inDeck =
        Badge(face, "InDeck", Place::At(Vec2(0.5f, 1), Vec2(0, -40), Vec2(110, 30), Vec2(0.5f, 1)), kGrass);
    ui::Text(inDeck, "IN DECK", 18, kWhite, kGrassDark);

    ui::ProgressBar& bar = ui::ProgressBar::Build(
        face, "Copies", Place::At(Vec2(0.5f, 0), Vec2(0, 64), Vec2(136, 26), Vec2(0.5f, 0)), kNavy, kSky);
    engine::TextLabel& count = ui::Text(ui::Fill(bar.transform(), "Count"), "", 18, kWhite);
    engine::Button& upgrade = ui::ChunkyButton(face, "UpgradeButton", Vec2(0.5f, 0), Vec2(0, 30),
                                               Vec2(120, 46), "", ui::kGoldButton);
    engine::Button& info =
        ui::ChunkyButton(face, "InfoButton", Vec2(1, 1), Vec2(-20, -20), Vec2(36, 36), "i", ui::kBlueButton);

    // Added after the other children of the tile, so it lies over the picture, the badges and the
    // buttons. Refresh shows it while the card is not unlocked.
    GameObject& locked = ui::Fill(face, "Locked");
    ui::Panel(locked, kDim, 18);
    ui::Text(ui::Rect(locked.transform(), "Caption", Place::At(Vec2(0.5f), Vec2(0, 20), Vec2(140, 40))),
             "LOCKED", 26, kWhite);

    // The component is added once the widgets exist, and its pointers have to be filled before
    // Start runs, because Start throws if one of them is null.
    CardUI& ui = cell.AddComponent<CardUI>();
    ui.selectedBorder = &border;
    ui.cardButton = &select;
    ui.icon = &icon;
    ui.levelText = &ui::Text(level, "", 20, kNavy, kWhite);
    ui.timerText = &ui::Text(time, "", 18, kWhite);
    ui.inDeckOverlay = &inDeck;
    ui.slider = &bar;
    ui.cardCountText = &count;
    ui.upgradeButton = &upgrade;
    ui.upgradeLook_ = upgrade.gameObject().GetComponent<ButtonUI>();
    // The price is written into the caption of the button's ButtonUI. Without that component the
    // pointer stays null and Start reports it.
    ui.upgradeCostText = ui.upgradeLook_ ? ui.upgradeLook_->buttonText : nullptr;
    ui.lockedOverlay = &locked;
    // The handlers refer to the component itself, not to a local of Build, so they stay valid
    // after Build returns for as long as the component lives.
    select.onClick.Subscribe([&ui] { ui.Select(); });
    upgrade.onClick.Subscribe([&ui] { ui.Upgrade(); });
    info.onClick.Subscribe([&ui] { ui.ShowInfo(); });
    return ui;
}

void CardUI::Start() {
    if (!slider || !cardCountText || !icon || !selectedBorder || !timerText || !upgradeButton ||
        !upgradeCostText || !levelText || !lockedOverlay || !inDeckOverlay || !cardButton) {
        throw std::logic_error("CardUI needs all of its parts");
    }
    selectedBorder->SetActive(false);
}

// Keeps the pointer without taking ownership, so the card has to outlive its stay on the tile. A
// card with no CardItem gets no picture and the time "0s"; a spawnTime of 2.5 reads "2.5s".
void CardUI::Setup(Card* card) {
    if (!card) throw std::invalid_argument("CardUI: no card to show");
    card_ = card;
    icon->sprite = card_->cardItem ? card_->cardItem->icon : nullptr;
    timerText->SetText(CardNumber(card_->cardItem ? card_->cardItem->spawnTime : 0) + "s");
    Refresh();
}

void CardUI::Refresh() {
    if (!card_) return;
    const int32_t need = card_->GetNextUpgrade();
    cardCountText->SetText(std::to_string(card_->cardCount()) + "/" + std::to_string(need));
    slider->SetValue(static_cast<float>(card_->cardCount()) / static_cast<float>(need));
    levelText->SetText("Lv" + std::to_string(card_->level()));

    // Asking with the largest possible purse takes the price out of the question, so this tells
    // whether anything other than coins stands in the way. The second check below uses the real
    // coins: a card with copies enough but too few coins keeps its button, which shows the price
    // but cannot be pressed.
    const bool offered = card_->CheckUpgrade(INT32_MAX) == UpgradeOutcome::Upgraded;
    upgradeButton->gameObject().SetActive(offered);
    if (offered) {
        upgradeCostText->SetText(std::to_string(card_->GetNextUpgradeCost()));
        // With no profile the purse counts as 0 coins.
        const int32_t coins = PlayerProfile::Instance ? PlayerProfile::Instance->coins() : 0;
        const bool affordable = card_->CheckUpgrade(coins) == UpgradeOutcome::Upgraded;
        upgradeButton->interactable = affordable;
        if (upgradeLook_) affordable ? upgradeLook_->Enable() : upgradeLook_->Disable(true);
    }

    lockedOverlay->SetActive(!card_->unlocked());
    cardButton->interactable = card_->unlocked();

    bool inDeck = false;
    if (const DeckManagerUI* deck = DeckManagerUI::Instance) {
        // Compares addresses, so a slot matches when it holds this very Card object. Each slot is
        // dereferenced, so deckCards must hold no null entries.
        inDeck = std::any_of(deck->deckCards.begin(), deck->deckCards.end(),
                             [this](const DeckCardUI* slot) { return slot->card() == card_; });
    }
    inDeckOverlay->SetActive(inDeck);
}

// The border goes on last, so tapping the selected card again still ends with its border shown,
// even if clearing the old selection hid it.
void CardUI::Select() {
    DeckManagerUI* deck = DeckManagerUI::Instance;
    if (!deck || !card_ || !card_->unlocked()) return;
    deck->ClearSelected();
    deck->SetSelected(card_);
    selectedBorder->SetActive(true);
}

void CardUI::Clear() {
    selectedBorder->SetActive(false);
    Refresh();
}

void CardUI::Upgrade() {
    if (!card_) return;
    const UpgradeOutcome outcome = card_->Upgrade();
    if (outcome == UpgradeOutcome::Upgraded) {
        engine::Log::Info("deck: " + card_->cardName() + " upgraded to level " +
                          std::to_string(card_->level()) + ", " + std::to_string(card_->cardCount()) +
                          " copies left");
    }
    // Runs whatever the outcome, so a refused upgrade also brings the tile in line with the card's
    // present state.
    Setup(card_);
    if (DeckManagerUI::Instance) DeckManagerUI::Instance->Refresh();
}

// Unlike Select, this does not ask whether the card is unlocked.
void CardUI::ShowInfo() {
    if (DeckManagerUI::Instance && card_) DeckManagerUI::Instance->ShowInfo(card_);
}

}  // namespace swingshot
