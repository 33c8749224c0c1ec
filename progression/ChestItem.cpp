/*
 * Moves a chest item through a chain of timed steps, each started by the end of the one before:
 * ShowAndMoveTo, ArrivedFirst, MoveToEnd, then the landing handler. DelayedMoveDown runs on its
 * own timer beside that chain. The two meet through landed_ and dropOnLanding_, so the drop starts
 * only after the flight has let go of the position.
 */
#include "progression/ChestItem.h"

#include <string>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

namespace {
// One axis of the world position, so that x can ease differently from y and z.
engine::TweenHandle MoveAxis(engine::Transform& t, int axis, float to, float duration, engine::Ease ease) {
    // The setter reads the whole position and changes one axis, so three of these tweens can run
    // on one transform without undoing each other.
    engine::TweenHandle tween = engine::Tweens::Float(
        t.gameObject().Life(), &t, [&t, axis] { return t.position()[axis]; },
        [&t, axis](float v) {
            engine::Vec3 p = t.position();
            p[axis] = v;
            t.SetPosition(p);
        },
        to, duration);
    tween->SetEase(ease);
    return tween;
}
}  // namespace

void ChestItem::ShowAndMoveTo(const engine::Vec3& moveToFirst, const engine::Vec3& end, OnMovedTo handler) {
    moveToEnd = end;
    onMovedToHandler = std::move(handler);
    engine::Transform& t = transform();
    // All three axes take 0.7 s, so x alone reports the arrival.
    MoveAxis(t, 0, moveToFirst.x, 0.7f, engine::Ease::InExpo)->OnComplete([this] { ArrivedFirst(); });
    MoveAxis(t, 1, moveToFirst.y, 0.7f, engine::Ease::Linear);
    MoveAxis(t, 2, moveToFirst.z, 0.7f, engine::Ease::Linear);
    engine::Tweens::Scale(t, 1.0f, 0.7f)->SetEase(engine::Ease::InElastic);
}

void ChestItem::ArrivedFirst() {
    engine::Tweens::Scale(transform(), 1.2f, 0.3f)->SetEase(engine::Ease::InExpo);
    // Credited the moment it is shown: leaving the scene now keeps what the player saw.
    if (!credited_) {
        credited_ = true;
        AddCount();
    }
    Invoke("MoveToEnd", 0.3f, [this] { MoveToEnd(); });
}

void ChestItem::MoveToEnd() {
    engine::Tweens::Move(transform(), moveToEnd, 0.5f)->SetEase(engine::Ease::InExpo).OnComplete([this] {
        // Set before the handler runs, so the handler already sees the item as landed.
        landed_ = true;
        if (onMovedToHandler) onMovedToHandler();
        if (dropOnLanding_) MoveDown();
    });
    engine::Tweens::Scale(transform(), 0.9f, 0.3f)->SetEase(engine::Ease::Linear);
}

void ChestItem::SetCount(int32_t count) {
    count_ = count;
    if (countText) countText->SetText("x" + std::to_string(count));
}

void ChestItem::DelayedMoveDown(float delay) {
    Invoke("MoveDown", delay, [this] {
        // Still flying: two moves would fight over the position, so it drops once it has landed.
        if (landed_) {
            MoveDown();
        } else {
            dropOnLanding_ = true;
        }
    });
}

void ChestItem::MoveDown() {
    // Measured from where the item is now: from y 7 it ends at 0.
    const float y = transform().position().y - 7.0f;
    engine::Tweens::MoveY(transform(), y, 0.5f)->SetEase(engine::Ease::InExpo);
}

std::string ChestItem::Describe() const { return "x" + std::to_string(count_); }

void ChestItem::LateUpdate() {
    // The trail is 3 units wide at the 1.2 swell and 2.25 at the final 0.9.
    if (trailRenderer) trailRenderer->startWidth = transform().localScale().x * 2.5f;
}

}  // namespace swingshot
