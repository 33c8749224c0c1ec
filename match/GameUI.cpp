#include "match/GameUI.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/HapticManager.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

void GameUI::Awake() {
    if (!continueButton || !playButton || !takeShotButton || !roundText || !remainingText || !placeText ||
        !spectatingText || !eliminatedContainer || !wonContainer || !menuContainer || !windContainer || !waitingText ||
        !crownsCount) {
        throw std::logic_error("GameUI: every button, text and panel must be set in the scene");
    }
    playClick_ = playButton->onClick.Subscribe([this] { Play(); });
    continueClick_ = continueButton->onClick.Subscribe([this] { Continue(); });
}

void GameUI::OnDestroy() {
    if (playButton) playButton->onClick.Unsubscribe(playClick_);
    if (continueButton) continueButton->onClick.Unsubscribe(continueClick_);
}

void GameUI::Start() {
    HideTakeShotButton();
    HideContinueButton();
    HidePlayButton();
    HideWind();
    HideRoundText();
    HideWaitingText();
    crownsCount->SetText(std::to_string(PlayerProfile::Instance ? PlayerProfile::Instance->wins() : 0));
}

void GameUI::SetShown(engine::GameObject* object, bool shown) { object->SetActive(shown); }

void GameUI::ShowTakeShotButton() { SetShown(&takeShotButton->gameObject(), true); }
void GameUI::HideTakeShotButton() { SetShown(&takeShotButton->gameObject(), false); }
void GameUI::ShowContinueButton() { SetShown(&continueButton->gameObject(), true); }
void GameUI::HideContinueButton() { SetShown(&continueButton->gameObject(), false); }
void GameUI::ShowPlayButton() { SetShown(&playButton->gameObject(), true); }
void GameUI::HidePlayButton() { SetShown(&playButton->gameObject(), false); }

void GameUI::ShowRoundText(const std::string& text) {
    roundText->SetText(text);
    SetShown(&roundText->gameObject(), true);
}

void GameUI::HideRoundText() { SetShown(&roundText->gameObject(), false); }

std::string GameUI::RemainingText(int remaining) {
    if (remaining == 1) return "WINNER";
    return std::to_string(remaining) + "剩余";
}

std::string GameUI::PlaceText(int place) {
    switch (place) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(place) + "th";
    }
}

void GameUI::SetRemaining(int remaining) { remainingText->SetText(RemainingText(remaining)); }
void GameUI::SetRemainingText(const std::string& text) { remainingText->SetText(text); }

void GameUI::ShowEliminated(int place) {
    placeText->SetText(PlaceText(place));
    SetShown(eliminatedContainer, true);
}

void GameUI::ShowWon() { SetShown(wonContainer, true); }
void GameUI::SetSpectatingName(const std::string& playerName) { spectatingText->SetText(" " + playerName); }
void GameUI::ShowWind() { SetShown(windContainer, true); }
void GameUI::HideWind() { SetShown(windContainer, false); }
void GameUI::ShowWaitingText() { SetShown(&waitingText->gameObject(), true); }
void GameUI::HideWaitingText() { SetShown(&waitingText->gameObject(), false); }

void GameUI::Play() {
    engine::Log::Info("HUD: Play");
    SetShown(menuContainer, false);
    if (!GameManager::Instance) throw std::logic_error("GameUI: Play pressed in a scene without a match session");
    GameManager::Instance->Play();
    HapticManager::Medium();
}

void GameUI::Continue() {
    engine::Log::Info("HUD: Continue");
    engine::Engine::Current().scenes().LoadScene(kGameSceneName);
    HapticManager::Medium();
}

}  // namespace swingshot
