/*
 * Turns elapsed seconds into eased values, for single tweens and for timelines of them. Advance
 * deals with delay, pause and completion, Goto finds the current play and the position within it,
 * and ApplyTime eases that position and passes it to Apply. A Sequence overrides ApplyTime and
 * moves its items with Goto directly, so their own Advance is not used.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// The default ease is read at construction; changing it later does not affect existing tweens.
Tween::Tween(float duration) : duration_(std::max(0.0f, duration)), ease_(TweenManager::defaultEase) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    realTime_ = realTime;
    return *this;
}
Tween& Tween::SetAmbient(bool ambient) {
    ambient_ = ambient;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::SetTarget(const LifeToken& life, const void* id) {
    target_ = life;
    targetId_ = id;
    hasTarget_ = true;
    return *this;
}

// The delay is not included.
float Tween::FullDuration() const { return duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_); }

void Tween::ApplyTime(float localTime) {
    // A tween without length goes straight to its end value.
    const float t = duration_ > 0 ? localTime / duration_ : 1.0f;
    Apply(Evaluate(ease_, std::clamp(t, 0.0f, 1.0f)));
}

void Tween::Goto(float time) {
    if (!started_) {
        started_ = true;
        Startup();
    }
    elapsed_ = time;
    if (duration_ <= 0) {
        ApplyTime(0);
        return;
    }
    // With a duration of 2, three Yoyo plays and time 2.5, loop is 1 and local is 0.5; odd plays
    // run backwards, so the position is 1.5.
    const int loop = static_cast<int>(std::floor(time / duration_));
    float local = time - static_cast<float>(loop) * duration_;
    int playedLoop = loop;
    if (loops_ >= 0 && loop >= loops_) {
        // At the very end the division already points to the next play, so the last one is held at
        // its end. Two Yoyo plays therefore finish back at the start value.
        playedLoop = loops_ - 1;
        local = duration_;
    }
    const bool backwards = loopType_ == LoopType::Yoyo && (playedLoop % 2 == 1);
    ApplyTime(backwards ? duration_ - local : local);
}

bool Tween::Advance(float dt) {
    if (killed_ || finished_) return false;
    if (TargetGone()) {
        killed_ = true;
        return false;
    }
    if (paused_) return true;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return true;
        // Time beyond the delay is carried over: with a delay of 0.5, 0.4 already waited and a
        // step of 0.2, the tween moves by 0.1.
        dt = delayElapsed_ - delay_;
    }
    const float total = loops_ < 0 ? INFINITY : FullDuration();
    const float next = std::min(elapsed_ + dt, total);
    Goto(next);
    if (killed_) return false;  // killed from inside a setter
    if (onUpdate_) onUpdate_();
    if (next >= total) {
        finished_ = true;
        if (onComplete_) onComplete_();
        return false;
    }
    return true;
}

void Tween::Kill(bool complete) {
    if (killed_ || finished_) return;
    if (complete && !TargetGone()) {
        Goto(FullDuration());
        // Set before the callback so that a Kill from inside it returns at once.
        finished_ = true;
        if (onComplete_) onComplete_();
    }
    killed_ = true;
}

void Sequence::Adopt(const TweenHandle& tween) {
    if (!tween) return;
    if (tween->loops_ < 0) {
        Log::Warning("Sequence: an endless tween inside a sequence plays once");
        tween->loops_ = 1;
    }
    // TweenManager drops tweens with this flag, leaving the sequence as their sole driver.
    tween->inSequence_ = true;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (!tween) return *this;
    Adopt(tween);
    // Join starts from the slot's beginning, before this tween's delay. With a timeline of 1, a
    // delay of 0.5 and a length of 2, this tween starts at 1.5, the timeline grows to 3.5 and a
    // joined tween without delay starts at 1. Delay, duration and loops are read now, so set them
    // before adding.
    lastStart_ = duration_;
    items_.push_back({duration_ + tween->delay_, tween, nullptr});
    duration_ = std::max(duration_, duration_ + tween->delay_ + tween->FullDuration());
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (!tween) return *this;
    Adopt(tween);
    items_.push_back({lastStart_ + tween->delay_, tween, nullptr});
    duration_ = std::max(duration_, lastStart_ + tween->delay_ + tween->FullDuration());
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenHandle& tween) {
    if (!tween) return *this;
    Adopt(tween);
    items_.push_back({at + tween->delay_, tween, nullptr});
    duration_ = std::max(duration_, at + tween->delay_ + tween->FullDuration());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastStart_ stays, so a Join after an interval still lines up with the last appended tween.
    duration_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(duration_, std::move(fn)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    items_.push_back({at, nullptr, std::move(fn)});
    duration_ = std::max(duration_, at);
    return *this;
}

void Sequence::ApplyTime(float t) {
    // Restarting a loop: let callbacks fire again.
    if (t < lastTime_) {
        for (Item& it : items_) it.fired = false;
    }
    lastTime_ = t;
    // Items are visited in the order they were added, not by start time.
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        if (it.callback) {
            if (!it.fired && t >= it.start) {
                it.fired = true;
                // The callback may add items and reallocate items_, so a copy is run instead of
                // the stored function.
                auto fn = it.callback;
                fn();
            }
            continue;
        }
        if (t < it.start || it.tween->killed_) continue;
        if (it.tween->TargetGone()) continue;
        // Capped at its length, so a tween that is over keeps being set to its final position.
        const float local = std::min(t - it.start, it.tween->FullDuration());
        it.tween->Goto(local);
        if (!it.fired && local >= it.tween->FullDuration()) {
            it.fired = true;
            if (it.tween->onComplete_) it.tween->onComplete_();
        }
    }
}

}  // namespace engine
