/*
 * Connects the deck scene's widgets to the DeckManager, which owns the deck, and to the
 * PlayerProfile, which holds the coins. Start checks the parts, gives each slot its card and makes
 * the collection's tiles. A selection then lives in selectedCard_ until ClearSelected ends it,
 * either directly or through RefreshDeck or Duplicate. The slots hold the edited deck: RefreshDeck
 * reads the cards back from them, so a slot must show its new card before that call.
 */
#include "progression/DeckManagerUI.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTweens.h"
#include "kit/SceneFlow.h"
#include "kit/SceneNames.h"
#include "kit/WrapText.h"
#include "kit/ui/Counter.h"
#include "kit/ui/Popup.h"
#include "kit/ui/ScrollView.h"
#include "progression/Card.h"
#include "progression/CardItem.h"
#include "progression/CardText.h"
#include "progression/CardUI.h"
#include "progression/DeckCardUI.h"
#include "progression/DeckManager.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

void DeckManagerUI::Awake() {
    Instance = this;
}

void DeckManagerUI::OnDestroy() {
    // If a newer screen has already become Instance, destroying the old one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void DeckManagerUI::Start() {
    if (!DeckManager::Instance || !PlayerProfile::Instance) {
        throw std::logic_error("DeckManagerUI needs the DeckManager and the PlayerProfile");
    }
    if (!infoPopup || !descText || !statsText || !infoIcon || !infoName || !replacePopup || !duplicatePopup ||
        !cardsRoot || !coinCounter) {
        throw std::logic_error("DeckManagerUI needs its popups, texts, grid and coin counter");
    }
    HideInfo();
    const std::vector<Card*>& deck = DeckManager::Instance->currentCards();
    // Slots beyond the deck's end are set up with null: four slots and three cards leave slot
    // index 3 without one.
    for (size_t i = 0; i < deckCards.size(); ++i) deckCards[i]->Setup(i < deck.size() ? deck[i] : nullptr);
    MakeTiles();
    duplicatePopup->gameObject().SetActive(false);
    replacePopup->SetActive(false);
    coinCounter->ShowValue(PlayerProfile::Instance->coins());
    engine::Log::Info("deck: open with " + std::to_string(cardUIs_.size()) + " cards");
}

void DeckManagerUI::MakeTiles() {
    // Unlocked cards first: the ones the player can put in the deck lead the grid.
    for (bool unlocked : {true, false}) {
        // Two passes keep game order within each group: locked A, unlocked B, unlocked C give B,
        // C, A. Refresh does not sort again, so a card keeps its place until the scene is rebuilt.
        for (Card* card : DeckManager::Instance->allCards()) {
            if (card->unlocked() != unlocked) continue;
            CardUI& tile = CardUI::Build(cardsRoot->AddItem("Card-" + card->cardName()));
            cardUIs_.push_back(&tile);
            tile.Setup(card);
        }
    }
}

void DeckManagerUI::ClearSelected() {
    for (CardUI* tile : cardUIs_) tile->Clear();
    selectedCard_ = nullptr;
    for (DeckCardUI* slot : deckCards) slot->StopJiggle();
    replacePopup->SetActive(false);
}

// `card` must not be null, since the log line reads its name. The tiles are not touched here; only
// ClearSelected resets them.
void DeckManagerUI::SetSelected(Card* card) {
    selectedCard_ = card;
    // Each slot draws its own delay, so they do not all start in step.
    for (DeckCardUI* slot : deckCards) {
        // [0, 0.1): the last float below 0.1 is the top of the range.
        slot->DelayJiggle(engine::Random::RangeF(0, 0.0999999f));
    }
    replacePopup->SetActive(true);
    engine::Log::Info("deck: selected " + card->cardName());
}

void DeckManagerUI::RefreshDeck() {
    std::vector<Card*> cards;
    for (const DeckCardUI* slot : deckCards) cards.push_back(slot->card());
    // SetDeck throws unless it gets exactly deckSize cards of the game; the selection then stays,
    // because ClearSelected comes last.
    DeckManager::Instance->SetDeck(std::move(cards));
    // `cards` has been moved from by now, so the log reads the stored names instead.
    engine::Log::Info("deck: saved " + engine::PlayerPrefs::GetString(DeckManager::saveID));
    ClearSelected();
}

void DeckManagerUI::Duplicate() {
    ClearSelected();
    engine::GameObject& notice = duplicatePopup->gameObject();
    notice.SetActive(true);
    duplicatePopup->alpha = 0;
    // An earlier notice's sequence has to go first, or its final callback would hide the new
    // notice too soon.
    if (dupSeq_) dupSeq_->Kill(false);
    dupSeq_ = engine::Tweens::NewSequence();
    dupSeq_->SetTarget(notice);
    // 0.25 s in, 1 s held and 0.25 s out make 1.5 s. The callback then switches the object off,
    // since the fade changes only its alpha.
    dupSeq_->Append(engine::Tweens::Fade(*duplicatePopup, 1, 0.25f))
        .AppendInterval(1)
        .Append(engine::Tweens::Fade(*duplicatePopup, 0, 0.25f))
        .AppendCallback([&notice] { notice.SetActive(false); });
    engine::Log::Info("deck: that card is already in the deck");
}

void DeckManagerUI::Refresh() {
    for (CardUI* tile : cardUIs_) tile->Refresh();
    coinCounter->SetValue(PlayerProfile::Instance->coins());
    engine::Log::Info("deck: coins " + std::to_string(PlayerProfile::Instance->coins()));
}

void DeckManagerUI::ShowInfo(Card* card) {
    infoName->SetText(card->cardName());
    // A card without an item gets a null sprite here and a damage of 0 below.
    infoIcon->sprite = card->cardItem ? card->cardItem->icon : nullptr;
    descText->SetText(WrapText(card->description, 30));
    const float damage = card->cardItem ? card->cardItem->damage : 0;
    statsText->SetText("Level " + std::to_string(card->level()) + "\nDamage: " + CardNumber(damage));
    infoPopup->Open();
    engine::Log::Info("deck: info " + card->cardName());
}

void DeckManagerUI::HideInfo() {
    infoPopup->Close();
}

// Saves nothing: RefreshDeck has stored the deck by then, and a selection not yet placed is
// dropped with the scene.
void DeckManagerUI::Done() {
    SceneFlow::DefaultTransition(scenes::kMainMenu);
}

}  // namespace swingshot
