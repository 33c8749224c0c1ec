#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace swingshot {

/// The tutorial's panels and buttons. Starts with the take-shot button and its hint, Continue and
/// the wind hidden.
class TutorialUI : public engine::Component {
public:
    engine::Button* continueButton = nullptr;
    engine::Button* takeShotButton = nullptr;
    engine::GameObject* windContainer = nullptr;
    engine::GameObject* takeShotHelper = nullptr;
    engine::GameObject* meterHelper = nullptr;
    engine::GameObject* endOfShotContainer = nullptr;

    void Start() override;

    /// Into the match, at once, with a medium pulse.
    void Continue();
    /// The take-shot button together with its hint.
    void ShowTakeShotButton();
    void HideTakeShotButton();
    void ShowMeterHelper();
    void HideMeterHelper();
    void ShowContinueButton();
    void HideContinueButton();
    void ShowWind();
    void HideWind();
    void ShowEndOfShotContainer();
    void HideEndOfShotContainer();
};

}  // namespace swingshot
