/*
 * Chooses one framing per physics step and eases the camera towards it. CurrentFraming picks the
 * view from the overview flags, the watched golfer's state, the ball and the round; Follow turns
 * that choice into a target position and direction, which MoveTo and TurnTo approach bit by bit.
 * During the map overview and the moving-in shot, tweens move the camera instead, so FixedUpdate
 * leaves its position alone. The round manager's trackedPlayer decides who is watched, and the
 * flags are changed by the methods that begin and end those two shots.
 */
#include "match/GolfCameraController.h"

#include <algorithm>
#include <cmath>

#include "course/GolfBall.h"
#include "course/Green.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/MapManager.h"
#include "course/TeeOffArea.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "golfers/Aimer.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/RoundManager.h"

namespace swingshot {

namespace {

const engine::Vec3 kUp(0, 1, 0);
// Looks forward along z and down at 45 degrees. Looking normalises it, so only the direction
// counts.
const engine::Vec3 kOverviewLook(0, -1, 1);

engine::Quat Looking(const engine::Vec3& direction) { return engine::LookRotation(engine::SafeNormalize(direction), kUp); }

/// Turns `from` towards `to` by at most `maxDegrees`.
engine::Quat RotateTowards(const engine::Quat& from, const engine::Quat& to, float maxDegrees) {
    // A quaternion and its negative describe the same rotation, so the absolute value yields the
    // shorter angle. The clamp guards acos against a dot product that rounding has pushed just
    // above 1.
    const float dot = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = 2.0f * std::acos(dot) * engine::kRad2Deg;
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // Takes the allowed share of the whole turn: with 90 degrees between the two and a limit of
    // 30, the result lies one third of the way.
    return engine::Slerp(from, to, maxDegrees / angle);
}

}  // namespace

void GolfCameraController::Awake() {
    // The event is shared by greens of all scenes, including those of other worlds such as the
    // shot simulation. The scene comparison keeps this camera to its own greens, and the tag keeps
    // out other cameras.
    greenAppeared_ = Green::OnAppeared.Subscribe([this](Green& green) {
        if (gameObject().CompareTag("MainCamera") && &green.gameObject().scene() == &gameObject().scene())
            OverviewGreen(&green);
    });
}

void GolfCameraController::OnDestroy() {
    Green::OnAppeared.Unsubscribe(greenAppeared_);
}

void GolfCameraController::Start() {
    // A scene without a match session skips the opening overview, and with it the call that shows
    // Play.
    if (GameManager::Instance) OverviewMap();
}

void GolfCameraController::OverviewMap() {
    overviewingMap = true;
    // Stays 0 when there is no map or no green yet, so the overview still has a starting point.
    float z = 0;
    if (roundManager && roundManager->mapManager) {
        if (Map* map = roundManager->mapManager->GetCurrMap()) {
            if (Green* furthest = map->GetFurthestGreen()) z = furthest->transform().position().z;
        }
    }
    transform().SetPositionAndRotation(engine::Vec3(0, overviewStartHeight, z - overviewStartBack), Looking(kOverviewLook));
    // The glide takes three seconds but Play appears after one, so the player may start while the
    // camera is still moving. With the end at (0, 70, -32), the 45 degree view line meets height 0
    // at z = 38.
    engine::Tweens::Move(transform(), overviewEnd, 3.0f);
    Invoke("ShowPlay", 1.0f, [this] { ShowPlay(); });
}

void GolfCameraController::ShowPlay() {
    engine::Log::Info("camera: course overview, Play shown");
    if (onShowPlay) onShowPlay();
}

void GolfCameraController::LookAtPlayersMovingIn() {
    // Ends a glide that may still be running from OverviewMap; otherwise two tweens would pull the
    // camera to different places.
    engine::Tweens::Kill(&gameObject());
    overviewingMap = false;
    lookingAtPlayers = true;
    engine::Tweens::Move(transform(), eliminatingOffset, 1.0f);
    engine::Tweens::RotateQuaternion(transform(), Looking(eliminatingLookOffset), 1.0f);
}

void GolfCameraController::StopLookingAtPlayers() {
    engine::Log::Info("camera: following the golfers");
    // With both flags down, CurrentFraming falls through to the golfer, ball and round checks, and
    // FixedUpdate takes over the position again.
    overviewingMap = false;
    lookingAtPlayers = false;
}

void GolfCameraController::OverviewGreen(Green* green) {
    overviewingGreen = green;
    // Restarting the wait gives the newest green its full 1.5 seconds. If a second green came 1
    // second after the first, the old routine would otherwise clear it after only half a second.
    StopRoutine(overviewGreen_);
    overviewGreen_ = StartRoutine(OverviewGreenRoutine());
}

engine::Routine GolfCameraController::OverviewGreenRoutine() {
    co_await engine::WaitSeconds(1.5f);
    overviewingGreen = nullptr;
}

// Gives the place of the green selector belonging to the golfer's current tee-off area, and the
// world origin when golfer, area or selector is missing.
engine::Vec3 GolfCameraController::GetTargetGreenPosition() const {
    if (!player) return engine::Vec3(0);
    const TeeOffArea* area = player->GetCurrentTeeOffArea();
    if (!area || !area->greenSelector) return engine::Vec3(0);
    return area->greenSelector->transform().position();
}

GolfCameraController::Framing GolfCameraController::CurrentFraming() const {
    // The order is the priority: the two scripted shots beat the golfer's aim, aim beats a flying
    // ball, and the ball beats the round's state. The checks also protect Follow, which uses
    // aimerEnd in the Aim case and golfBall in the Ball case without testing them again.
    if (overviewingMap) return Framing::Overview;
    if (lookingAtPlayers) return Framing::MovingInShot;
    if (player && player->state == PlayerController::State::Aiming && player->aimer && player->aimer->aimerEnd &&
        player->aimer->aimerEnd->activeSelf()) {
        return Framing::Aim;
    }
    // A ball lost for lostBallSeconds gives up the view, and the round's state decides instead.
    // The time was counted by TrackLostBall at the end of the previous steps.
    if (player && player->golfBall && player->golfBall->hit && ballLostFor_ < lostBallSeconds) return Framing::Ball;
    const RoundManager::State round = roundManager ? roundManager->state : RoundManager::State::PreGame;
    if (round == RoundManager::State::Eliminating || round == RoundManager::State::MovingIn) return Framing::Elimination;
    if (round == RoundManager::State::GameOver) return Framing::GameOver;
    return Framing::Idle;
}

void GolfCameraController::MoveTo(const engine::Vec3& target, float weight) {
    // Covers a fixed share of the remaining distance per call. From 0 towards 10 with weight 0.08
    // the camera reaches 0.8, then 1.536, slowing as it nears the target.
    transform().SetPosition(weight * target + (1.0f - weight) * transform().position());
}

void GolfCameraController::TurnTo(const engine::Quat& target, float rate) {
    transform().SetRotation(engine::Slerp(transform().rotation(), target, rate));
}

void GolfCameraController::CommonTail(const engine::Vec3& target, float dt) {
    MoveTo(target, trackWeight);
    const engine::Vec3 forward = player && player->playerRotate ? player->playerRotate->forward() : engine::Vec3(0, 0, 1);
    // Dropping y keeps the horizon level on slopes. The 25 degree turn is multiplied on the right,
    // so it pitches the view down about the camera's own x axis, whichever way the golfer faces.
    const engine::Quat look = Looking(engine::Vec3(forward.x, 0, forward.z));
    TurnTo(look * engine::AngleAxis(25.0f, engine::Vec3(1, 0, 0)), dt * 3.0f * moveRotationWeight);
}

void GolfCameraController::FixedUpdate() {
    // Keeps the previous golfer when the round tracks nobody, so the view does not lose its
    // subject.
    if (roundManager && roundManager->trackedPlayer) player = roundManager->trackedPlayer;
    const float dt = engine::Time::fixedDeltaTime();
    const Framing framing = CurrentFraming();
    if (framing == Framing::Overview) {
        const engine::Quat base = Looking(kOverviewLook);
        const engine::Quat target =
            overviewingGreen ? RotateTowards(base, Looking(overviewingGreen->transform().position() - transform().position()), 30.0f)
                             : base;
        // The easing turn never quite arrives; closer than anyone can see (about 0.05 degrees) the
        // overview holds, so a menu over a settled view leaves the screen still.
        constexpr float kArrived = 1e-7f;
        if (1.0f - std::fabs(glm::dot(transform().rotation(), target)) < kArrived) return;
        // Turning towards a green is five times slower than turning back. With a step of 0.02 s
        // and a weight of 2, the shares are 0.004 and 0.02 per step.
        TurnTo(target, dt * (overviewingGreen ? 0.1f : 0.5f) * moveRotationWeight);
        return;
    }
    if (framing == Framing::MovingInShot || !player) return;
    Follow(framing, dt);
    // Has to come after Follow, which may have put the camera inside a hill.
    KeepAboveGround();
    TrackLostBall(dt);
}

void GolfCameraController::TrackLostBall(float dt) {
    const GolfBall* ball = player ? player->golfBall : nullptr;
    const bool lost = ball && ball->hit && (ball->hitWater || ball->transform().position().y < 0);
    // Counts only unbroken time: one step in which the ball is no longer lost sets it back to 0.
    ballLostFor_ = lost ? ballLostFor_ + dt : 0.0f;
}

void GolfCameraController::KeepAboveGround() {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find(gameObject().scene());
    if (!world) return;
    const engine::Vec3 at = transform().position();
    constexpr float kFromAbove = 200;
    engine::RaycastHit hit;
    // The ray starts 200 above the camera, so it finds the surface even when the camera is beneath
    // it, and reaches 200 below. Only the first hit counts, and triggers are passed over.
    if (!world->Raycast(at + kUp * kFromAbove, -kUp, 2 * kFromAbove, engine::Layers::kDefaultRaycastLayers, hit,
                        engine::QueryTriggerInteraction::Ignore)) {
        return;
    }
    if (!hit.collider || !hit.collider->GetComponent<engine::Terrain>()) return;
    const float lowest = hit.point.y + groundClearance;
    // Only ever lifts the camera, keeping x and z; a camera higher than the clearance is left
    // alone.
    if (at.y < lowest) transform().SetPosition(engine::Vec3(at.x, lowest, at.z));
}

void GolfCameraController::Follow(Framing framing, float dt) {
    // Needs a player, which FixedUpdate has checked. The heading comes from the part that turns
    // while aiming, when there is one.
    engine::Transform* rotate = player->playerRotate ? player->playerRotate : &player->transform();
    const engine::Vec3 forward = rotate->forward();
    const engine::Vec3 right = player->transform().right();
    switch (framing) {
        case Framing::Aim: {
            const engine::Vec3 ball = player->golfBall ? player->golfBall->GetPosition() : player->transform().position();
            if (camBehindAim) {
                // With the match scene's idleOffset of (0.8, 3.2, -6.5) this stands 7.8 m behind
                // the ball, 3.84 m up and 0.8 m to the right.
                CommonTail(ball + forward * (1.2f * idleOffset.z) + kUp * (1.2f * idleOffset.y) + right * idleOffset.x, dt);
                return;
            }
            const engine::Vec3 m = player->aimer->aimerEnd->transform().position();
            // The marker grows with distance, though more slowly, so it stays visible without
            // filling the view: 10 m gives about 0.40 and 100 m about 2.0.
            player->aimer->SetAimerEndScale(0.08f * std::pow(glm::length(m - transform().position()), 0.7f));
            // Points from the marker back to the golfer, so a positive aimingOffset.z places the
            // camera on the golfer's side, looking past the marker.
            const engine::Vec3 d = engine::SafeNormalize(player->transform().position() - m);
            const engine::Vec3 s = glm::cross(d, kUp);
            MoveTo(m + aimingOffset.x * s + aimingOffset.y * kUp + aimingOffset.z * d, aimTrackWeight);
            // With a weight of 0.35 the camera looks at a point 35 percent of the way from the
            // marker to the target green, which keeps both in the picture.
            const engine::Vec3 look = (1.0f - aimFaceHoleWeight) * m + aimFaceHoleWeight * GetTargetGreenPosition();
            TurnTo(Looking(look - transform().position()), dt * 2.0f * aimMoveRotationWeight);
            return;
        }
        case Framing::Ball: {
            const engine::Vec3 g = engine::SafeNormalize(GetTargetGreenPosition() - transform().position());
            const engine::Vec3 b = player->golfBall->GetPosition();
            // Only the horizontal part of g is used and it is not stretched back to length 1, so a
            // steep view down shortens the distance: with g = (0, -0.6, 0.8) the camera stays 8.8
            // m behind instead of 11.
            engine::Vec3 target = b - ballTrackOffset.z * engine::Vec3(g.x, 0, g.z) + ballTrackOffset.y * kUp;
            target.y = std::max(target.y, minPosY);
            MoveTo(target, ballTrackWeight);
            // The look point has the same floor as the camera, so a ball dropping below minPosY
            // does not drag the view down with it.
            const engine::Vec3 look(b.x, std::max(minPosY, b.y), b.z);
            TurnTo(Looking(look - transform().position()), dt * moveRotationWeight);
            return;
        }
        case Framing::Elimination:
            MoveTo(eliminatingOffset, trackWeight);
            TurnTo(Looking(eliminatingLookOffset), dt * 3.0f * moveRotationWeight);
            return;
        case Framing::GameOver: {
            const PlayerController* winner = roundManager ? roundManager->GetWinner() : nullptr;
            // Moves over to the winner but keeps the watched golfer's heading; without a winner
            // the watched golfer remains the subject.
            const engine::Vec3 base = winner ? winner->transform().position() : player->transform().position();
            CommonTail(base + forward * idleOffset.z + kUp * idleOffset.y + right * idleOffset.x, dt);
            return;
        }
        default: {
            const engine::Vec3 p = player->golfBall ? player->golfBall->transform().position() : player->transform().position();
            // The meter view comes closer and loses the sideways shift: 0.7 * 6.5 = 4.55 m behind
            // and 2.24 m up, straight behind the ball.
            if (player->state == PlayerController::State::Meter) {
                CommonTail(p + forward * (0.7f * idleOffset.z) + kUp * (0.7f * idleOffset.y), dt);
            } else {
                CommonTail(p + forward * idleOffset.z + kUp * idleOffset.y + right * idleOffset.x, dt);
            }
            return;
        }
    }
}

}  // namespace swingshot
