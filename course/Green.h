#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace swingshot {

class GreenArea;
class Pin;

/// One floating green: a pin and its scoring rings. Its rings scale in once the main camera is at
/// least 20 units behind it along z (at once when there is no main camera, as in a headless run).
class Green : public engine::Component {
public:
    Pin* pin = nullptr;
    /// Rings in the order they appear.
    std::vector<GreenArea*> greenAreas;
    /// The beam effect that marks the green is playing (the renderer draws it).
    bool beamPlaying = false;

    /// Raised when a green has come into view and begins to scale in (the match camera turns to it).
    static engine::Event<Green&> OnAppeared;

    void Start() override;

    void ScaleIn();
    void ScaleOut();
    void Show();
    void Hide();
    void ShowBeamParticles() { beamPlaying = true; }
    void HideBeamParticles() { beamPlaying = false; }
    /// Every ring's projector on.
    void Reset();
    /// The rings have been told to scale in.
    bool appeared() const { return appeared_; }

private:
    engine::Routine AppearRoutine();
    engine::Routine ScaleRoutine(bool in);
    bool appeared_ = false;
    engine::RoutineId scale_ = 0;
};

}  // namespace swingshot
