/*
 * Shows a card reward and credits its copies. SetupCard has to come first, because it stores the
 * card that ShowCard and AddCount work on. AddCount credits count_ to that card and then repaints,
 * so the text and the bar show the new total.
 */
#include "progression/ChestCard.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TextLabel.h"
#include "progression/Card.h"
#include "progression/CardItem.h"

namespace swingshot {

void ChestCard::SetupCard(Card& card) {
    card_ = &card;
    if (backgroundImage && backgroundImage->material && card.cardItem) {
        backgroundImage->material->SetTexture(engine::Material::MainTexProperty(), card.cardItem->icon);
    }
    ShowCard();
    if (newIndicator) newIndicator->SetActive(false);
}

void ChestCard::ShowCard() {
    const int32_t needed = card_->GetUpgrade(card_->level());
    if (cardCountText) cardCountText->SetText(std::to_string(card_->cardCount()) + "/" + std::to_string(needed));
    if (levelText) levelText->SetText("Lv" + std::to_string(card_->level()));
    // Holding 13 of 10 needed copies gives 1.3, which is clamped to a full bar. A need of 0 or
    // less also counts as full and avoids the division.
    sliderValue_ = needed > 0 ? std::clamp(static_cast<float>(card_->cardCount()) / static_cast<float>(needed), 0.0f, 1.0f) : 1.0f;
    if (slider) {
        engine::Vec3 s = slider->localScale();
        s.x = sliderValue_;
        slider->SetLocalScale(s);
    }
}

std::string ChestCard::Describe() const {
    return "card " + (card_ ? card_->cardName() : std::string("(none)")) + " x" + std::to_string(count_);
}

void ChestCard::AddCount() {
    if (!card_) throw std::logic_error("ChestCard: credited before SetupCard gave it a card");
    // Read before Credit, which unlocks the card; afterwards no card would look new.
    const bool isNew = !card_->unlocked();
    card_->Credit(count_);
    ShowCard();
    if (newIndicator) newIndicator->SetActive(isNew);
    engine::Log::Info("chest: credited card " + card_->cardName() + " x" + std::to_string(count_) + ", copies now " +
                      std::to_string(card_->cardCount()) + (isNew ? ", new" : ""));
}

}  // namespace swingshot
