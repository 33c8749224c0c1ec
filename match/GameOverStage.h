#pragma once
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace swingshot {

class GameOverUI;

/// The two golfers of the game-over screen, in the skins the roster gives them: the local player
/// on the left, the first opponent on the right, facing the camera. Made when the scene starts
/// (the skins exist by then) and handed to the screen's sides, so they grow and shrink with them.
class GameOverStage : public engine::Component {
public:
    /// The screen whose sides the golfers join. Scene data.
    GameOverUI* screen = nullptr;
    /// Distance of each golfer from the middle, metres. Scene data.
    float golferX = 1.0f;

    /// Needs the SkinManager; with no local player and opponent in the roster it places nobody.
    void Start() override;

private:
    engine::GameObject& PlaceGolfer(const char* name, int skinIndex, float x);
};

}  // namespace swingshot
