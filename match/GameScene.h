#pragma once
#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace swingshot {

class AimerInput;
class GolfCameraController;
class PlayerController;
class RoundManager;

/// Name of the match scene.
inline constexpr const char* kGameSceneName = "GameScene";

/// How the match scene is assembled.
struct GameSceneOptions {
    /// The local golfer is driven by the bot logic too (the headless bot match).
    bool localGolferIsBot = false;
};

/// Builds the match scene from the shipped content: session, round flow with its countdowns,
/// course manager with the course templates, shot simulation, eight golfers on their starting
/// pads with their balls, and the hand-stepped physics. Creates the player profile when none
/// exists yet.
void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options);
/// What the tutorial drives of its course.
struct TutorialCourse {
    RoundManager& round;
    PlayerController& golfer;
    AimerInput& aimerInput;
    GolfCameraController& camera;
};
/// The tutorial's course: the ordinary round flow with one golfer (the player's) and no match
/// session, so no clock ends the round; the match camera, the swipe input and the shot preview.
TutorialCourse BuildTutorialCourse(engine::Scene& scene);
/// Builds "PhysicsGameScene", the shot simulation's scene: its "Root" and the world's gravity.
void BuildPredictionScene(engine::Scene& scene);
/// Registers "GameScene" and "PhysicsGameScene" with `engine`.
void RegisterMatchScenes(engine::Engine& engine, const GameSceneOptions& options = {});

}  // namespace swingshot
