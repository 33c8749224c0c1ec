/*
 * Plays the pickup's flight as parallel tweens: one two-step sequence per axis for position, one
 * rotation, and one scale sequence. Awake must run first, since it records the body and the scale
 * that the flight uses. The collected flag then lets a single flight start, and the z sequence
 * ends it by calling back and destroying the object.
 */
#include "course/Collect.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace swingshot {

void Collect::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    startScale = transform().localScale();
}

void Collect::StartCollecting(const engine::Vec3& target, CollectCallback callback) {
    if (collected) return;
    collected = true;
    // A kinematic body is not driven by forces, so physics does not compete with the tweens for
    // the position.
    if (rb) rb->SetKinematic(true);
    using engine::Random;
    const engine::Quat r = engine::QuatFromEuler(
        engine::Vec3(Random::RangeF(-45.0f, 45.0f), Random::RangeF(-45.0f, 45.0f), Random::RangeF(-45.0f, 45.0f)));
    // A point 0.5 to 1.5 units away, around world -z.
    const engine::Vec3 burst = transform().position() + r * (engine::Vec3(0, 0, -1) * Random::RangeF(0.5f, 1.5f));
    const float d = Random::RangeF(0.3f, 0.5f);
    engine::Transform& t = transform();
    const engine::LifeToken& life = Life();
    // Each setter re-reads the position and replaces one component, so the three axes can run
    // together without overwriting one another.
    auto worldAxis = [&t, &life](int i, float to, float seconds) {
        return engine::Tweens::Float(
            life, &t.gameObject(), [&t, i] { return t.position()[i]; },
            [&t, i](float v) {
                engine::Vec3 p = t.position();
                p[i] = v;
                t.SetPosition(p);
            },
            to, seconds);
    };
    auto localAxis = [&t, &life](int i, float to, float seconds) {
        return engine::Tweens::Float(
            life, &t.gameObject(), [&t, i] { return t.localPosition()[i]; },
            [&t, i](float v) {
                engine::Vec3 p = t.localPosition();
                p[i] = v;
                t.SetLocalPosition(p);
            },
            to, seconds);
    };
    for (int i = 0; i < 3; ++i) {
        auto second = localAxis(i, target[i], 0.5f);
        // Height keeps the tween's default ease, so it need not advance in step with x and z.
        if (i != 1) second->SetEase(engine::Ease::InSine);
        auto sequence = engine::Tweens::NewSequence();
        sequence->Append(worldAxis(i, burst[i], d)).Append(second);
        // All three sequences last d + 0.5 seconds; hooking just one makes the callback run once.
        // It runs before Destroy, while the object still exists.
        if (i == 2) {
            engine::GameObject* object = &gameObject();
            sequence->OnComplete([object, callback] {
                if (callback) callback();
                engine::Destroy(object);
            });
        }
    }
    engine::Tweens::Rotate(t,
                           engine::Vec3(Random::RangeF(-180.0f, 180.0f), Random::RangeF(-180.0f, 180.0f),
                                        Random::RangeF(-180.0f, 180.0f)),
                           d)
        ->SetEase(engine::Ease::InExpo);
    // Uses the flight's timing: from a start scale of 1, it reaches 3 after d seconds and 1.5 half
    // a second later.
    auto grow = engine::Tweens::NewSequence();
    auto swell = engine::Tweens::Scale(t, 3.0f * startScale, d);
    swell->SetEase(engine::Ease::OutSine);
    grow->Append(swell).Append(engine::Tweens::Scale(t, 1.5f * startScale, 0.5f));
}

}  // namespace swingshot
