/*
 * Shows and hides the chest scene's buttons and opening count on request, and starts the
 * transition to the main menu on collect. Every method that touches a widget runs CheckWired
 * first, so a forgotten pointer gives a logic_error instead of a crash.
 */
#include "progression/ChestUI.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/SceneFlow.h"
#include "kit/SceneNames.h"

namespace swingshot {

void ChestUI::CheckWired() const {
    if (!collectButton || !openButton || !openButtonCount) {
        throw std::logic_error("ChestUI needs its collect button, open button and count");
    }
}

// Only the buttons are hidden; the count label changes through SetOpenCount and HideOpenCount.
void ChestUI::Start() {
    CheckWired();
    HideOpenButton();
    HideCollectButton();
}

void ChestUI::ShowCollectButton() {
    CheckWired();
    collectButton->gameObject().SetActive(true);
    engine::Log::Info("chest: collect shown");
}

void ChestUI::HideCollectButton() {
    CheckWired();
    collectButton->gameObject().SetActive(false);
}

void ChestUI::ShowOpenButton() {
    CheckWired();
    openButton->gameObject().SetActive(true);
}

void ChestUI::HideOpenButton() {
    CheckWired();
    openButton->gameObject().SetActive(false);
}

void ChestUI::SetOpenCount(int32_t openCount) {
    CheckWired();
    // Makes the label active again, so a new count also appears after HideOpenCount.
    openButtonCount->gameObject().SetActive(true);
    openButtonCount->SetText(std::to_string(openCount));
}

void ChestUI::HideOpenCount() {
    CheckWired();
    openButtonCount->gameObject().SetActive(false);
}

void ChestUI::Collect() {
    engine::Log::Info("chest: collect");
    SceneFlow::DefaultTransition(scenes::kMainMenu);
}

}  // namespace swingshot
