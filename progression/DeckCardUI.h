#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "kit/ui/Layout.h"

namespace engine {
class Image;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

class Card;

/// One deck slot: the card's picture, time and level. In the deck scene a tap puts the selected
/// card in this slot; while a card is selected the slot jiggles.
class DeckCardUI : public engine::Component {
public:
    /// The card's time. Scene data.
    engine::TextLabel* timerText = nullptr;
    /// The card's picture. Scene data.
    engine::Image* icon = nullptr;
    /// The card's level. Scene data.
    engine::TextLabel* levelText = nullptr;

    /// A slot laid out by `place` (a card face with a level badge and the time); its button calls
    /// Replace.
    static DeckCardUI& Build(engine::Transform& parent, std::string name, const ui::Place& place);

    /// The card this slot shows, or none before Setup.
    Card* card() const { return card_; }
    /// The running jiggle, if any.
    const engine::SequenceHandle& jiggleSeq() const { return jiggleSeq_; }

    /// Shows `card`.
    void Setup(Card* card);
    /// Puts the deck scene's selected card here: nothing without a selection, the duplicate notice
    /// when that card is already in the deck, otherwise the slot shows it and the deck is saved.
    void Replace();
    /// Starts jiggling after `delay` seconds.
    void DelayJiggle(float delay);
    /// Rocks about the view axis, -1° to +1° and back, over and over.
    void Jiggle();
    /// Stops rocking and stands the slot straight.
    void StopJiggle();
    /// Keeps the level shown up to date.
    void Update() override;

private:
    Card* card_ = nullptr;
    engine::SequenceHandle jiggleSeq_;
};

}  // namespace swingshot
