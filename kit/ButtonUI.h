#pragma once
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace swingshot {

/// An animated button: press and release scaling by curves, a glare that sweeps across it every
/// 2 s, and enabled/disabled looks. Sits on the object of an engine::Button, whose press and
/// release it listens to.
class ButtonUI : public engine::Component {
public:
    /// The glare sweeps while the button is enabled. Scene data.
    bool glareEnabled = false;
    /// The glare stripe, a child of the button. Optional scene data.
    engine::Image* glare = nullptr;
    /// The caption. Optional scene data.
    engine::TextLabel* buttonText = nullptr;
    /// An icon. Optional scene data.
    engine::Image* buttonImage = nullptr;
    /// The face whose colour is the button colour. Scene data.
    engine::Image* buttonFront = nullptr;
    /// Scale factor over normalised time 0-1. Scene data.
    engine::AnimationCurve pressCurve;
    /// Scale factor of the release over normalised time 0-1. Scene data.
    engine::AnimationCurve releaseCurve;
    /// The button's rectangle size, canvas units; zero until read when created.
    engine::Vec2 size{0};
    /// The button's scale when created.
    engine::Vec3 startingScale{1};
    /// The glare routine runs.
    bool glareShowing = false;

    /// Reads scale and size, places the glare and listens to the button; throws std::logic_error
    /// without an engine::Button or a face.
    void Awake() override;
    /// Stops listening to the button.
    void OnDestroy() override;
    /// A disabled object stops the glare routine; it must start again when shown.
    void OnEnable() override;
    /// Forgets the glare routine the engine stopped.
    void OnDisable() override;

    /// Bound to the pointer going down: restarts the press animation (only while enabled).
    void Pressed();
    /// Bound to the pointer going up: restarts the release animation (only while enabled).
    void Released();
    /// Sets the caption, when there is one.
    void SetButtonText(const std::string& text);
    /// Colours the face.
    void SetButtonColor(const engine::Color& color);
    /// Takes presses again, full alpha, glare when enabled.
    void Enable();
    /// Ignores presses; face, caption and icon at alpha 0.7 when `dim`, else 1; no glare.
    void Disable(bool dim);
    /// Glare on from now, and sweeping.
    void EnableGlare();
    /// Glare off and back at the left.
    void DisableGlare();

private:
    void ShowGlare();
    void HideGlare();
    void PlaceGlare(float x);
    void SetAlphas(float alpha);
    bool interactable() const;
    engine::Routine GlareRoutine();
    engine::Routine ScaleRoutine(bool press);
    engine::Button* button_ = nullptr;
    engine::RoutineId glare_ = 0, press_ = 0, release_ = 0;
    float glareAlpha_ = 1.0f;
    engine::SubscriptionId onPress_ = 0, onRelease_ = 0;
};

}  // namespace swingshot
