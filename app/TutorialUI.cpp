/*
 * Shows and hides the tutorial's panels on request and loads the game scene on Continue. It makes
 * no decisions of its own about when a panel appears.
 */
#include "app/TutorialUI.h"

#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "kit/HapticManager.h"
#include "kit/SceneNames.h"

namespace swingshot {

void TutorialUI::Start() {
    // Checked first because the hide calls below, and the later show calls, use these pointers
    // without testing them.
    if (!continueButton || !takeShotButton || !windContainer || !takeShotHelper || !meterHelper || !endOfShotContainer) {
        throw std::logic_error("TutorialUI is missing one of its panels");
    }
    // The meter hint and end panel are not touched here, so they must already be inactive when the
    // scene is built.
    HideTakeShotButton();
    HideContinueButton();
    HideWind();
}

void TutorialUI::Continue() {
    engine::Engine::Current().scenes().LoadScene(scenes::kGame);
    HapticManager::Medium();
}

void TutorialUI::ShowTakeShotButton() {
    takeShotButton->gameObject().SetActive(true);
    takeShotHelper->SetActive(true);
}
void TutorialUI::HideTakeShotButton() {
    takeShotButton->gameObject().SetActive(false);
    takeShotHelper->SetActive(false);
}
void TutorialUI::ShowMeterHelper() { meterHelper->SetActive(true); }
void TutorialUI::HideMeterHelper() { meterHelper->SetActive(false); }
void TutorialUI::ShowContinueButton() { continueButton->gameObject().SetActive(true); }
void TutorialUI::HideContinueButton() { continueButton->gameObject().SetActive(false); }
void TutorialUI::ShowWind() { windContainer->SetActive(true); }
void TutorialUI::HideWind() { windContainer->SetActive(false); }
void TutorialUI::ShowEndOfShotContainer() { endOfShotContainer->SetActive(true); }
void TutorialUI::HideEndOfShotContainer() { endOfShotContainer->SetActive(false); }

}  // namespace swingshot
