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
    /// Advances game-time tweens by `dt` and real-time ones by `unscaledDt`.
    void Update(float dt, float unscaledDt);
    /// Kills every tween whose target is `targetId`; with `complete`, they jump to their end first.
    int KillTarget(const void* targetId, bool complete = false);
    void KillAll();
    size_t ActiveCount() const;

private:
    std::vector<TweenHandle> active_;
    std::vector<TweenHandle> pending_;
};

}  // namespace engine
