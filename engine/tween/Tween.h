#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween;
class Sequence;
using TweenHandle = std::shared_ptr<Tween>;
using SequenceHandle = std::shared_ptr<Sequence>;

/// A value animated over time. Created through the Tweens functions, which register it with the
/// engine's tween manager; it starts on the next tween update (after its delay), takes its start
/// value then, and ends quietly (no callbacks) when its target object is destroyed.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting; not part of a loop.
    Tween& SetDelay(float seconds);
    /// Number of plays, -1 = endless (not allowed inside a sequence, where it counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Real time (ignores the time scale) instead of game time.
    Tween& SetUpdate(bool realTime);
    /// Ambient motion (a looping glow, a bob): it holds where it is while a screen left alone
    /// rests (see AmbientRest) and goes on from there.
    Tween& SetAmbient(bool ambient = true);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    /// Ties the tween to an object: when it is destroyed the tween ends quietly.
    Tween& SetTarget(const LifeToken& life, const void* id);
    template <typename T>
    Tween& SetTarget(const T& object) {
        return SetTarget(object.Life(), &object);
    }

    /// Stops the tween. With `complete`, jumps to the end value and calls OnComplete first.
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !killed_ && !finished_; }
    bool IsComplete() const { return finished_; }
    /// One play's length in seconds (a sequence: its whole timeline).
    float Duration() const { return duration_; }
    /// Length of all plays, seconds; infinite loops count once.
    float FullDuration() const;
    const void* targetId() const { return targetId_; }
    bool realTime() const { return realTime_; }
    bool ambient() const { return ambient_; }

protected:
    explicit Tween(float duration);
    /// Takes the start value; called once, when the tween first runs.
    virtual void Startup() {}
    /// Applies the eased progress (0 at the start, 1 at the end; may overshoot).
    virtual void Apply(float eased) = 0;
    /// Position in the timeline of one play, seconds; for sequences, which drive their items.
    virtual void ApplyTime(float localTime);

    float duration_;
    Ease ease_;

private:
    friend class TweenManager;
    friend class Sequence;

    /// Advances by dt seconds; returns false once finished or killed.
    bool Advance(float dt);
    /// Moves to `time` seconds after the delay, across loops (used by sequences and Kill).
    void Goto(float time);
    bool TargetGone() const { return hasTarget_ && target_.expired(); }

    float delay_ = 0;
    float delayElapsed_ = 0;
    float elapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool realTime_ = false;
    bool ambient_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool inSequence_ = false;
    bool hasTarget_ = false;
    std::weak_ptr<const int> target_;
    const void* targetId_ = nullptr;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

/// A tween of any value through a getter and a setter.
template <typename T>
class ValueTween : public Tween {
public:
    using Lerp = std::function<T(const T&, const T&, float)>;
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end, float duration, Lerp lerp)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end), lerp_(std::move(lerp)) {}

    /// Plays from `from` to the current value instead (the current value is read at start-up).
    ValueTween& From(T from) {
        from_ = from;
        hasFrom_ = true;
        return *this;
    }

protected:
    void Startup() override {
        start_ = get_();
        if (hasFrom_) {
            end_ = start_;
            start_ = from_;
        }
    }
    void Apply(float eased) override { set_(lerp_(start_, end_, eased)); }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T start_{}, end_{}, from_{};
    bool hasFrom_ = false;
    Lerp lerp_;
};

/// A timeline of tweens, intervals and callbacks, played as one tween.
class Sequence : public Tween {
public:
    Sequence() : Tween(0) { ease_ = Ease::Linear; }

    /// Adds a tween after everything added so far.
    Sequence& Append(const TweenHandle& tween);
    /// Adds a tween starting with the last appended one.
    Sequence& Join(const TweenHandle& tween);
    /// Adds a tween at an absolute position of the timeline.
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

protected:
    void Apply(float) override {}
    void ApplyTime(float localTime) override;

private:
    struct Item {
        float start;
        TweenHandle tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void Adopt(const TweenHandle& tween);
    std::vector<Item> items_;
    float lastStart_ = 0;
    float lastTime_ = -1;
};

}  // namespace engine
