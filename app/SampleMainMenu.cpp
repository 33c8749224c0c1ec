/*
 * Runs the main menu once its scene is up. Start checks what it needs, puts a golfer on the stage,
 * dresses it and fills in the name, deck and league popup; the button handlers then lead to other
 * screens or show a timed notice. Profile, skin, deck, key and league data come from shared
 * manager instances, which must exist by the time they are read, except the league manager, which
 * may be absent.
 */
#include "app/SampleMainMenu.h"

#include <stdexcept>

#include "app/SceneTransitions.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "golfers/SkinLoader.h"
#include "kit/SceneNames.h"
#include "progression/Card.h"
#include "progression/DeckCardUI.h"
#include "progression/DeckManager.h"
#include "progression/KeyChestUI.h"
#include "progression/KeyManager.h"
#include "progression/LeagueLevelUp.h"
#include "progression/LeagueManager.h"
#include "progression/PlayerProfile.h"
#include "engine/ui/TextLabel.h"
#include "shop/SkinManager.h"

namespace swingshot {

void SampleMainMenu::Start() {
    if (!stage || !namePlate || !comingSoonPopup || !leagueLevelUp) {
        throw std::logic_error("SampleMainMenu needs its stage, name plate, notice and league popup");
    }
    if (!SkinManager::Instance || !PlayerProfile::Instance) {
        throw std::logic_error("SampleMainMenu needs the SkinManager and the PlayerProfile");
    }
    // A golfer that is already set is kept and only dressed again; otherwise one is made from
    // template 0, and at() throws when there are no templates.
    if (!skin) {
        engine::GameObject& golfer = SkinManager::Instance->skinTemplates.at(0).Instantiate(gameObject().scene());
        golfer.name = "MenuGolfer";
        golfer.transform().SetParent(stage, false);
        skin = golfer.GetComponent<SkinLoader>();
        if (!skin) throw std::logic_error("SampleMainMenu: the golfer figure has no SkinLoader");
    }
    LoadSkin();
    namePlate->SetText(PlayerProfile::Instance->nickname());
    engine::Log::Info("main menu: open; name plate " + namePlate->text);
    comingSoonPopup->gameObject().SetActive(false);
    ShowDeck();
    LeagueManager* leagues = LeagueManager::Instance;
    // The names are read before the climb is reset, and the reset keeps the popup from announcing
    // the same climb on the next visit.
    if (leagues && leagues->ShowLevelUp()) {
        leagueLevelUp->Show(leagues->GetPrevLeagueName(), leagues->GetCurrentLeagueName());
        leagues->ResetLevelUp();
    }
}

void SampleMainMenu::ShowDeck() {
    // A menu without card widgets needs no DeckManager, so this returns before the check.
    if (deckCards.empty()) return;
    if (!DeckManager::Instance) {
        throw std::logic_error("SampleMainMenu needs the DeckManager to show the deck");
    }
    const std::vector<Card*>& deck = DeckManager::Instance->currentCards();
    // A deck larger than the row is accepted and only its first cards are shown; a smaller one
    // would make deck[i] below read past the end.
    if (deck.size() < deckCards.size()) {
        throw std::logic_error("SampleMainMenu: the deck holds fewer cards than the menu shows");
    }
    std::string names;
    for (size_t i = 0; i < deckCards.size(); ++i) {
        deckCards[i]->Setup(deck[i]);
        names += (i ? "," : "") + deck[i]->cardName();
    }
    engine::Log::Info("main menu: deck " + names);
}

void SampleMainMenu::Play() { SceneTransitions::Instance().DefaultTransition(scenes::kMatchmaking); }
void SampleMainMenu::EditDeck() { SceneTransitions::Instance().DefaultTransition(scenes::kDeck); }
void SampleMainMenu::Skins() { engine::Engine::Current().scenes().LoadScene(scenes::kSkins); }
void SampleMainMenu::Chest() {
    // Every chest is paid for, with keys or in the shop: a free one behind this button would hand
    // out coins and cards without end.
    const KeyManager* keys = KeyManager::Instance;
    if (!keys || !keyChest) throw std::logic_error("SampleMainMenu needs the KeyManager and the key widget");
    if (keys->CanOpenChest()) {
        keyChest->Open();
        return;
    }
    // Short of keys, the player gets a notice with the count instead of a chest, such as "WIN FOR
    // KEYS: 3/10" for 3 held of 10.
    const std::string held = std::to_string(keys->numKeys()) + "/" + std::to_string(keys->maxKeys());
    engine::Log::Info("main menu: a chest needs every key, " + held + " held");
    ShowNotice("WIN FOR KEYS: " + held);
}
void SampleMainMenu::Store() { SceneTransitions::Instance().DefaultTransition(scenes::kShop); }

void SampleMainMenu::ComingSoon() {
    engine::Log::Info("main menu: coming soon");
    ShowNotice("COMING SOON!");
}

void SampleMainMenu::ShowNotice(const std::string& text) {
    if (noticeText) noticeText->SetText(text);
    engine::GameObject& notice = comingSoonPopup->gameObject();
    notice.SetActive(true);
    comingSoonPopup->alpha = 0;
    // Killed where it stands: an earlier run must never hide the notice this one shows.
    if (comingSoonSeq_) comingSoonSeq_->Kill(false);
    comingSoonSeq_ = engine::Tweens::NewSequence();
    comingSoonSeq_->SetTarget(notice);  // ends quietly when the menu unloads
    // The run takes 2 seconds in all: 0.5 fading in, 1 held, 0.5 fading out; the callback then
    // switches the object off.
    comingSoonSeq_->Append(engine::Tweens::Fade(*comingSoonPopup, 1, 0.5f))
        .AppendInterval(1)
        .Append(engine::Tweens::Fade(*comingSoonPopup, 0, 0.5f))
        .AppendCallback([&notice] { notice.SetActive(false); });
}

void SampleMainMenu::LoadSkin() {
    if (!SkinManager::Instance) throw std::logic_error("SampleMainMenu needs the SkinManager");
    // skinIndex is read at each call, so calling this again after the selection changes redresses
    // the same golfer.
    skin->LoadSkin(SkinManager::Instance->skinIndex);
}

}  // namespace swingshot
