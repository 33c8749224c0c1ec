/*
 * Sweeps the hand's anchored height up and drops it back in an endless loop while the hint is up.
 * Awake records the position and hides the object; Show and Hide switch it and do nothing when it
 * is already in that state. HandRect throws when the hand has no RectTransform.
 */
#include "match/ControlsHelper2.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace swingshot {

namespace {
engine::RectTransform& HandRect(engine::GameObject* hand) {
    auto* rect = hand ? hand->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) throw std::logic_error("ControlsHelper2: hand must be a UI element with a RectTransform");
    return *rect;
}
}  // namespace

void ControlsHelper2::Awake() {
    handStartPos = engine::Vec3(HandRect(hand).anchoredPosition, 0);
    gameObject().SetActive(false);
}

void ControlsHelper2::OnDestroy() {
    if (handMoveSequence) handMoveSequence->Kill();
}

void ControlsHelper2::Show() {
    if (showing) return;
    showing = true;
    gameObject().SetActive(true);
    engine::RectTransform& rect = HandRect(hand);
    handMoveSequence = engine::Tweens::NewSequence();
    // Half a second up to 200, then 0.01 s back to -430, which looks like a jump.
    handMoveSequence->Append(engine::Tweens::AnchorMoveY(rect, kTopY, 0.5f))
        .Append(engine::Tweens::AnchorMoveY(rect, kBottomY, 0.01f));
    handMoveSequence->SetLoops(-1);
}

void ControlsHelper2::Hide() {
    if (!showing) return;
    showing = false;
    // The sweep may be anywhere when it stops; with this the next one starts at the bottom.
    HandRect(hand).anchoredPosition.y = kBottomY;
    if (handMoveSequence) handMoveSequence->Kill();
    handMoveSequence.reset();
    gameObject().SetActive(false);
}

}  // namespace swingshot
