#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

class HumanoidAnimationControl;
class GolfClub;
class GolfBall;
class Aimer;
class BotGolfer;
class TeeOff;
class TeeOffArea;
class Map;

/// One golfer of a match, local or computer-driven: its shot cycle, aim velocity, round points,
/// tee-off place and elimination. A bot (`isBot`) is driven every frame by the BotGolfer on the
/// same object. What the golfer needs of its match it asks the GolferHost.
class PlayerController : public engine::Component {
public:
    enum class State : int32_t {
        MovingIn = 0,
        Idling = 1,
        Aiming = 2,
        Meter = 3,
        TakingShot = 4,
        Eliminated = 5,
    };

    State state = State::MovingIn;
    /// The animated character. Scene data.
    HumanoidAnimationControl* humanoidAnimationControl = nullptr;
    /// Gives the shot's largest speed and launch pitch. Scene data.
    GolfClub* golfClub = nullptr;
    /// The golfer's own ball. Scene data.
    GolfBall* golfBall = nullptr;
    /// Velocity (m/s) the next shot will be struck with.
    engine::Vec3 shotVelocity{0};
    /// Shows the round points after a round. Scene data.
    engine::TextLabel* distanceText = nullptr;
    /// The local player's golfer. Scene data.
    bool isMain = false;
    /// Driven by the bot logic. Scene data.
    bool isBot = false;
    /// Trajectory preview. Scene data.
    Aimer* aimer = nullptr;
    /// Game clock (s) when the current aim started.
    float aimTime = 0;
    /// The part of the character that turns toward the aim. Scene data.
    engine::Transform* playerRotate = nullptr;
    /// The golfer's colour. Scene data.
    engine::Color playerColor = engine::Color::White();
    /// The golfer's own pad. Scene data.
    TeeOff* teeOff = nullptr;
    /// Curve factor of the current shot, handed to the ball.
    float percent = 0;
    /// Finishing place counted from 1, set at elimination; 0 for the winner.
    int place = 0;
    /// Colour of the points label by rank. Scene data.
    engine::Gradient distanceGradient;
    /// The golfer's displayed name. Scene data.
    engine::TextLabel* nameText = nullptr;
    /// Marker shown over the local player's golfer only. Scene data.
    engine::GameObject* mainPlayerArrow = nullptr;
    /// Points scored in the current round.
    int points = 0;
    /// Shots allowed; no step of the match consumes it.
    int shotsLeft = 3;
    /// The next shot has been scheduled.
    bool nextShot = false;
    /// The area whose place the golfer holds.
    TeeOffArea* currentTeeOffArea = nullptr;
    /// The pad that is the golfer's parent when the scene starts.
    TeeOff* startingTeeOff = nullptr;
    /// On, or returning to, its own pad: a scheduled next shot must not move it.
    bool atStartingTeeOff = true;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The bot's brain on this golfer's object (added on first use when the scene has none).
    BotGolfer& bot();

    /// Enters Idling (wind-up pose 0, idle animation). Called by the round flow and the input.
    void Idle();
    /// Enters Aiming, only while the match's round is Shooting.
    void Aim();
    /// Character wind-up pose at `p`² (p in [0, 1]). Called by the swipe input.
    void WindUp(float p);
    /// Sets the shot velocity from an aim vector: its horizontal length along the facing direction
    /// and its vertical part, capped at the club's power.
    void SetShotVelocity(const engine::Vec3& aimerVelocity);
    /// Enters the power meter.
    void Meter();
    /// Starts the swing with curve factor `percent`; the swing's contact event strikes the ball.
    void TakeShot(float percent);
    /// The swing's contact: strikes the ball. Ignored outside TakingShot, and once the round has
    /// stopped shooting (a swing begun just before the countdown ended does not strike).
    void HitBall();
    /// Cancels an aim or meter; called when the countdown ends.
    void EndAimingAndMeter();
    /// Takes a free tee-off place in another area of the course and faces its green.
    void MoveToAvailableTeeOff();
    /// Returns to the own pad once the ball rests; no further shot this round.
    void MoveToStartingTeeOffWhenShotFinished();
    /// Prepares for a new round: idle, label hidden, points 0, used rings cleared.
    void ResetRound();
    /// Leaves the match; `place` becomes `remainingPlayers` (those still in it) + 1.
    void Eliminate(int remainingPlayers);
    /// Shows the round points coloured by rank position (0 best, 1 worst).
    void ShowPointsText(int pts, float colorPercent);
    /// Shows the points in white.
    void ShowPointsText(int pts);
    void HideDistanceText();
    void UpdatePlayerColor();
    void SetPlayerColor(const engine::Color& color);
    /// The ball's current combo count.
    int GetCombo() const;
    engine::Vec3 GetShotVelocity() const { return shotVelocity; }
    TeeOffArea* GetCurrentTeeOffArea() const { return currentTeeOffArea; }
    /// Pad move-in after `delay` seconds.
    void MoveIn(float delay);
    void MoveBallBack();
    void Reset() { Idle(); }
    /// Stops the ball.
    void EndIdle();
    /// The course of this round: the host's, or in a scene without a match the scene's own.
    Map* CurrentMap() const;

    /// The displayed name (the label's text, or the object's name without a label).
    std::string DisplayName() const;
    /// Number of shots struck this match (for reports).
    int shotsTaken() const { return shotsTaken_; }
    /// Game clock (s) of the most recent strike, -1 before the first.
    double lastShotTime() const { return lastShotTime_; }

private:
    void NextShot();
    void GolfDrive();
    engine::Routine MoveToStartingTeeOffRoutine();

    BotGolfer* bot_ = nullptr;
    engine::SubscriptionId scored_ = 0;
    int shotsTaken_ = 0;
    double lastShotTime_ = -1;
};

}  // namespace swingshot
