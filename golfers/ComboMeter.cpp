/*
 * Polls the player each frame, shows or hides the gauge by the player's state and passes the combo
 * on to SetComboCount, which runs while hidden too.
 */
#include "golfers/ComboMeter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "golfers/PlayerController.h"
#include "kit/Pulse.h"

namespace swingshot {

void ComboMeter::Update() {
    if (!player) return;
    using State = PlayerController::State;
    const bool shown = player->state == State::Idling || player->state == State::Aiming || player->state == State::TakingShot;
    if (container && container->activeSelf() != shown) container->SetActive(shown);
    SetComboCount(player->GetCombo());
}

void ComboMeter::SetComboCount(int count) {
    const float fill = static_cast<float>(count) / 3.0f;
    if (progressBar) progressBar->fillAmount = fill;
    // The flag makes pulsing start and stop only on a crossing: 2 gives 0.67, 3 gives 1 and starts
    // it, and staying at 3 does nothing more.
    if (fill >= 1 && !full) {
        full = true;
        if (multiplyerText) multiplyerText->StartPulsing();
    } else if (fill < 1 && full) {
        full = false;
        if (multiplyerText) {
            multiplyerText->StopPulsing();
            multiplyerText->transform().SetLocalScale(engine::Vec3(1));
        }
    }
}

}  // namespace swingshot
