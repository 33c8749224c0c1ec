#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkView.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"
#include "kit/ComboRule.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace swingshot {

class GreenArea;
class Pin;
class GolfBallPhysics;

/// One scored shot, as the ball tells its golfer and its texts.
struct ShotScore {
    /// The shot's own points.
    int points = 0;
    /// What it adds to the golfer's round: doubled within a combo.
    int roundPoints = 0;
    bool doubled = false;
    /// Where the ball came to rest (or entered water).
    engine::Vec3 position{0};
    engine::Color color = engine::Color::White();
    /// The local player's ball.
    bool main = false;
};

/// One golfer's ball: struck with a velocity and a signed curve, flies with a decaying curve force
/// and the wind until its first contact, rolls until its smoothed speed drops below `stopSpeed`,
/// then scores the best ring it rests in (or a hole passed on the way). From the third
/// consecutive shot of 20 points or more a shot counts twice.
///
/// A networked object in an online match (a `viewId` set by the scene): its owner streams
/// `ballScore` to the other clients, and Remove takes the ball off every client. With no id it
/// stays a plain local ball.
class GolfBall : public engine::NetworkView {
public:
    /// Bonus score accumulated by AddScore; in a room, the owner's value on every client.
    int ballScore = 0;
    /// The ball's material colour (the golfer's colour; the renderer draws it).
    engine::Color ballColor = engine::Color::White();
    /// Exponentially smoothed velocity (m/s), updated every frame.
    engine::Vec3 averageVel{0};
    /// The ball's physics body; found on the ball when created.
    engine::Rigidbody* rb = nullptr;
    /// Combo trail effects; entry 1 is shown while the combo is 3 or more. Scene data.
    std::vector<engine::GameObject*> trails;
    /// The flight trail object, a child of the ball while it flies. Scene data, optional.
    engine::GameObject* trail = nullptr;
    /// Marker drawn with the ball, scaled with camera distance. Scene data, optional.
    engine::GameObject* highlight = nullptr;
    /// The distance label; its parent is the holder object under the ball. Scene data, optional.
    engine::TextLabel* distanceText = nullptr;
    /// Struck and the shot is not finished.
    bool hit = false;
    /// First contact made since the strike.
    bool collided = false;
    /// Game clock (s) at the strike.
    float hitTime = 0;
    bool hitWater = false;
    bool holeInOne = false;
    /// Where the ball entered water (world).
    engine::Vec3 hitWaterPos{0};
    /// Sideways curve force still to be applied (N).
    engine::Vec3 shotCurve{0};
    /// The shot has been scored.
    bool stopped = false;
    /// Smoothed speed (m/s) below which a ball that has made contact stops.
    float stopSpeed = 0.5f;
    /// Curve force per unit of curve factor.
    float curveAmount = 2.0f;
    /// Wind of this shot, copied from the match wind right after the strike.
    engine::Vec3 windForce{0};
    /// Outline width and colour (the renderer draws the outline).
    float outlineWidth = 0;
    engine::Color outlineColor = engine::Color::White();
    /// The outline is shown and the distance label may show.
    bool inFront = false;
    /// Rings whose trigger volumes the ball is inside, in order of entry.
    std::vector<engine::Ref<GreenArea>> currentGreenAreas;
    /// The pin of the hole passed during this shot.
    engine::Ref<Pin> holeInOnePin;
    /// Rings that no longer score for this ball.
    std::vector<engine::Ref<GreenArea>> usedGreenAreas;
    /// Points of the last scored shot, before any combo doubling.
    int points = 0;
    engine::Color pointsColor = engine::Color::White();
    /// The rigid body's drag when created, restored at every reset.
    float startDrag = 0;
    /// Consecutive scored shots of at least the combo's points in this round.
    int combo = 0;
    /// When shots count twice. Scene data.
    ComboRule comboRule;
    /// Raised once per shot when it is scored, after the combo is counted.
    engine::Event<const ShotScore&> OnShotScored;
    /// Raised by AddScore with the bonus score before and after it.
    engine::Event<int, int> OnBonus;
    /// Seconds the trail lasts (4 for the local golfer's ball).
    float trailTime = 1.0f;

    void Awake() override;
    void Start() override;
    /// Joins the room's traffic only when the scene gave the ball an id.
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// Strikes the ball with `velocity` (an impulse) and curve factor `percent`. Called by the golfer.
    void Hit(const engine::Vec3& velocity, float percent);
    /// Scores the shot once.
    void Stop();
    /// Stopped or in water.
    bool HasStopped() const { return stopped || hitWater; }
    bool DidHit() const { return hit; }
    void EndHit() { hit = false; }
    /// Where the ball entered water while in water, else the ball's position.
    engine::Vec3 GetPosition() const;
    int GetPoints() const { return points; }
    int GetCombo() const { return combo; }
    engine::Vec3 GetVelocity() const;
    engine::Vec3 GetVelocity0y() const;
    engine::Vec3 GetAverageVelocity() const { return averageVel; }
    /// Always 0: the distance label reads "0m".
    float GetDistanceFromPin() const { return 0; }
    /// Resets for a new shot (the tee-off area places the ball).
    void MoveBackToTeeOff();
    void ResetCombo();
    void ClearUsedGreenAreas() { usedGreenAreas.clear(); }
    void SetColor(const engine::Color& c);
    /// Marks the local player's ball (its trail lasts 4 s, it highlights rings and buzzes).
    void SetMain(bool main);
    bool IsMain() const { return main_; }
    void EnableInFront();
    void DisableInFront();
    void ShowDistanceText();
    void HideDistanceText();
    /// Removes the ball from view (the golfer is eliminated).
    void Hide();
    /// Adds bonus score (the ball's texts show the praise); the owner streams the new value.
    void AddScore(int amt);
    /// Destroys the ball's object on every client of the room (here only outside one).
    void Remove();
    /// The owner's streamed `ballScore`.
    void OnStreamValue(const engine::NetValue& value, int senderActor) override;
    /// The best ring the ball is in: first entered among the highest priority; null when none.
    GreenArea* GetHighestPriorityGreenArea() const;

    /// Shots scored so far (for reports), and of them those in water.
    int shotsScored() const { return shotsScored_; }

private:
    void HoleInOne(Pin* pin);
    void HitWater();
    void SetKinematic();
    void AssignPoints();
    void UpdateParticles();
    GolfBallPhysics* physics() const;
    engine::Camera* MainCamera();

    int shotsScored_ = 0;
    bool main_ = false;
    // What Update last wrote into distanceText, and for which distance.
    float labelDistance_ = 0;
    std::string labelText_;
    engine::Ref<engine::Camera> camera_;
    uint64_t nextCameraLookup_ = 0;
};

}  // namespace swingshot
