#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// "TutorialScene": the first course with the player's golfer alone, the round flow, the swipe
/// hints, the try-again and try-yourself captions and the end panel with Continue.
void BuildTutorialScene(engine::Scene& scene);

}  // namespace swingshot
