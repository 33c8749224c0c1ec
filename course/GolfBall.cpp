/*
 * Drives one ball through a shot and scores it. Hit releases the frozen body and applies the
 * impulse; FixedUpdate then bends the flight until the first landing and watches for the ball
 * coming to rest. Collisions and triggers only record what happened: landing, water, hole, and the
 * green areas the ball is inside. Stop turns that record into points, updates the combo and raises
 * OnShotScored, once per shot because of the `stopped` flag. MoveBackToTeeOff clears the shot
 * state for the next one. The total score changes through AddScore on the owner and arrives
 * through OnStreamValue on other copies.
 */
#include "course/GolfBall.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "course/EffectsManager.h"
#include "course/GolfBallPhysics.h"
#include "course/GreenArea.h"
#include "course/Pin.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "kit/HapticManager.h"

namespace swingshot {

void GolfBall::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    if (!rb) throw std::logic_error("ball '" + gameObject().name + "' has no Rigidbody");
    // Kept so that MoveBackToTeeOff can restore the drag if it was changed during a shot.
    startDrag = rb->drag;
}

void GolfBall::Start() {
    // The ball stays frozen until Hit releases it.
    rb->SetKinematic(true);
    HideDistanceText();
    DisableInFront();
}

engine::Camera* GolfBall::MainCamera() {
    if (engine::Camera* c = camera_.Get()) return c;
    // Finding the camera walks every object: look again only about once a second.
    if (engine::Time::frameCount() >= nextCameraLookup_) {
        // The next lookup is scheduled even when none is found, so a scene without a camera costs
        // one search per 60 frames. A camera that appears in between can go unnoticed for that
        // long.
        nextCameraLookup_ = engine::Time::frameCount() + 60;
        camera_ = engine::Ref<engine::Camera>(engine::Camera::main());
    }
    return camera_.Get();
}

GolfBallPhysics* GolfBall::physics() const {
    return GetComponent<GolfBallPhysics>();
}

// Begins a shot. `velocity` is applied as an impulse, and `percent` scales how strongly the flight
// curves.
void GolfBall::Hit(const engine::Vec3& velocity, float percent) {
    stopped = hitWater = holeInOne = collided = false;
    hit = true;
    hitWaterPos = engine::Vec3(0);
    // A previous shot may have left the trail detached at the water, so it is brought back to the
    // ball.
    if (trail) {
        trail->transform().SetParent(&transform(), true);
        trail->transform().SetPosition(transform().position());
    }
    // The body has to be dynamic before the impulse, since a kinematic body does not respond to
    // forces.
    rb->SetKinematic(false);
    rb->AddForce(velocity, engine::ForceMode::Impulse);
    if (main_) engine::Log::Info("ball '" + gameObject().name + "' struck, speed " + std::to_string(glm::length(velocity)));
    hitTime = engine::Time::time();
    // The curve force is horizontal and at right angles to the shot. For velocity (0, 5, 10) the
    // direction is (0, 0, 1) and the perpendicular (1, 0, 0); a curveAmount of 2 at percent 0.5
    // then gives (-1, 0, 0).
    const engine::Vec3 d = engine::SafeNormalize(engine::Vec3(velocity.x, 0, velocity.z));
    shotCurve = -curveAmount * percent * engine::Vec3(d.z, 0, -d.x);
    if (GolfBallPhysics* p = physics()) p->hasHit = true;
}

void GolfBall::FixedUpdate() {
    // Requiring a landing first keeps a ball that is slow in the air, or has only just been
    // struck, from being scored.
    if (hit && collided && glm::length(averageVel) < stopSpeed) Stop();
    if (hit && !collided) {
        rb->AddForce(shotCurve, engine::ForceMode::Force);
        // The curve fades by 1% per physics step, leaving about 37% after 100 steps. It and the
        // wind stop acting once the ball has landed.
        shotCurve *= 0.99f;
        rb->AddForce(windForce * engine::Time::fixedDeltaTime() * 5.5f, engine::ForceMode::Acceleration);
    }
    // A ball that falls below height zero is scored where it is and frozen. This branch can repeat
    // every step; the guard in Stop keeps the scoring to one time.
    if (transform().position().y < 0) {
        Stop();
        rb->SetKinematic(true);
    }
}

void GolfBall::Update() {
    // A running average that moves 5% towards the current velocity each frame: from 10 with the
    // ball at rest, it reads 9.5 a frame later. Brief dips, such as at a bounce, therefore do not
    // count as stopping. It must stay above the headless return because FixedUpdate and
    // OnCollisionEnter depend on it.
    averageVel = 0.95f * averageVel + 0.05f * rb->velocity();
    // The marker and the label are only seen: where nothing is drawn they stay as they are.
    if (engine::Engine::Current().headless()) return;
    // Marker and label keep their size on screen; without a camera they stay as they are.
    const engine::Camera* camera = MainCamera();
    const float d = camera ? glm::length(camera->transform().position() - transform().position()) : 0.0f;
    // After a water hit the marker has been scaled to zero, and updating it here would bring it
    // back. At distance 100 the scale is 0.05 × 25.1, about 1.26.
    if (highlight && camera && !hitWater)
        highlight->transform().SetLocalScale(engine::Vec3(0.05f * std::pow(d, 0.7f)));
    if (distanceText) {
        // The label's text is formatted again only when the distance changed or someone else
        // wrote the label since.
        const float distance = GetDistanceFromPin();
        if (distance != labelDistance_ || labelText_.empty() || distanceText->text != labelText_) {
            std::ostringstream text;
            text << distance << "m";
            labelText_ = text.str();
            labelDistance_ = distance;
        }
        if (distanceText->text != labelText_) distanceText->text = labelText_;
        if (camera) distanceText->transform().SetLocalScale(engine::Vec3(0.1f * std::pow(d, 0.7f)));
    }
}

void GolfBall::OnCollisionEnter(const engine::Collision& collision) {
    // Contacts in the first 0.1 s are ignored so that touching the ground at launch does not count
    // as landing.
    if (hit && engine::Time::time() - hitTime > 0.1f) {
        collided = true;
        if (inFront) ShowDistanceText();
    }
    // Uses the averaged speed, so slow rolling contacts make no effect or vibration. Without
    // contact points the effect faces straight up.
    if (glm::length(averageVel) > 10.0f) {
        const engine::Vec3 up = collision.contacts.empty() ? engine::Vec3(0, 1, 0) : collision.contacts.front().normal;
        if (EffectsManager::Instance) EffectsManager::Instance->SpawnBounce(transform().position(), engine::Vec3(1), up);
        if (main_) HapticManager::Light();
    }
}

void GolfBall::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("Water")) {
        if (hit && engine::Time::time() - hitTime > 0.1f) {
            collided = true;
            ShowDistanceText();
            HitWater();
        }
    } else if (object.CompareTag("Hole")) {
        HoleInOne(object.GetComponentInParent<Pin>());
    } else if (object.CompareTag("GreenArea")) {
        GreenArea* area = object.GetComponent<GreenArea>();
        if (!area) return;
        if (main_) {
            GreenArea* best = GetHighestPriorityGreenArea();
            // On equal priority the area already highlighted stays so, matching the tie rule of
            // GetHighestPriorityGreenArea.
            if (!(best && best->priority >= area->priority)) {
                if (best) best->UnHighlight();
                area->Highlight();
            }
        }
        // Added after the comparison, so that `best` above covers just the areas entered earlier.
        // Every ball records its areas for scoring, while highlighting is left to the main ball.
        currentGreenAreas.emplace_back(area);
    }
}

void GolfBall::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("GreenArea")) return;
    GreenArea* area = object.GetComponent<GreenArea>();
    if (!area) return;
    auto it = std::find_if(currentGreenAreas.begin(), currentGreenAreas.end(),
                           [area](const engine::Ref<GreenArea>& r) { return r.Unchecked() == area; });
    if (it != currentGreenAreas.end()) currentGreenAreas.erase(it);
    if (main_) {
        area->UnHighlight();
        // The area was removed from the list before this, so it cannot be picked again; an
        // overlapping area the ball is still in takes over the highlight.
        if (GreenArea* best = GetHighestPriorityGreenArea()) best->Highlight();
    }
}

// Skips areas that no longer exist and returns null if none is left. The strict comparison lets
// the area entered first win a tie.
GreenArea* GolfBall::GetHighestPriorityGreenArea() const {
    GreenArea* best = nullptr;
    for (const auto& ref : currentGreenAreas) {
        GreenArea* area = ref.Get();
        if (!area) continue;
        if (!best || area->priority > best->priority) best = area;
    }
    return best;
}

// Only notes the hole and shows the effect; the points are given when the ball stops. The pin may
// be null, in which case AssignPoints awards 0.
void GolfBall::HoleInOne(Pin* pin) {
    holeInOnePin = engine::Ref<Pin>(pin);
    holeInOne = true;
    if (pin && EffectsManager::Instance) {
        EffectsManager::Instance->SpawnHoleInOne(pin->transform().position(), engine::Vec3(0.7f));
    }
}

void GolfBall::HitWater() {
    if (hitWater) return;
    hitWater = true;
    // Saved because the ball keeps moving until the delayed freeze; GetPosition reports this point
    // from now on.
    hitWaterPos = transform().position();
    engine::Log::Info("ball '" + gameObject().name + "' in the water");
    if (EffectsManager::Instance) EffectsManager::Instance->SpawnSplash(hitWaterPos, engine::Vec3(1));
    if (trail) {
        // The trail and the label's holder are detached with their world pose kept, so they stay
        // at the splash while the ball moves on.
        trail->transform().SetParent(nullptr, true);
        trail->transform().SetPosition(transform().position());
    }
    if (distanceText) {
        if (engine::Transform* holder = distanceText->transform().parent()) holder->SetParent(nullptr, true);
    }
    if (highlight) highlight->transform().SetLocalScale(engine::Vec3(0));
    Invoke("SetKinematic", 0.05f, [this] { SetKinematic(); });
}

void GolfBall::SetKinematic() {
    // The freeze is for the shot that went into the water; a ball reset and struck again within
    // the delay flies on.
    if (hitWater) rb->SetKinematic(true);
}

// A hole in one outranks any green area. Otherwise the best area counts, unless it is in
// usedGreenAreas, which gives 0. With no points, pointsColor keeps its earlier value.
void GolfBall::AssignPoints() {
    points = 0;
    if (holeInOne) {
        if (Pin* pin = holeInOnePin.Get()) {
            points = pin->holeInHolePoints;
            pointsColor = engine::Color(1, 0, 0, 1);
        }
        return;
    }
    GreenArea* best = GetHighestPriorityGreenArea();
    if (!best) return;
    const bool used = std::any_of(usedGreenAreas.begin(), usedGreenAreas.end(),
                                  [best](const engine::Ref<GreenArea>& r) { return r.Get() == best; });
    if (!used) {
        points = best->points;
        pointsColor = best->color;
    }
}

void GolfBall::Stop() {
    if (stopped) return;
    stopped = true;
    // Points come first because the combo depends on them, and the event below uses the already
    // updated combo for both the rounded points and the doubling flag.
    AssignPoints();
    ++shotsScored_;
    if (GolfBallPhysics* p = physics()) p->SetEnabled(false);
    const engine::Vec3 at = GetPosition();
    engine::Log::Info("ball '" + gameObject().name + "' stopped: +" + std::to_string(points));
    rb->angularDrag = 30.0f;
    combo = comboRule.NextCombo(combo, points);
    OnShotScored.Invoke(ShotScore{points, comboRule.RoundPoints(points, combo), comboRule.Doubles(combo), at,
                                  pointsColor, main_});
    UpdateParticles();
}

void GolfBall::UpdateParticles() {
    // All trails are switched off first, so at most the second one is active afterwards.
    for (engine::GameObject* t : trails) t->SetActive(false);
    if (comboRule.Doubles(combo) && trails.size() > 1) trails[1]->SetActive(true);
}

void GolfBall::AddScore(int amt) {
    ballScore += amt;
    UpdateParticles();
    // Listeners get the totals before and after: 10 plus 5 reports 10 and 15. The new total, not
    // the increase, is streamed, and only by the owner in an online room.
    OnBonus.Invoke(ballScore - amt, ballScore);
    if (viewId != 0 && service().InRoom() && !service().offlineMode() && IsMine()) Stream(ballScore);
}

void GolfBall::OnEnable() {
    // A view id of 0 skips the network registration, so the ball also works without networking.
    if (viewId != 0) engine::NetworkView::OnEnable();
}

void GolfBall::Remove() { NetworkDestroy(); }

void GolfBall::OnStreamValue(const engine::NetValue& value, int senderActor) {
    const int32_t* score = std::get_if<int32_t>(&value);
    if (!score) {
        engine::Log::Warning("ball '" + gameObject().name + "': actor " + std::to_string(senderActor) +
                             " streamed a score that is no whole number");
        return;
    }
    const int before = ballScore;
    ballScore = *score;
    engine::Log::Info("ball '" + gameObject().name + "': ballScore " + std::to_string(ballScore) + " from actor " +
                      std::to_string(senderActor));
    // Receiving the same total again changes nothing and raises no event.
    if (ballScore != before) {
        UpdateParticles();
        OnBonus.Invoke(before, ballScore);
    }
}

engine::Vec3 GolfBall::GetPosition() const {
    return hitWater ? hitWaterPos : transform().position();
}

engine::Vec3 GolfBall::GetVelocity() const {
    return rb ? rb->velocity() : engine::Vec3(0);
}

engine::Vec3 GolfBall::GetVelocity0y() const {
    engine::Vec3 v = GetVelocity();
    v.y = 0;
    return v;
}

// Clears the shot state and freezes the ball, but does not change the ball's own position. Combo
// and score are kept.
void GolfBall::MoveBackToTeeOff() {
    if (trail) {
        trail->transform().SetParent(&transform(), true);
        trail->transform().SetPosition(transform().position());
    }
    rb->SetKinematic(true);
    rb->drag = startDrag;
    if (GolfBallPhysics* p = physics()) p->SetEnabled(true);
    hit = collided = stopped = hitWater = holeInOne = false;
    hitWaterPos = engine::Vec3(0);
    if (distanceText) {
        if (engine::Transform* holder = distanceText->transform().parent()) {
            // If the label hangs directly under the ball, its holder is the ball itself, which
            // must not become its own parent.
            if (holder != &transform()) {
                holder->SetParent(&transform(), false);
                holder->SetLocalPosition(engine::Vec3(0));
            }
        }
    }
    HideDistanceText();
    pointsColor = engine::Color::White();
}

void GolfBall::ResetCombo() {
    combo = 0;
    UpdateParticles();
}

void GolfBall::SetColor(const engine::Color& c) {
    ballColor = c;
    outlineColor = c.WithAlpha(0.7f);
}

void GolfBall::SetMain(bool main) {
    main_ = main;
    if (main) trailTime = 4.0f;
}

void GolfBall::EnableInFront() {
    inFront = true;
    outlineWidth = 5;
    // A ball that landed while not in front skipped showing its distance, so it is shown now.
    if (collided) ShowDistanceText();
}

void GolfBall::DisableInFront() {
    inFront = false;
    HideDistanceText();
    outlineWidth = 0;
}

void GolfBall::ShowDistanceText() {
    // Without a measured distance the label would only ever read "0m".
    if (distanceText && GetDistanceFromPin() > 0) distanceText->gameObject().SetActive(true);
}

void GolfBall::HideDistanceText() {
    if (distanceText) distanceText->gameObject().SetActive(false);
}

void GolfBall::Hide() {
    transform().SetParent(nullptr, true);
    if (trail) {
        // The trail becomes a child again so that it shrinks along with the ball. The object
        // itself is not destroyed here.
        trail->transform().SetParent(&transform(), true);
        trail->transform().SetPosition(transform().position());
    }
    HideDistanceText();
    engine::Tweens::Scale(transform(), 0.0f, 0.5f);
}

}  // namespace swingshot
