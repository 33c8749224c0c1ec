#pragma once
#include "progression/ChestItem.h"

namespace engine {
class GameObject;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

class Card;

/// A bundle of copies of one card from a chest. It shows the card's picture, level and copies
/// towards the next level; crediting adds the copies and unlocks the card in one store change,
/// and a card given for the first time shows the new-card indicator.
class ChestCard : public ChestItem {
public:
    /// Copies held over copies needed. Scene data.
    engine::TextLabel* cardCountText = nullptr;
    /// The card's level. Scene data.
    engine::TextLabel* levelText = nullptr;
    /// The fill of the progress bar to the next level: its x scale is the progress, 0 to 1. Scene data.
    engine::Transform* slider = nullptr;
    /// Shown for a card the player did not have. Scene data.
    engine::GameObject* newIndicator = nullptr;

    /// Shows `card` as it stands and hides the indicator.
    void SetupCard(Card& card);

    Card* card() const { return card_; }
    std::string Describe() const override;
    /// The progress the bar shows, 0 to 1.
    float sliderValue() const { return sliderValue_; }

protected:
    void AddCount() override;

private:
    void ShowCard();

    Card* card_ = nullptr;
    float sliderValue_ = 0;
};

}  // namespace swingshot
