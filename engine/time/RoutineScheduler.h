#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class Component;
struct Clock;

/// Runs the engine's timed routines and delayed calls. Owned by the Engine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    /// Runs the routine at once up to its first wait, then keeps it; returns its id (0 when it
    /// finished at once).
    RoutineId Start(Routine routine, Component* owner);
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineId id) const;
    size_t RunningCount() const;

    /// Resumes the routines whose frame, seconds or condition wait is over. Called after Update.
    void TickFrame();
    /// Resumes routines waiting for a physics step. Called after each physics step.
    void TickFixedStep();

    void Schedule(Component* owner, std::string name, float delaySeconds, std::function<void()> fn);
    /// Runs the delayed calls that are due. Called once per frame.
    void TickInvokes();

    void Clear();

    /// Real seconds from the clock's present until the first routine waiting for a time (game or
    /// real seconds) or the first delayed call falls due, 0 when one already has; infinity when
    /// nothing waits for a time (a routine waiting for a frame or a condition is served by
    /// whatever frame comes next). A loop that sleeps wakes by then to serve it on time.
    double SecondsUntilDue() const;

private:
    struct Task {
        RoutineId id;
        Routine::Handle root;
        Ref<Component> owner;
        bool stopped = false;
        bool running = false;
    };
    struct Delayed {
        double due;
        uint64_t scheduledFrame;
        uint64_t order;
        Ref<Component> owner;
        std::string name;
        std::function<void()> fn;
    };

    bool Advance(Task& task, bool fixedPhase, size_t slot);
    // The task with `id`, looked for first at `slot` (where it sat when the tick began: tasks are
    // only removed between ticks, so it is nearly always still there).
    std::vector<Task>::iterator FindTask(RoutineId id, size_t slot);
    bool Ready(const RoutineWait& w, bool fixedPhase) const;
    static void DestroyChain(Routine::Handle root);
    void Tick(bool fixedPhase);

    const Clock& clock_;
    std::vector<Task> tasks_;
    std::vector<Delayed> delayed_;
    RoutineId lastId_ = 0;
    uint64_t lastOrder_ = 0;
    int ticking_ = 0;
};

}  // namespace engine
