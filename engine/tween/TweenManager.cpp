/*
 * Holds the registered tweens and advances each on game or real time. New ones wait in a pending
 * list until the next Update, which moves them to the active list, advances that list and then
 * removes what has ended or joined a sequence.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

void TweenManager::Update(float dt, float unscaledDt, bool ambientHolds) {
    ambientHolds_ = ambientHolds;
    for (auto& p : pending_) {
        // A tween adopted before its first update is never activated here; its sequence keeps it
        // alive.
        if (!p->inSequence_) active_.push_back(p);
    }
    pending_.clear();
    // Tweens created by callbacks during this update start with the next one.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenHandle t = active_[i];
        if (t->inSequence_ || (ambientHolds && t->ambient())) continue;
        t->Advance(t->realTime() ? unscaledDt : dt);
    }
    std::erase_if(active_, [](const TweenHandle& t) { return t->inSequence_ || !t->IsActive(); });
}

// Pending tweens are searched too, so one created this frame can be killed. Returns how many were
// killed.
int TweenManager::KillTarget(const void* targetId, bool complete) {
    int n = 0;
    for (auto* list : {&active_, &pending_}) {
        for (auto& t : *list) {
            if (t->targetId() == targetId && t->IsActive() && !t->inSequence_) {
                t->Kill(complete);
                ++n;
            }
        }
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : active_) t->Kill(false);
    for (auto& t : pending_) t->Kill(false);
    active_.clear();
    pending_.clear();
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    // Paused tweens still count.
    const auto runs = [this](const TweenHandle& t) {
        return t->IsActive() && !t->inSequence_ && !(ambientHolds_ && t->ambient());
    };
    for (auto& t : active_) n += runs(t) ? 1 : 0;
    for (auto& t : pending_) n += runs(t) ? 1 : 0;
    return n;
}

}  // namespace engine
