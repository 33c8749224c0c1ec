/*
 * Predicts a shot's path and shows it as a line with an optional marker at the first surface hit.
 * While shown, Update compares a snapshot of the inputs with the last one and rebuilds the path
 * only when they differ. The rebuild samples the arc, casts a ray from each sample if asked, and
 * at a hit may append a simulated continuation. A booster can swap the marker and ball radius
 * until Reset.
 */
#include "golfers/Aimer.h"

#include <cmath>
#include <stdexcept>

#include "course/PhysicsProjector.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"

namespace swingshot {

namespace {
/// The rotation that turns the up axis onto `normal`.
engine::Quat UpTo(const engine::Vec3& normal) {
    const engine::Vec3 up(0, 1, 0);
    const engine::Vec3 n = engine::SafeNormalize(normal);
    const float d = glm::dot(up, n);
    // Close to parallel the cross product nearly vanishes and gives no usable axis. No turn is
    // needed here, and for the opposite case below a half turn about x does.
    if (d > 0.9999f) return engine::Quat(1, 0, 0, 0);
    if (d < -0.9999f) return engine::AngleAxis(180.0f, engine::Vec3(1, 0, 0));
    // For a normal of (1, 0, 0) the dot product is 0, giving 90 degrees about (0, 0, -1).
    return engine::AngleAxis(std::acos(d) * engine::kRad2Deg, glm::cross(up, n));
}
}  // namespace

void Aimer::Awake() {
    // Saved before a booster can replace them, for Reset to restore.
    defaultBallRadius = ballRadius;
    defaultAimerEnd = aimerEnd;
    Hide();
}

Aimer::Aim Aimer::CurrentAim() const {
    // Update sees a change only in the values listed here, so a new input of the path has to be
    // added to this snapshot.
    return Aim{transform().position(), velocity, gravity, lineSteps, timeScale, ballRadius, useGravity, raycast,
               usePhysicsSim, aimerEnd};
}

bool Aimer::OnlyDrawn() const {
    // Without rays the marker stays hidden, so a plain arc feeds nothing but the drawn line.
    return !raycast && engine::Engine::HasCurrent() && engine::Engine::Current().headless();
}

void Aimer::Update() {
    if (!showing || OnlyDrawn()) return;
    // A person holding still, or a bot between decisions, keeps the same aim for many frames: the
    // path (ray casts and shot simulation) is computed again only when the aim changed.
    const Aim aim = CurrentAim();
    if (pathValid_ && aim == pathAim_) return;
    UpdateTrajectory(aim.from, velocity);
    pathAim_ = aim;
    pathValid_ = true;
}

void Aimer::Show() {
    showing = true;
    if (aimerLine) aimerLine->SetEnabled(true);
}

void Aimer::Hide() {
    showing = false;
    // The points are cleared below, so the next Show must lead to a fresh path even for an
    // unchanged aim.
    pathValid_ = false;
    if (aimerEnd) aimerEnd->SetActive(false);
    if (aimerLine) aimerLine->SetEnabled(false);
    linePoints.clear();
}

engine::Vec3 Aimer::Sim(const engine::Vec3& startPos, const engine::Vec3& direction, float t) const {
    // Time is scaled before it is used, so timeScale changes how far along the arc a sample lies,
    // not the arc's shape. Only the y part of gravity bends it: direction.y 10, gravity.y -10 and
    // a = 1 raise the point by 10 - 5 = 5.
    const float a = timeScale * t;
    engine::Vec3 p = startPos + direction * a;
    if (useGravity) p.y = startPos.y + direction.y * a + a * a * (gravity.y * 0.5f);
    return p;
}

void Aimer::UpdateTrajectory(const engine::Vec3& p0, const engine::Vec3& v0) {
    const float speed = glm::length(v0);
    // Written as a negation so that a NaN speed is rejected too.
    if (!(speed > 0)) throw std::invalid_argument("Aimer::UpdateTrajectory: the velocity must not be zero");
    // The time step is the inverse of the speed, which spaces samples one unit apart at launch
    // with timeScale 1: speed 20 gives steps of 0.05.
    const float k = 1.0f / speed;
    linePoints.clear();
    linePoints.push_back(p0);
    bool flag = false;
    engine::PhysicsWorld* world = raycast ? &engine::PhysicsWorld::Of(gameObject().scene()) : nullptr;
    for (int i = 0; static_cast<float>(i) < lineSteps; ++i) {
        const engine::Vec3 origin = Sim(p0, v0, static_cast<float>(i) * k);
        linePoints.push_back(origin);
        if (!world) continue;
        const engine::Vec3 next = Sim(p0, v0, static_cast<float>(i + 1) * k);
        const engine::Vec3 direction = (next - origin) / k;
        // Two equal samples, as with a timeScale of 0, have no direction, and normalizing zero
        // would give NaN.
        if (glm::length(direction) == 0) continue;
        engine::RaycastHit hit;
        if (!world->Raycast(origin, glm::normalize(direction), 2.0f, hitLayerMask, hit)) continue;
        if (aimerEnd) {
            // Held 0.3 off the surface along its normal; this raised point also joins the line.
            aimerEnd->transform().SetPosition(hit.point + 0.3f * hit.normal);
            linePoints.push_back(aimerEnd->transform().position());
            if (aimerEndUp) aimerEndUp->SetRotation(UpTo(hit.normal));
            flag = true;
        }
        if (usePhysicsSim && physicsProjector) {
            const size_t n = linePoints.size();
            // Without a marker a hit at the first samples leaves too short a list: start from P0.
            const engine::Vec3 a = linePoints[n >= 3 ? n - 3 : 0];
            const engine::Vec3 b = linePoints[n >= 2 ? n - 2 : 0];
            const engine::Vec3 v = (b - a) / k;
            const std::vector<engine::Vec3> simulated = physicsProjector->ProjectShot(a, v);
            linePoints.insert(linePoints.end(), simulated.begin(), simulated.end());
        }
        // The first hit ends the arc; whatever follows comes from the simulation.
        break;
    }
    lastPosition = linePoints.back();
    // Without a hit the hidden marker still moves to the arc's end, so GetAimerEndPosition stays
    // meaningful: for lineSteps 10 that is sample 9, the last one drawn.
    if (!flag && aimerEnd) aimerEnd->transform().SetPosition(Sim(p0, v0, (lineSteps - 1) * k));
    if (aimerEnd) aimerEnd->SetActive(flag && showAimerEnd);
    if (aimerLine) aimerLine->SetPositions(linePoints);
}

void Aimer::SetColor(const engine::Color& color, bool fadeEnd) {
    if (!aimerLine) return;
    aimerLine->startColor = color.WithAlpha(0.5f);
    aimerLine->endColor = fadeEnd ? color.WithAlpha(0) : color;
}

void Aimer::SetAimerEndScale(float scale) {
    if (aimerEnd) aimerEnd->transform().SetLocalScale(engine::Vec3(scale));
}

engine::Vec3 Aimer::GetAimerEndPosition() const {
    return aimerEnd ? aimerEnd->transform().position() : engine::Vec3(0);
}

void Aimer::SetBooster(const engine::ObjectTemplate& boosterAimerEnd, float radius) {
    if (aimerEnd) aimerEnd->SetActive(false);
    engine::GameObject& copy = boosterAimerEnd.Instantiate(gameObject().scene());
    // Stays hidden until a path finds a hit. The new marker and radius are part of the aim
    // snapshot, so a shown path is rebuilt on the next Update.
    copy.SetActive(false);
    aimerEnd = &copy;
    aimerEndUp = &copy.transform();
    ballRadius = radius;
}

void Aimer::Reset() {
    if (aimerEnd != defaultAimerEnd) {
        if (aimerEnd) engine::Destroy(aimerEnd);
        aimerEnd = defaultAimerEnd;
    }
    ballRadius = defaultBallRadius;
}

void Aimer::ChildToTransform(engine::Transform& t) {
    transform().SetParent(&t, false);
    // Set after parenting, so the offset and rotation are relative to the new parent.
    transform().SetLocalPosition(engine::Vec3(0, 0.1f, 0));
    transform().SetLocalRotation(engine::QuatFromEuler(engine::Vec3(-90, 0, 0)));
}

}  // namespace swingshot
