#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace swingshot {

class GameManager;
class GolfBall;
class GolfCameraController;
class PlayerController;
class RoundManager;

/// The drawn and felt side of the match scene, added beside its logic so that the same scene
/// runs headless and in a window.
namespace GameSceneLooks {

/// Outline, shadow, name plate, points label and (for the local golfer) the arrow over its head.
void AddGolfer(engine::Scene& scene, PlayerController& golfer, engine::GameObject& figure);
/// The ball's mesh, outline, trail, marker, distance label and shadow.
void AddBall(engine::Scene& scene, GolfBall& ball);
/// The aim line and the end marker of the golfer's trajectory preview.
void AddAimer(engine::Scene& scene, PlayerController& golfer);
/// Sky, light, fog, the match camera, the effect, haptics and sound services, the swipe input
/// with its wind-up gauge and finger trail. Returns the camera. `session` is null in a scene
/// without a match session (the tutorial).
GolfCameraController& AddScene(engine::Scene& scene, GameManager* session, RoundManager& round, PlayerController& local);
/// The camera's overview shows the HUD's Play button; the swipe input hides its take-shot button.
void ConnectHud(GolfCameraController& camera, GameManager& session);

}  // namespace GameSceneLooks

}  // namespace swingshot
