/*
 * Follows one gesture from pointer down to pointer up, remembering the pressed button between
 * frames through a Ref. The press is handled before the release, so a tap that starts and ends
 * within one frame still raises all three events in order.
 */
#include "engine/ui/UiEventModule.h"

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTree.h"

namespace engine {

void UiEventModule::OnFrameBegin() {
    const InputState& in = Input::State();
    if (in.pointerPressed()) {
        if (Button* b = UiTree::ButtonAt(engine_.scenes().loadedScenes(), in.pointerPosition())) {
            pressed_ = Ref<Button>(b);
            b->pressed_ = true;
            b->clickCancelled_ = false;
            b->onPress.Invoke();
        }
    }
    if (in.pointerReleased()) {
        Button* b = pressed_.Get();
        // Cleared before the events, so their handlers already see no pressed button.
        pressed_.Reset();
        if (b) {
            b->pressed_ = false;
            b->onRelease.Invoke();
            // Tested after onRelease, so a handler that covers or locks the button prevents the
            // click.
            const bool over = UiTree::ButtonAt(engine_.scenes().loadedScenes(), in.pointerPosition()) == b;
            if (over && !b->clickCancelled_) b->onClick.Invoke();
        }
    }
}

}  // namespace engine
