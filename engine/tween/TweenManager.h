#pragma once
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

/// Drives every running tween once per frame. Owned by the Engine.
class TweenManager {
public:
    /// Ease of tweens that do not set one.
    static inline Ease defaultEase = Ease::OutQuad;

    void Add(const TweenHandle& tween) { pending_.push_back(tween); }
    /// Advances game-time tweens by `dt` and real-time ones by `unscaledDt`; with `ambientHolds`
    /// (a screen at rest) the ambient ones stay where they are.
    void Update(float dt, float unscaledDt, bool ambientHolds = false);
    /// Kills every tween whose target is `targetId`; with `complete`, they jump to their end first.
    int KillTarget(const void* targetId, bool complete = false);
    void KillAll();
    /// Tweens that run: ambient ones held by the last update do not count.
    size_t ActiveCount() const;

private:
    std::vector<TweenHandle> active_;
    std::vector<TweenHandle> pending_;
    bool ambientHolds_ = false;
};

}  // namespace engine
