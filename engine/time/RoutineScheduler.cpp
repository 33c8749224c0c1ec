/*
 * Resumes suspended coroutines once their waits are over and runs delayed calls, timing both
 * against one clock. Start and Tick hand a copy of a task to Advance, which drives the innermost
 * routine of the chain until it meets an unfinished wait, the chain ends or a stop is seen. Stop
 * always marks the task, but destroys its frames at once only if the task is not running and no
 * tick is under way; otherwise Start or Tick clears up after Advance returns. Delayed calls live
 * in a separate list with their own tick.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/time/Clock.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (Task& t : tasks_) {
        if (!t.running) DestroyChain(t.root);
    }
    tasks_.clear();
    delayed_.clear();
}

void RoutineScheduler::DestroyChain(Routine::Handle root) {
    // Leaf first: a parent's frame holds the awaited Routine object, which does not own the child.
    std::vector<Routine::Handle> chain;
    // The links live in the promises, which vanish with their frames, so all handles are gathered
    // before any is destroyed.
    for (Routine::Handle h = root; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid()) return 0;
    // Ids are counted up from 1, which leaves 0 free to mean that no routine is left to refer to.
    Task task{++lastId_, routine.Release(), Ref<Component>(owner)};
    tasks_.push_back(task);
    // Run synchronously up to the first wait; the vector may grow meanwhile, so work on a copy.
    Task local = task;
    local.running = true;
    // Stop looks at the stored task, not at the copy, so the flag must be set here too; it keeps
    // Stop from destroying a frame that is still executing.
    tasks_.back().running = true;
    const RoutineId id = local.id;
    const size_t slot = tasks_.size() - 1;
    const bool alive = Advance(local, false, slot);
    // The routine may have started or stopped others, which can move the tasks, so the entry is
    // looked up again.
    auto it = FindTask(id, slot);
    const bool stopped = it->stopped;
    if (!alive || stopped) {
        if (alive) DestroyChain(local.root);
        tasks_.erase(it);
        return 0;
    }
    it->running = false;
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->id != id || it->stopped) continue;
        it->stopped = true;
        // During a tick the entry must stay, because Tick finds tasks by their slot and sweeps
        // stopped ones at its end.
        if (!it->running && ticking_ == 0) {
            DestroyChain(it->root);
            tasks_.erase(it);
        }
        return;
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // Stop may erase from tasks_, so the ids are collected before the first call.
    std::vector<RoutineId> ids;
    for (const Task& t : tasks_) {
        if (t.owner.Unchecked() == owner && !t.stopped) ids.push_back(t.id);
    }
    for (RoutineId id : ids) Stop(id);
}

// A stopped task may stay listed until the tick ends, yet it already counts as not running here
// and in RunningCount.
bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.id == id && !t.stopped; });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.stopped; }));
}

// Each wait belongs to one phase: a FixedStep wait can end only in the fixed phase, and the other
// kinds only outside it.
bool RoutineScheduler::Ready(const RoutineWait& w, bool fixedPhase) const {
    using K = RoutineWait::Kind;
    if (w.kind == K::FixedStep) return fixedPhase && clock_.fixedStepCount > w.frame;
    if (fixedPhase) return false;
    if (w.kind == K::None) return true;
    // A wait begun in frame 10 cannot end before frame 11, so even a wait of zero seconds lasts
    // until a later frame.
    if (clock_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case K::Frame: return true;
        case K::GameSeconds: return clock_.time >= w.until;
        case K::RealSeconds: return clock_.unscaledTime >= w.until;
        // Without a test, Until never ends, while While ends on the next frame.
        case K::Until: return w.test && w.test();
        case K::While: return !w.test || !w.test();
        default: return true;
    }
}

std::vector<RoutineScheduler::Task>::iterator RoutineScheduler::FindTask(RoutineId id, size_t slot) {
    if (slot < tasks_.size() && tasks_[slot].id == id) return tasks_.begin() + static_cast<std::ptrdiff_t>(slot);
    return std::find_if(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.id == id; });
}

// Returns false when the whole chain has been destroyed here, and true when the caller still holds
// a live or stopped chain. Only the innermost routine is resumed. If A awaits B and B finishes, B
// is unlinked and destroyed, and the next pass finds A as the leaf and may resume it within the
// same call.
bool RoutineScheduler::Advance(Task& task, bool fixedPhase, size_t slot) {
    for (;;) {
        Routine::Handle leaf = task.root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (leaf.done()) {
            // An exception in a child ends the whole chain; it is logged and not passed on to the
            // awaiting parent.
            if (leaf.promise().error) {
                std::string what = "unknown exception";
                try {
                    std::rethrow_exception(leaf.promise().error);
                } catch (const std::exception& e) {
                    what = e.what();
                } catch (...) {
                }
                Log::Error("routine stopped by an exception: " + what);
                DestroyChain(task.root);
                return false;
            }
            if (leaf == task.root) {
                leaf.destroy();
                return false;
            }
            Routine::Handle parent = leaf.promise().parent;
            // The link is cleared before the frame goes, or the next descent would follow it into
            // a destroyed frame.
            parent.promise().child = {};
            leaf.destroy();
            continue;
        }
        if (!Ready(leaf.promise().wait, fixedPhase)) return true;
        // Reset before resuming, since the routine writes its next wait while it runs and that one
        // must survive.
        leaf.promise().wait = {};
        leaf.resume();
        // A stop requested from inside the routine takes effect now.
        auto it = FindTask(task.id, slot);
        if (it != tasks_.end() && it->stopped) return true;
        // The routine's own code may have destroyed its owner, in which case it must not be
        // resumed again.
        if (!task.owner) {
            DestroyChain(task.root);
            return false;
        }
    }
}

void RoutineScheduler::Tick(bool fixedPhase) {
    ++ticking_;
    // New routines started during the tick were already run up to their first wait.
    const size_t count = tasks_.size();
    // Ids are kept instead of iterators because a resumed routine may call Start, which can
    // reallocate tasks_.
    std::vector<RoutineId> ids;
    ids.reserve(count);
    for (size_t i = 0; i < count; ++i) ids.push_back(tasks_[i].id);
    for (size_t slot = 0; slot < ids.size(); ++slot) {
        const RoutineId id = ids[slot];
        auto it = FindTask(id, slot);
        if (it == tasks_.end() || it->stopped) continue;
        Component* owner = it->owner.Get();
        if (!owner) {
            DestroyChain(it->root);
            it->stopped = true;
            continue;
        }
        it->running = true;
        // Advance works on a copy for the same reason: a reference into tasks_ could dangle after
        // a resume.
        Task local = *it;
        const bool alive = Advance(local, fixedPhase, slot);
        it = FindTask(id, slot);
        it->running = false;
        if (!alive) {
            it->stopped = true;
            // Advance has already destroyed these frames, so the handle is cleared to keep the
            // sweep below from touching them.
            it->root = {};
        }
    }
    --ticking_;
    // With nested ticks only the outermost one removes tasks, which keeps the slots of the outer
    // loop in place.
    if (ticking_ == 0) {
        for (Task& t : tasks_) {
            if (t.stopped && t.root) DestroyChain(t.root);
        }
        std::erase_if(tasks_, [](const Task& t) { return t.stopped; });
    }
}

double RoutineScheduler::SecondsUntilDue() const {
    // Game seconds pass at the time scale; a stopped clock brings no game-time wait nearer.
    const auto fromGameTime = [this](double until) {
        // With 2 game seconds left and a time scale of 0.5, the result is 4 real seconds.
        const double left = until - clock_.time;
        if (left <= 0) return 0.0;
        return clock_.timeScale > 0 ? left / clock_.timeScale : std::numeric_limits<double>::infinity();
    };
    double due = std::numeric_limits<double>::infinity();
    for (const Task& t : tasks_) {
        if (t.stopped || !t.root) continue;
        // Only the innermost routine's wait matters, as its parents cannot go on before it
        // finishes.
        Routine::Handle leaf = t.root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        const RoutineWait& w = leaf.promise().wait;
        if (w.kind == RoutineWait::Kind::GameSeconds) due = std::min(due, fromGameTime(w.until));
        else if (w.kind == RoutineWait::Kind::RealSeconds) due = std::min(due, std::max(0.0, w.until - clock_.unscaledTime));
    }
    for (const Delayed& d : delayed_) due = std::min(due, fromGameTime(d.due));
    return due;
}

void RoutineScheduler::TickFrame() { Tick(false); }
void RoutineScheduler::TickFixedStep() { Tick(true); }

void RoutineScheduler::Schedule(Component* owner, std::string name, float delaySeconds, std::function<void()> fn) {
    delayed_.push_back(
        {clock_.time + delaySeconds, clock_.frameCount, ++lastOrder_, Ref<Component>(owner), std::move(name), std::move(fn)});
}

// Due calls are moved out of delayed_ before any runs, so a call may use Schedule without
// disturbing the loop. The frame check keeps a call with zero delay from running in the frame that
// scheduled it.
void RoutineScheduler::TickInvokes() {
    std::vector<Delayed> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (clock_.time >= it->due && clock_.frameCount > it->scheduledFrame) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    // Calls run by due time, not by the order of scheduling; equal times fall back to the order in
    // which they were scheduled.
    std::sort(due.begin(), due.end(),
              [](const Delayed& a, const Delayed& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Delayed& d : due) {
        if (!d.owner) continue;  // owner destroyed: the call is dropped
        d.fn();
    }
}

}  // namespace engine
