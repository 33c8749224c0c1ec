/*
 * Builds and runs one deck slot. Build lays out the widgets and routes a tap to Replace, which
 * takes the selected card from DeckManagerUI, shows it through Setup and has the deck refreshed.
 * The slot keeps only a pointer to its card and reads the level from it on each update. The jiggle
 * is one looping sequence held in jiggleSeq_, which Jiggle replaces and StopJiggle clears.
 */
#include "progression/DeckCardUI.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Widgets.h"
#include "progression/Card.h"
#include "progression/CardItem.h"
#include "progression/CardText.h"
#include "progression/DeckManagerUI.h"

namespace swingshot {

namespace {
using engine::Vec2;
using engine::Vec3;
using ui::Place;
using namespace ui::Palette;
}  // namespace

DeckCardUI& DeckCardUI::Build(engine::Transform& parent, std::string name, const Place& place) {
    engine::GameObject& slot = ui::Rect(parent, std::move(name), place);
    ui::Panel(slot, kNavy, 16, ui::Hits::Block);
    engine::GameObject& picture = ui::Fill(slot.transform(), "Icon", 6);
    engine::Image& icon = picture.AddComponent<engine::Image>();
    icon.cornerRadius = 12;
    // Lets a tap on the picture through to the slot's own panel, where the button is.
    icon.raycastTarget = false;
    engine::GameObject& badge =
        ui::Rect(slot.transform(), "Level", Place::At(Vec2(0, 1), Vec2(-6, 6), Vec2(52, 30), Vec2(0, 1)));
    ui::Panel(badge, kSun, 10);
    engine::GameObject& time =
        ui::Rect(slot.transform(), "Time", Place::At(Vec2(0.5f, 0), Vec2(0, 4), Vec2(80, 30), Vec2(0.5f, 0)));
    ui::Panel(time, kNavyGlass, 10);

    DeckCardUI& ui = slot.AddComponent<DeckCardUI>();
    ui.icon = &icon;
    ui.levelText = &ui::Text(badge, "", 20, kNavy, kWhite);
    ui.timerText = &ui::Text(time, "", 20, kWhite);
    slot.AddComponent<engine::Button>().onClick.Subscribe([&ui] { ui.Replace(); });
    return ui;
}

void DeckCardUI::Setup(Card* card) {
    card_ = card;
    // With no card the widgets keep their last content, and Update leaves the level alone.
    if (!card_) return;
    icon->sprite = card_->cardItem ? card_->cardItem->icon : nullptr;
    timerText->SetText(CardNumber(card_->cardItem ? card_->cardItem->spawnTime : 0) + "s");
    levelText->SetText("Lv" + std::to_string(card_->level()));
}

void DeckCardUI::Replace() {
    DeckManagerUI* deck = DeckManagerUI::Instance;
    if (!deck || !deck->selectedCard()) return;
    Card* selected = deck->selectedCard();
    const auto& slots = deck->deckCards;
    // The search includes this slot, so tapping the slot that already shows the selected card also
    // gives the duplicate notice.
    if (std::any_of(slots.begin(), slots.end(),
                    [selected](const DeckCardUI* s) { return s->card() == selected; })) {
        deck->Duplicate();
        return;
    }
    Setup(selected);
    deck->RefreshDeck();
}

void DeckCardUI::DelayJiggle(float delay) {
    Jiggle();
    // Must follow Jiggle, which replaces the sequence; a delay set earlier would go to the old
    // one.
    jiggleSeq_->SetDelay(delay);
}

void DeckCardUI::Jiggle() {
    // Ends the earlier run, so two sequences never turn the same slot.
    if (jiggleSeq_) jiggleSeq_->Kill(false);
    engine::Transform& t = transform();
    const auto rock = [&t](float degrees, float seconds, engine::Ease ease) {
        engine::TweenHandle tween = engine::Tweens::LocalRotate(t, Vec3(0, 0, degrees), seconds);
        tween->SetEase(ease);
        return tween;
    };
    jiggleSeq_ = engine::Tweens::NewSequence();
    jiggleSeq_->SetTarget(gameObject());
    // One round takes 0.2 s and ends at 0 degrees, where the next begins, so the loop has no jump.
    jiggleSeq_->Append(rock(-1, 0.05f, engine::Ease::OutQuad))
        .Append(rock(1, 0.1f, engine::Ease::InOutQuad))
        .Append(rock(0, 0.05f, engine::Ease::InQuad));
    // The jiggle of a card that can be upgraded is ambient: it holds when the screen is left alone.
    jiggleSeq_->SetLoops(-1).SetAmbient();
}

void DeckCardUI::StopJiggle() {
    if (jiggleSeq_) jiggleSeq_->Kill(false);
    jiggleSeq_ = nullptr;
    // The sequence may have been stopped in mid-rock, up to a degree off.
    transform().SetLocalEulerAngles(Vec3(0));
}

void DeckCardUI::Update() {
    if (card_) levelText->SetText("Lv" + std::to_string(card_->level()));
}

}  // namespace swingshot
