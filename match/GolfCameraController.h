#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace swingshot {

class Green;
class PlayerController;
class RoundManager;

/// The match camera, on the main camera's object. It opens with a course overview, takes the
/// move-in shot when the match starts, and then every physics step picks one framing from the
/// round and golfer states and moves towards its target position and rotation by fixed
/// per-step weights. It follows `player`: the local golfer, later the spectated one.
class GolfCameraController : public engine::Component {
public:
    /// The framing chosen for one physics step, in the order the cases are tested.
    enum class Framing { Overview, MovingInShot, Aim, Ball, Elimination, GameOver, Idle };

    /// Rotation speed factor of the overview, ball and idle framings. Scene data.
    float moveRotationWeight = 1;
    /// Rotation speed factor of the aim framing. Scene data.
    float aimMoveRotationWeight = 1;
    /// Share of the target position taken per step while the ball flies. Scene data.
    float ballTrackWeight = 0.1f;
    /// The same for the idle, behind-aim and elimination framings. Scene data.
    float trackWeight = 0.1f;
    /// The same for the aim framing. Scene data.
    float aimTrackWeight = 0.1f;
    /// How far the aim look point moves from the end marker towards the green (0 to 1). Scene data.
    float aimFaceHoleWeight = 0.3f;
    /// Ball framing: y height above the ball, z distance behind it away from the green. Scene data.
    engine::Vec3 ballTrackOffset{0, 4, 8};
    /// World position of the elimination and move-in view. Scene data.
    engine::Vec3 eliminatingOffset{0, 20, -30};
    /// Idle framing from the golfer: x along its right, y up, z along its aim. Scene data.
    engine::Vec3 idleOffset{0, 3, -6};
    /// Aim framing from the end marker: x sideways, y up, z towards the golfer. Scene data.
    engine::Vec3 aimingOffset{0, 6, 10};
    /// Look direction of the elimination and move-in view. Scene data.
    engine::Vec3 eliminatingLookOffset{0, -0.5f, 1};
    /// The round flow, for its state, course and followed golfer. Scene data.
    RoundManager* roundManager = nullptr;
    /// The golfer followed.
    PlayerController* player = nullptr;
    /// The opening overview is running.
    bool overviewingMap = false;
    /// The move-in shot is running; the per-step framing is suspended.
    bool lookingAtPlayers = false;
    /// Lowest height of the target and of the look point while the ball flies. Scene data.
    float minPosY = 2;
    /// A green being revealed during the overview, none otherwise.
    Green* overviewingGreen = nullptr;
    /// While aiming, stay behind the golfer instead of framing the end marker. Scene data.
    bool camBehindAim = false;
    /// The overview's first pose: this high, this far before the furthest green. Scene data.
    float overviewStartHeight = 180;
    float overviewStartBack = 30;
    /// Where the overview glides to over 3 s. Scene data.
    engine::Vec3 overviewEnd{0, 140, -10};
    /// Called by ShowPlay: the HUD shows its Play button. Scene data.
    std::function<void()> onShowPlay;

    /// Turns to each green of its scene as it appears.
    void Awake() override;
    /// Opens with the overview when a match session exists.
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    /// Places the camera high over the course and glides it back; ShowPlay after 1 s.
    void OverviewMap();
    void ShowPlay();
    /// Glides to the elimination view over 1 s while the pads move in. Called by the session's Play.
    void LookAtPlayersMovingIn();
    /// Ends the overview and the move-in shot; per-step framing resumes. Called when the round starts.
    void StopLookingAtPlayers();
    /// Turns the overview towards `green` for 1.5 s. Called when a green appears.
    void OverviewGreen(Green* green);
    void SetPlayer(PlayerController* p) { player = p; }
    /// World position of the green slot of the golfer's current tee-off area; zero without one.
    engine::Vec3 GetTargetGreenPosition() const;
    /// The framing the next physics step applies.
    Framing CurrentFraming() const;

private:
    void MoveTo(const engine::Vec3& target, float weight);
    void TurnTo(const engine::Quat& target, float rate);
    void CommonTail(const engine::Vec3& target, float dt);
    engine::Routine OverviewGreenRoutine();
    engine::RoutineId overviewGreen_ = 0;
    engine::SubscriptionId greenAppeared_ = 0;
};

}  // namespace swingshot
