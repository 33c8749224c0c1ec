#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace swingshot {

class Card;
class CardUI;
class DeckCardUI;
namespace ui {
class Counter;
class Popup;
class ScrollView;
}  // namespace ui

/// The deck scene: the deck's slots, the collection below them, the coins, the info popup. Select
/// a card, then tap a slot to put it there; Done goes back to the main menu. Instance while the
/// scene lives.
class DeckManagerUI : public engine::Component {
public:
    /// The live deck scene, if any.
    static inline DeckManagerUI* Instance = nullptr;

    /// The deck slots, as many as the deck holds. Scene data.
    std::vector<DeckCardUI*> deckCards;
    ui::Popup* infoPopup = nullptr;
    engine::TextLabel* descText = nullptr;
    engine::TextLabel* statsText = nullptr;
    /// The popup's picture and name of the card. Scene data.
    engine::Image* infoIcon = nullptr;
    engine::TextLabel* infoName = nullptr;
    /// Shown while a card is selected. Scene data.
    engine::GameObject* replacePopup = nullptr;
    /// The "already in your deck" notice. Scene data.
    engine::CanvasGroup* duplicatePopup = nullptr;
    /// The collection grid the tiles are made in. Scene data.
    ui::ScrollView* cardsRoot = nullptr;
    /// The coins, counted again after an upgrade. Scene data.
    ui::Counter* coinCounter = nullptr;

    /// The selected card, or none.
    Card* selectedCard() const { return selectedCard_; }
    /// The collection's tiles: unlocked cards first, then locked ones, each in game order.
    const std::vector<CardUI*>& cardUIs() const { return cardUIs_; }
    /// The duplicate notice's running fade, if any.
    const engine::SequenceHandle& dupSeq() const { return dupSeq_; }

    void Awake() override;
    void OnDestroy() override;
    /// Fills the slots from the deck and the grid from the collection. Needs the DeckManager and
    /// the PlayerProfile; throws std::logic_error without them or with missing parts.
    void Start() override;

    /// No selection: every tile unselected, the slots still, the replace hint hidden.
    void ClearSelected();
    /// Selects `card`; every slot starts jiggling within 0.1 s; the replace hint shows.
    void SetSelected(Card* card);
    /// The deck becomes what the slots show, is saved, and the selection ends.
    void RefreshDeck();
    /// Shows the "already in your deck" notice for 1.5 s and ends the selection.
    void Duplicate();
    /// Every tile shows its card again.
    void Refresh();
    /// Opens the info popup with `card`'s description, level and damage.
    void ShowInfo(Card* card);
    void HideInfo();
    /// Back to the main menu.
    void Done();

private:
    void MakeTiles();

    Card* selectedCard_ = nullptr;
    std::vector<CardUI*> cardUIs_;
    engine::SequenceHandle dupSeq_;
};

}  // namespace swingshot
