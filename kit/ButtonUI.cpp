/*
 * Animates a button's scale on press and release and sweeps a glare stripe across its face. Awake
 * subscribes to the button's events and records the resting scale and glare opacity that the later
 * steps build on. The glare runs as an endless routine, guarded by glareShowing so that only one
 * is started, and it follows both glareEnabled and the button's interactable state.
 */
#include "kit/ButtonUI.h"

#include <cmath>
#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

void ButtonUI::Awake() {
    button_ = GetComponent<engine::Button>();
    if (!button_) throw std::logic_error("ButtonUI on '" + gameObject().name + "' needs an engine::Button");
    if (!buttonFront) throw std::logic_error("ButtonUI on '" + gameObject().name + "' needs its face image");
    // The scale routines multiply this value and not the current scale, so an interrupted
    // animation cannot build up an error.
    startingScale = transform().localScale();
    if (glare) glareAlpha_ = glare->color.a;
    // The glare starts off the left edge with whatever size the scene gave, then the real size is read.
    PlaceGlare(-size.x);
    if (auto* rect = GetComponent<engine::RectTransform>()) size = rect->rect().size;
    onPress_ = button_->onPress.Subscribe([this] { Pressed(); });
    onRelease_ = button_->onRelease.Subscribe([this] { Released(); });
}

void ButtonUI::OnDestroy() {
    // Without a button Awake threw before subscribing, so there is nothing to undo.
    if (!button_) return;
    button_->onPress.Unsubscribe(onPress_);
    button_->onRelease.Unsubscribe(onRelease_);
}

void ButtonUI::OnEnable() {
    if (glareEnabled && interactable()) ShowGlare();
}

void ButtonUI::OnDisable() {
    // The engine has stopped the routine; forget it so that the next enable starts it again.
    glareShowing = false;
    glare_ = 0;
}

// False as well while button_ is still null, before Awake has found it.
bool ButtonUI::interactable() const { return button_ && button_->interactable; }

void ButtonUI::PlaceGlare(float x) {
    if (!glare) return;
    if (auto* rect = glare->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = engine::Vec2(x, 0);
        // Nothing clips the face's children, so the stripe only shows while it lies wholly on it.
        const float half = rect->rect().size.x * 0.5f;
        // With a face 200 wide and a stripe 40 wide, x = -70 gives 70 + 20 = 90, within 100, so it
        // shows; x = -100 gives 120 and hides it.
        glare->color.a = std::abs(x) + half <= size.x * 0.5f ? glareAlpha_ : 0.0f;
    } else {
        glare->transform().SetLocalPosition(engine::Vec3(x, 0, 0));
    }
}

engine::Routine ButtonUI::GlareRoutine() {
    for (;;) {
        for (int i = 0; i <= 40; ++i) {
            // Runs from -size.x at i = 0 through the centre at i = 20 to +size.x at i = 40, one
            // step a frame.
            PlaceGlare(size.x * (2.0f * static_cast<float>(i) / 40.0f) - size.x);
            co_await engine::WaitFrame();
        }
        co_await engine::WaitSeconds(2.0f);
    }
}

void ButtonUI::ShowGlare() {
    // The sweep only moves a stripe on screen; where nothing is drawn it would move it for no one.
    if (glareShowing || !glare || engine::Engine::Current().headless()) return;
    glareShowing = true;
    glare_ = StartRoutine(GlareRoutine());
}

void ButtonUI::HideGlare() {
    if (!glareShowing) return;
    StopRoutine(glare_);
    glare_ = 0;
    glareShowing = false;
    // Parks the stripe at the start of its sweep, so that it does not stay where the routine
    // stopped.
    PlaceGlare(-size.x);
}

void ButtonUI::EnableGlare() {
    glareEnabled = true;
    ShowGlare();
}

void ButtonUI::DisableGlare() {
    glareEnabled = false;
    HideGlare();
}

engine::Routine ButtonUI::ScaleRoutine(bool press) {
    const int steps = press ? 8 : 10;
    for (int i = 0; i <= steps; ++i) {
        // Both forms run t from 0 to exactly 1: eight steps of 0.125 for a press, ten of 0.1 for a
        // release.
        const float t = press ? static_cast<float>(i) * 0.125f : static_cast<float>(i) / 10.0f;
        const float k = (press ? pressCurve : releaseCurve).Evaluate(t);
        transform().SetLocalScale(startingScale * k);
        // No wait after the last step, so the routine ends in the frame that sets the final scale.
        if (i < steps) co_await engine::WaitFrame();
    }
}

void ButtonUI::Pressed() {
    if (!interactable()) return;
    StopRoutine(press_);
    press_ = StartRoutine(ScaleRoutine(true));
}

void ButtonUI::Released() {
    if (!interactable()) return;
    StopRoutine(release_);
    release_ = StartRoutine(ScaleRoutine(false));
}

void ButtonUI::SetButtonText(const std::string& text) {
    if (buttonText) buttonText->SetText(text);
}

void ButtonUI::SetButtonColor(const engine::Color& color) { buttonFront->color = color; }

void ButtonUI::SetAlphas(float alpha) {
    buttonFront->SetAlpha(alpha);
    if (buttonText) buttonText->SetAlpha(alpha);
    if (buttonImage) buttonImage->SetAlpha(alpha);
}

void ButtonUI::Enable() {
    button_->interactable = true;
    SetAlphas(1.0f);
    if (glareEnabled) ShowGlare();
}

void ButtonUI::Disable(bool dim) {
    button_->interactable = false;
    // Without dim the button stops responding but keeps its full opacity.
    SetAlphas(dim ? 0.7f : 1.0f);
    HideGlare();
}

}  // namespace swingshot
