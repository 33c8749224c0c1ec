/*
 * Runs a looping scale tween on the hand while the hint is up. Awake hides the object; Show and
 * Hide then switch it, and the showing flag makes a repeated call do nothing, so a second Show
 * starts no second loop.
 */
#include "match/ControlsHelper.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace swingshot {

void ControlsHelper::Awake() {
    // The hand has to be set before the component wakes.
    if (!hand) throw std::logic_error("ControlsHelper: hand must be set");
    if (auto* rect = hand->GetComponent<engine::RectTransform>()) handStartPos = engine::Vec3(rect->anchoredPosition, 0);
    else handStartPos = hand->transform().localPosition();
    gameObject().SetActive(false);
}

void ControlsHelper::OnDestroy() {
    if (handScaleSequence) handScaleSequence->Kill();
}

void ControlsHelper::Show() {
    if (showing) return;
    showing = true;
    gameObject().SetActive(true);
    engine::Transform& t = hand->transform();
    handScaleSequence = engine::Tweens::NewSequence();
    // One round lasts 2.2 s: 0.1 growing to full size, 1 of rest, 0.1 shrinking to 0.8, 1 of rest.
    handScaleSequence->Append(engine::Tweens::Scale(t, 1.0f, 0.1f))
        .AppendInterval(1.0f)
        .Append(engine::Tweens::Scale(t, 0.8f, 0.1f))
        .AppendInterval(1.0f);
    handScaleSequence->SetLoops(-1);
}

void ControlsHelper::Hide() {
    if (!showing) return;
    showing = false;
    if (handScaleSequence) handScaleSequence->Kill();
    handScaleSequence.reset();
    gameObject().SetActive(false);
}

}  // namespace swingshot
