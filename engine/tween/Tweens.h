#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// Creating tweens. Each returns a handle already registered with the running engine; configure it
/// with the fluent setters (`Tweens::Move(t, p, 1)->SetEase(Ease::OutBack).OnComplete(...)`).
namespace Tweens {

/// Any value through a getter and setter, tied to `target`'s lifetime.
TweenHandle Float(const LifeToken& target, const void* targetId, std::function<float()> get,
                  std::function<void(float)> set, float end, float duration);
TweenHandle Vector2(const LifeToken& target, const void* targetId, std::function<Vec2()> get,
                    std::function<void(Vec2)> set, Vec2 end, float duration);
TweenHandle Vector3(const LifeToken& target, const void* targetId, std::function<Vec3()> get,
                    std::function<void(Vec3)> set, Vec3 end, float duration);
TweenHandle ColorTo(const LifeToken& target, const void* targetId, std::function<Color()> get,
                    std::function<void(Color)> set, Color end, float duration);

/// A float from `from` to `to` handed to `onValue` (no target).
TweenHandle Virtual(float from, float to, float duration, std::function<void(float)> onValue);
/// Calls `fn` after `delay` seconds (no target).
TweenHandle DelayedCall(float delay, std::function<void()> fn);

TweenHandle Move(Transform& t, const Vec3& worldPosition, float duration);
TweenHandle LocalMove(Transform& t, const Vec3& localPosition, float duration);
TweenHandle MoveY(Transform& t, float worldY, float duration);
TweenHandle Scale(Transform& t, const Vec3& localScale, float duration);
TweenHandle Scale(Transform& t, float uniformScale, float duration);
/// To world Euler angles (degrees), along the shortest way.
TweenHandle Rotate(Transform& t, const Vec3& eulerDegrees, float duration);
TweenHandle LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration);
TweenHandle RotateQuaternion(Transform& t, const Quat& rotation, float duration);

SequenceHandle NewSequence();

/// Kills the tweens of a target (an object passed to SetTarget).
int Kill(const void* targetId, bool complete = false);

}  // namespace Tweens
}  // namespace engine
