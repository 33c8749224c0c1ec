/*
 * Builds the ready-made tweens and registers them with the current engine's tween manager. Each
 * factory supplies a getter, a setter and an interpolation to Make, then usually ties the tween to
 * a target whose destruction ends it. The getter is not called here but when the tween first runs,
 * so the start value is the one current at that moment.
 */
#include "engine/tween/Tweens.h"

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {

namespace {
template <typename T>
std::shared_ptr<ValueTween<T>> Make(std::function<T()> get, std::function<void(const T&)> set, T end, float d,
                                    typename ValueTween<T>::Lerp lerp) {
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, d, std::move(lerp));
    Engine::Current().tweens().Add(t);
    return t;
}
// Progress is not clamped in these functions, so overshooting curves pass the end: from 10 to 20
// at 1.1 gives 21.
float LerpF(const float& a, const float& b, float t) { return a + (b - a) * t; }
Vec2 LerpV2(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
Vec3 LerpV3(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Color LerpC(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Slerp takes the shorter way round, so a target 270 degrees away is reached through 90 degrees in
// the other direction. Normalizing removes rounding drift.
Quat LerpQ(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

// The setters hold the Transform by reference, so the tween is tied to the game object's life and
// Advance ends it before they are called on a destroyed one. The id is that of the game object, so
// Kill needs its address and not the Transform's.
TweenHandle OnTransform(Transform& tr, TweenHandle t) {
    t->SetTarget(tr.gameObject());
    return t;
}
}  // namespace

TweenHandle Float(const LifeToken& target, const void* id, std::function<float()> get, std::function<void(float)> set,
                  float end, float duration) {
    auto t = Make<float>(std::move(get), [s = std::move(set)](const float& v) { s(v); }, end, duration, LerpF);
    // With an empty token the id is not stored either, so Kill will not find the tween by it.
    if (target) t->SetTarget(target, id);
    return t;
}

TweenHandle Vector2(const LifeToken& target, const void* id, std::function<Vec2()> get, std::function<void(Vec2)> set,
                    Vec2 end, float duration) {
    auto t = Make<Vec2>(std::move(get), [s = std::move(set)](const Vec2& v) { s(v); }, end, duration, LerpV2);
    if (target) t->SetTarget(target, id);
    return t;
}

TweenHandle Vector3(const LifeToken& target, const void* id, std::function<Vec3()> get, std::function<void(Vec3)> set,
                    Vec3 end, float duration) {
    auto t = Make<Vec3>(std::move(get), [s = std::move(set)](const Vec3& v) { s(v); }, end, duration, LerpV3);
    if (target) t->SetTarget(target, id);
    return t;
}

TweenHandle ColorTo(const LifeToken& target, const void* id, std::function<Color()> get,
                    std::function<void(Color)> set, Color end, float duration) {
    auto t = Make<Color>(std::move(get), [s = std::move(set)](const Color& v) { s(v); }, end, duration, LerpC);
    if (target) t->SetTarget(target, id);
    return t;
}

// The getter reads the shared value, which makes `from` the start value. No target is set, so
// whatever the callback captures must stay valid until the tween ends.
TweenHandle Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    auto value = std::make_shared<float>(from);
    return Make<float>([value] { return *value; },
                       [value, fn = std::move(onValue)](const float& v) {
                           *value = v;
                           fn(v);
                       },
                       to, duration, LerpF);
}

TweenHandle DelayedCall(float delay, std::function<void()> fn) {
    // With no length, the tween completes on the first update after its delay, and the setter has
    // nothing to do.
    auto t = Make<float>([] { return 0.0f; }, [](const float&) {}, 0.0f, 0.0f, LerpF);
    t->SetDelay(delay).OnComplete(std::move(fn));
    return t;
}

TweenHandle Move(Transform& tr, const Vec3& p, float d) {
    return OnTransform(tr, Make<Vec3>([&tr] { return tr.position(); }, [&tr](const Vec3& v) { tr.SetPosition(v); },
                                      p, d, LerpV3));
}
TweenHandle LocalMove(Transform& tr, const Vec3& p, float d) {
    return OnTransform(tr, Make<Vec3>([&tr] { return tr.localPosition(); },
                                      [&tr](const Vec3& v) { tr.SetLocalPosition(v); }, p, d, LerpV3));
}
TweenHandle MoveY(Transform& tr, float y, float d) {
    return OnTransform(tr, Make<float>([&tr] { return tr.position().y; },
                                       [&tr](const float& v) {
                                           // The position is read afresh at each step, so x and z
                                           // can be changed by other code or another tween
                                           // meanwhile.
                                           Vec3 p = tr.position();
                                           p.y = v;
                                           tr.SetPosition(p);
                                       },
                                       y, d, LerpF));
}
TweenHandle Scale(Transform& tr, const Vec3& s, float d) {
    return OnTransform(tr, Make<Vec3>([&tr] { return tr.localScale(); },
                                      [&tr](const Vec3& v) { tr.SetLocalScale(v); }, s, d, LerpV3));
}
TweenHandle Scale(Transform& tr, float s, float d) { return Scale(tr, Vec3(s), d); }
TweenHandle RotateQuaternion(Transform& tr, const Quat& q, float d) {
    return OnTransform(tr, Make<Quat>([&tr] { return tr.rotation(); }, [&tr](const Quat& v) { tr.SetRotation(v); },
                                      q, d, LerpQ));
}
TweenHandle Rotate(Transform& tr, const Vec3& e, float d) { return RotateQuaternion(tr, QuatFromEuler(e), d); }
TweenHandle LocalRotate(Transform& tr, const Vec3& e, float d) {
    return OnTransform(tr, Make<Quat>([&tr] { return tr.localRotation(); },
                                      [&tr](const Quat& v) { tr.SetLocalRotation(v); }, QuatFromEuler(e), d, LerpQ));
}

// Add the items before the next tween update: a sequence that is still empty then has no length
// and completes at once.
SequenceHandle NewSequence() {
    auto s = std::make_shared<Sequence>();
    Engine::Current().tweens().Add(s);
    return s;
}

int Kill(const void* targetId, bool complete) { return Engine::Current().tweens().KillTarget(targetId, complete); }

}  // namespace engine::Tweens
