/*
 * Plays a controller's layered states on the bones below a scene object. Bind turns bone, state
 * and parameter names into indices and records the rest pose; the per-frame code works from those
 * tables. Evaluate moves the layers' times on, finishes fades, takes transitions, resets the
 * triggers they used, poses the bones and then delivers callbacks. State changes and clip events
 * wait in pending_ until Dispatch sends them, when the layers are consistent again. Play and
 * CrossFade change a layer at once and use the same queue, so calls made from a callback join the
 * delivery already running.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Depth first and starting with `t` itself, so a parent comes before its children in `out`. Every
// match is kept, which lets Bind tell a missing name from an ambiguous one.
void CollectByName(Transform& t, std::string_view name, std::vector<Transform*>& out) {
    if (t.gameObject().name == name) out.push_back(&t);
    for (Transform* c : t.children()) CollectByName(*c, name, out);
}

// Seconds of one pass of a state: states without a clip count as one second, so that exit times
// still work on them.
double StateLength(const AnimatorState& s) {
    return s.clip ? s.clip->length : 1.0;
}

// Clears the flag on leaving the scope, also when a callback throws; otherwise Dispatch would
// return early from then on and SetController would keep refusing.
struct DispatchGuard {
    bool& flag;
    ~DispatchGuard() { flag = false; }
};

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {}

Animator::~Animator() = default;

// A controller given before this point is only stored; binding waits until here because it
// searches the object's children for bones.
void Animator::Awake() {
    awake_ = true;
    if (controller_) Bind();
}

// Without a current engine the animator joins no list, and its time moves only when something
// calls Evaluate directly.
void Animator::OnEnable() {
    if (Engine::HasCurrent()) Engine::Current().animation().Add(*this);
}

void Animator::OnDisable() {
    if (Engine::HasCurrent()) Engine::Current().animation().Remove(*this);
}

// Refused during dispatch because Bind clears the queue, layers and behaviours that Dispatch is
// walking through. Before Awake the controller is only stored. A null controller leaves the
// animator unbound, with its tables empty.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (dispatching_)
        throw std::logic_error("Animator: the controller cannot change from a state behaviour or an event");
    controller_ = std::move(controller);
    if (awake_) Bind();
}

// Rebuilds everything derived from the controller, so parameter values, layer weights, behaviours
// added by AddStateBehaviour and queued callbacks of an earlier binding are lost. Bones must be
// collected first: the masks and curve tables are sized by their number.
void Animator::Bind() {
    values_.clear();
    layers_.clear();
    bindings_.clear();
    transitions_.clear();
    bones_.clear();
    pending_.clear();
    unhandledLogged_.clear();
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    const std::string who = "animator on '" + gameObject().name + "'";

    auto findUnique = [&](const std::string& name, const std::string& user) -> Transform* {
        std::vector<Transform*> found;
        CollectByName(transform(), name, found);
        if (found.empty())
            throw std::runtime_error(who + ": " + user + " names bone '" + name + "', which is not below it");
        if (found.size() > 1)
            throw std::runtime_error(who + ": " + user + " names bone '" + name + "', which appears " +
                                     std::to_string(found.size()) + " times below it");
        return found.front();
    };

    // One index per bone name over all clips of all layers. The same index is used by bones_, the
    // layer masks, the curve tables and the pose buffers, so bones_ must not be reordered after
    // this.
    std::map<std::string, int> boneIndex;
    for (const auto& layer : c.layers) {
        for (const auto& state : layer.states) {
            if (!state.clip) continue;
            for (const auto& curve : state.clip->curves) {
                if (boneIndex.count(curve.bone)) continue;
                Transform* t = findUnique(curve.bone, "clip '" + state.clip->name + "'");
                boneIndex[curve.bone] = static_cast<int>(bones_.size());
                // The rest pose is whatever the transform holds at the moment of binding. Pose
                // starts from it each time, and it fills in for channels without keys.
                bones_.push_back(Bone{t, Ref<GameObject>(&t->gameObject()), curve.bone, t->localRotation(),
                                      t->localPosition()});
            }
        }
    }

    for (const auto& p : c.parameters) values_.push_back(p.defaultValue);
    ++valuesVersion_;

    for (size_t li = 0; li < c.layers.size(); ++li) {
        const AnimatorLayer& layer = c.layers[li];
        LayerRuntime rt;
        rt.weight = li == 0 ? 1.0f : layer.defaultWeight;
        // An empty mask admits every bone. Otherwise the bones start excluded, and each named root
        // lets in itself and everything below it. A root need not be animated itself, but it must
        // exist exactly once.
        rt.mask.assign(bones_.size(), layer.mask.empty() ? 1 : 0);
        for (const auto& root : layer.mask) {
            Transform* r = findUnique(root, "the mask of layer '" + layer.name + "'");
            for (size_t b = 0; b < bones_.size(); ++b) {
                if (bones_[b].transform == r || bones_[b].transform->IsChildOf(*r)) rt.mask[b] = 1;
            }
        }
        std::vector<StateBinding> binding(layer.states.size());
        rt.behaviours.resize(layer.states.size());
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const AnimatorState& state = layer.states[si];
            // For each bone, the index of its curve in this state's clip, or -1 where the clip
            // leaves it alone. This spares Pose a search by name for every bone.
            binding[si].boneCurve.assign(bones_.size(), -1);
            if (state.clip) {
                for (size_t ci = 0; ci < state.clip->curves.size(); ++ci) {
                    binding[si].boneCurve[boneIndex.at(state.clip->curves[ci].bone)] = static_cast<int>(ci);
                }
            }
            // The factories run once per binding, so this animator owns its behaviour instances
            // even when the controller is shared.
            for (const auto& factory : state.behaviours) {
                auto b = factory();
                if (!b)
                    throw std::runtime_error(who + ": a behaviour factory of state '" + state.name +
                                             "' made nothing");
                rt.behaviours[si].push_back(std::move(b));
            }
        }
        bindings_.push_back(std::move(binding));
        layers_.push_back(std::move(rt));
    }
    BindTransitions(who);
    for (size_t li = 0; li < c.layers.size(); ++li) {
        const AnimatorLayer& layer = c.layers[li];
        const int start = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        // Every layer starts in its default state at time 0, or in its first state when none is
        // named. The final `true` lets an event at exactly time 0 fire on the first advance.
        layers_[li].current = Playing{start, 0.0, true};
        Queue(Pending::Enter, static_cast<int>(li), layers_[li].current);
    }
    // Posed before dispatching, so the first OnStateEnter calls already see the bones in the
    // starting pose.
    Pose();
    Dispatch();
}

// Common check behind all parameter accessors: a wrong name or type throws instead of returning a
// negative index. Values exist only once Bind has run, so the returned index can be used on
// values_ directly.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* op) const {
    if (!controller_)
        throw std::logic_error(std::string("Animator::") + op + "('" + std::string(name) +
                               "'): no controller");
    const int i = controller_->FindParameter(name);
    if (i < 0)
        throw std::invalid_argument(std::string("Animator::") + op + ": no parameter '" + std::string(name) +
                                    "'");
    const auto actual = controller_->parameters[i].type;
    if (actual != type) {
        throw std::invalid_argument(std::string("Animator::") + op + ": parameter '" + std::string(name) +
                                    "' is a " + TypeName(actual) + ", not a " + TypeName(type));
    }
    if (values_.empty())
        throw std::logic_error(std::string("Animator::") + op + ": the animator has not woken yet");
    return i;
}

// The version tells RunTransitions that conditions may have a new outcome. Writing values_ past
// this method after binding would leave quiet layers asleep.
void Animator::SetValue(int parameter, float value) {
    // -0 and 0 satisfy the same conditions; NaN never equals itself and counts as a change.
    if (!(values_[parameter] == value)) ++valuesVersion_;
    values_[parameter] = value;
}

// All parameter types share one float array, so an int is exact only up to a magnitude of
// 16,777,216.
void Animator::SetInteger(std::string_view name, int value) {
    SetValue(ParameterIndex(name, AnimatorParameterType::Int, "SetInteger"), static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(values_[ParameterIndex(name, AnimatorParameterType::Int, "GetInteger")]);
}
void Animator::SetFloat(std::string_view name, float value) {
    SetValue(ParameterIndex(name, AnimatorParameterType::Float, "SetFloat"), value);
}
float Animator::GetFloat(std::string_view name) const {
    return values_[ParameterIndex(name, AnimatorParameterType::Float, "GetFloat")];
}
void Animator::SetBool(std::string_view name, bool value) {
    SetValue(ParameterIndex(name, AnimatorParameterType::Bool, "SetBool"), value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return values_[ParameterIndex(name, AnimatorParameterType::Bool, "GetBool")] != 0;
}
// Stays set until a transition that tests it is taken or ResetTrigger is called, so it can be
// raised before any state is ready to use it.
void Animator::SetTrigger(std::string_view name) {
    SetValue(ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger"), 1);
}
void Animator::ResetTrigger(std::string_view name) {
    SetValue(ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger"), 0);
}
bool Animator::GetTrigger(std::string_view name) const {
    return values_[ParameterIndex(name, AnimatorParameterType::Trigger, "GetTrigger")] != 0;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

static void CheckLayer(int layer, size_t count, const char* op) {
    if (layer < 0 || static_cast<size_t>(layer) >= count) {
        throw std::out_of_range(std::string("Animator::") + op + ": no layer " + std::to_string(layer) +
                                " (" + std::to_string(count) + " layers)");
    }
}

void Animator::SetLayerWeight(int layer, float weight) {
    CheckLayer(layer, layers_.size(), "SetLayerWeight");
    // The base layer stays at full weight whatever is asked; the other layers are clamped to [0,
    // 1].
    layers_[layer].weight = layer == 0 ? 1.0f : Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    CheckLayer(layer, layers_.size(), "GetLayerWeight");
    return layers_[layer].weight;
}

// A negative `layer` searches all layers in order and takes the first that has the state. With an
// explicit layer the state must be in that one; there is no fallback to the others.
int Animator::ResolveLayer(std::string_view stateName, int layer) const {
    if (!controller_ || layers_.empty()) {
        throw std::logic_error("Animator: cannot play '" + std::string(stateName) +
                               "' without a bound controller");
    }
    if (layer >= 0) {
        CheckLayer(layer, layers_.size(), "Play");
        if (controller_->layers[layer].FindState(stateName) < 0) {
            throw std::invalid_argument("Animator::Play: no state '" + std::string(stateName) +
                                        "' in layer '" + controller_->layers[layer].name + "'");
        }
        return layer;
    }
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        if (controller_->layers[i].FindState(stateName) >= 0) return static_cast<int>(i);
    }
    throw std::invalid_argument("Animator::Play: no state '" + std::string(stateName) + "' in any layer");
}

// Copies the state and time as they are now, because the slot may be overwritten or advanced
// before Dispatch reports them.
void Animator::Queue(Pending::Kind kind, int layer, const Playing& slot) {
    pending_.push_back(Pending{kind, layer, slot.state, slot.time, nullptr, 0});
}

// Replaces whatever the layer plays without a fade. Exits are queued before the enter, first for a
// state still fading in, then for the current one, so each state that was entered also gets its
// exit.
void Animator::SwitchNow(int layer, int state, double time) {
    LayerRuntime& rt = layers_[layer];
    if (rt.next.state >= 0) {
        Queue(Pending::Exit, layer, rt.next);
        rt.next = Playing{};
    }
    Queue(Pending::Exit, layer, rt.current);
    rt.current = Playing{state, time, true};
    Queue(Pending::Enter, layer, rt.current);
}

// The current state stays in place and gets its exit only when Evaluate completes the fade. A fade
// already running is replaced: its incoming state exits here and its share of the blend is
// dropped. Only CrossFade can cause that, since RunTransitions waits for a fade to end.
void Animator::StartFade(int layer, int state, float duration, double time) {
    LayerRuntime& rt = layers_[layer];
    if (rt.next.state >= 0) Queue(Pending::Exit, layer, rt.next);
    rt.next = Playing{state, time, true};
    rt.fadeElapsed = 0;
    rt.fadeDuration = duration;
    Queue(Pending::Enter, layer, rt.next);
}

// Three cases: the state is current already, it is fading in, or it is elsewhere. After each of
// them the layer has no fade in progress.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int l = ResolveLayer(stateName, layer);
    const int s = controller_->layers[l].FindState(stateName);
    LayerRuntime& rt = layers_[l];
    // Must be tested first, since kKeepTime is exempt from the finite check below.
    const bool keep = normalizedTime == kKeepTime;
    if (!keep && !std::isfinite(normalizedTime)) {
        throw std::invalid_argument("Animator::Play('" + std::string(stateName) +
                                    "'): the time is not a number");
    }
    if (rt.current.state == s) {
        if (rt.next.state >= 0) {
            Queue(Pending::Exit, l, rt.next);
            rt.next = Playing{};
        }
        // Moving the time of the current state is not a new entry, so no exit or enter is queued.
        // Events at the new time can fire again, because the slot is marked as just begun.
        if (!keep) rt.current = Playing{s, normalizedTime, true};
    } else if (rt.next.state == s) {
        // The state fading in takes over; the one being left ends now.
        Queue(Pending::Exit, l, rt.current);
        // No enter is queued, since StartFade did that when the fade began.
        rt.current = rt.next;
        rt.next = Playing{};
        if (!keep) rt.current = Playing{s, normalizedTime, true};
    } else {
        SwitchNow(l, s, keep ? 0.0 : normalizedTime);
    }
    Dispatch();
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer, float normalizedTime) {
    const int l = ResolveLayer(stateName, layer);
    const int s = controller_->layers[l].FindState(stateName);
    // A fade starts its target afresh, so there is no running time to keep and it begins at 0.
    if (normalizedTime == kKeepTime) normalizedTime = 0;
    if (!std::isfinite(normalizedTime) || std::isnan(durationSeconds)) {
        throw std::invalid_argument("Animator::CrossFade('" + std::string(stateName) +
                                    "'): time or duration is not a number");
    }
    // Zero or negative durations have nothing to blend over and become a plain Play. Unlike Play,
    // a real fade to the current state is allowed and blends the state with a second run of
    // itself.
    if (!(durationSeconds > 0)) {
        Play(stateName, l, normalizedTime);
        return;
    }
    StartFade(l, s, durationSeconds, normalizedTime);
    Dispatch();
}

// An empty slot gives a default info, which is how GetNextStateInfo answers when no fade is
// running. The time is not wrapped: 2.25 means a quarter into the third pass. A state without a
// clip reports length 0, although its time runs as if it lasted one second.
AnimatorStateInfo Animator::Info(int layer, const Playing& slot) const {
    AnimatorStateInfo info;
    if (slot.state < 0 || !controller_) return info;
    const AnimatorState& s = controller_->layers[layer].states[slot.state];
    info.name = s.name;
    info.normalizedTime = static_cast<float>(slot.time);
    info.length = s.clip ? s.clip->length : 0.0f;
    info.speed = s.speed;
    info.loop = s.clip && s.clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    CheckLayer(layer, layers_.size(), "GetCurrentStateInfo");
    return Info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    CheckLayer(layer, layers_.size(), "GetNextStateInfo");
    return Info(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    CheckLayer(layer, layers_.size(), "IsInTransition");
    return layers_[layer].next.state >= 0;
}

// Searches the live hierarchy rather than bones_, so it also finds objects no clip animates and
// works without a controller. With duplicate names the first in depth-first order wins.
Transform* Animator::GetBoneTransform(std::string_view boneName) const {
    std::vector<Transform*> found;
    CollectByName(transform(), boneName, found);
    return found.empty() ? nullptr : found.front();
}

void Animator::AddStateBehaviour(int layer, std::string_view stateName,
                                 std::unique_ptr<StateMachineBehaviour> behaviour) {
    if (!behaviour) throw std::invalid_argument("Animator::AddStateBehaviour: null behaviour");
    if (layers_.empty())
        throw std::logic_error("Animator::AddStateBehaviour: the animator has no bound controller yet");
    CheckLayer(layer, layers_.size(), "AddStateBehaviour");
    const int s = controller_->layers[layer].FindState(stateName);
    if (s < 0) {
        throw std::invalid_argument("Animator::AddStateBehaviour: no state '" + std::string(stateName) +
                                    "' in layer '" + controller_->layers[layer].name + "'");
    }
    StateMachineBehaviour* b = behaviour.get();
    layers_[layer].behaviours[s].push_back(std::move(behaviour));
    const LayerRuntime& rt = layers_[layer];
    // The enter of an active state may have been delivered long ago, so the new behaviour gets its
    // own here, directly and not through the queue. If the state is fading into itself, the
    // outgoing run is the one reported.
    const Playing* active = rt.current.state == s ? &rt.current : rt.next.state == s ? &rt.next : nullptr;
    if (active) b->OnStateEnter(*this, Info(layer, *active), layer);
}

// Resolves state and parameter names once, so that checking transitions each frame compares only
// numbers. The bound entries point into the controller's own transition lists, which controller_
// keeps alive.
void Animator::BindTransitions(const std::string& who) {
    const AnimatorController& c = *controller_;
    for (const auto& layer : c.layers) {
        LayerTransitions lt;
        lt.fromState.resize(layer.states.size());
        for (const auto& t : layer.transitions) {
            const std::string what = who + ": transition " + (t.from.empty() ? "any" : t.from) + " -> " + t.to;
            BoundTransition bound{&t, layer.FindState(t.to), {}};
            if (bound.target < 0) throw std::runtime_error(what + " names no state '" + t.to + "'");
            for (const auto& cond : t.conditions) {
                const int p = c.FindParameter(cond.parameter);
                if (p < 0) throw std::runtime_error(what + " names no parameter '" + cond.parameter + "'");
                bound.conditions.push_back(BoundCondition{
                    p, cond.mode, cond.threshold, c.parameters[p].type == AnimatorParameterType::Trigger});
            }
            // An empty `from` means any state. Those transitions are kept apart because they are
            // tried first. File order is kept within each list and decides which one wins.
            if (t.from.empty()) {
                lt.fromAny.push_back(std::move(bound));
            } else if (const int from = layer.FindState(t.from); from >= 0) {
                lt.fromState[from].push_back(std::move(bound));
            }
        }
        auto timed = [](const std::vector<BoundTransition>& ts) {
            for (const BoundTransition& t : ts)
                if (t.def->hasExitTime) return true;
            return false;
        };
        // Marks states for which mere passing of time can open a transition. A timed any-state
        // transition marks all states of the layer.
        lt.waitsOnTime.resize(layer.states.size());
        for (size_t si = 0; si < layer.states.size(); ++si)
            lt.waitsOnTime[si] = timed(lt.fromAny) || timed(lt.fromState[si]);
        transitions_.push_back(std::move(lt));
    }
}

// All conditions must hold; a transition without conditions passes, which suits one that waits on
// exit time alone. Triggers it tested are added to `triggersUsed` but not reset here.
bool Animator::ConditionsHold(const BoundTransition& t, std::vector<int>& triggersUsed) const {
    const size_t before = triggersUsed.size();
    for (const BoundCondition& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::If:
                ok = v != 0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0;
                break;
        }
        if (!ok) {
            // Takes back only what this transition added. With one trigger already listed by an
            // earlier layer, a failure after adding two more cuts the list from three to one.
            triggersUsed.resize(before);
            return false;
        }
        if (c.trigger) triggersUsed.push_back(c.parameter);
    }
    return true;
}

// Takes at most one transition per layer and call, and none while a fade is running. Any-state
// transitions come before those of the current state.
void Animator::RunTransitions(int layer, std::vector<int>& triggersUsed) {
    LayerRuntime& rt = layers_[layer];
    if (rt.next.state >= 0) return;
    const LayerTransitions& lt = transitions_[layer];
    const int current = rt.current.state;
    const bool timed = lt.waitsOnTime[current] != 0;
    // When nothing could be taken from this state and no parameter has changed since, the answer
    // would be the same, so the search is skipped. States waiting on an exit time must be searched
    // every time.
    if (!timed && rt.quietState == current && rt.quietVersion == valuesVersion_) return;
    auto take = [&](const BoundTransition& t) {
        const AnimatorTransition& def = *t.def;
        // Compared with the unwrapped time: with an exit time of 0.75, a looping state at 1.25 may
        // leave at once and does not wait for 1.75.
        if (def.hasExitTime && rt.current.time < def.exitTime) return false;
        if (!ConditionsHold(t, triggersUsed)) return false;
        if (def.duration > 0) {
            StartFade(layer, t.target, def.duration, def.offset);
        } else {
            SwitchNow(layer, t.target, def.offset);
        }
        return true;
    };
    for (const BoundTransition& t : lt.fromAny) {
        // Without this check, an any-state transition whose condition stays true would restart its
        // own target again and again.
        if (t.target == current && !t.def->canTransitionToSelf) continue;
        if (take(t)) return;
    }
    for (const BoundTransition& t : lt.fromState[current]) {
        if (take(t)) return;
    }
    // Reached only when nothing was taken. A later change of state or of any value makes the note
    // stale, and the search runs again.
    rt.quietState = current;
    rt.quietVersion = valuesVersion_;
}

// Moves one slot on and queues the events passed on the way. Time is counted in passes and keeps
// growing beyond 1 even without looping, so exit times past the end can be reached and an event
// already passed does not fire again.
void Animator::Advance(int layer, Playing& slot, float scaledDelta, bool fireEvents) {
    const AnimatorState& state = controller_->layers[layer].states[slot.state];
    const double prev = slot.time;
    // For a 2 second clip at state speed 1, a scaled step of 0.5 adds 0.25. A negative speed makes
    // the time run backwards.
    const double cur = prev + static_cast<double>(scaledDelta) * state.speed / StateLength(state);
    const bool inclusive = slot.fireAtStart;
    slot.time = cur;
    // Used up by the first advance even when no events fire, so later intervals exclude their
    // starting point and an event on a frame boundary fires once.
    slot.fireAtStart = false;
    if (!fireEvents || !state.clip || state.clip->events.empty()) return;
    const auto& events = state.clip->events;
    const bool loop = state.clip->loop;
    const double lo = std::min(prev, cur), hi = std::max(prev, cur);
    const bool forward = cur >= prev;
    // An event at e fires at every pass time k + e inside the frame's interval; the starting
    // end is open unless the state has just begun there.
    auto inside = [&](double x) {
        if (forward) return (x > prev || (inclusive && x == prev)) && x <= cur;
        return (x < prev || (inclusive && x == prev)) && x >= cur;
    };
    std::vector<std::pair<double, size_t>> hits;
    if (loop) {
        // Going from 0.9 to 1.15, an event at 0.1 is tried at -0.9, 0.1, 1.1 and 2.1, and only 1.1
        // is inside. The extra earlier pass is needed because an event at 1 lies on the start of
        // the next pass: running back to exactly 2.0 finds it with k = 1.
        const long kFirst = static_cast<long>(std::floor(lo)) - 1;
        const long kLast = static_cast<long>(std::floor(hi)) + 1;
        for (long k = kFirst; k <= kLast; ++k) {
            for (size_t e = 0; e < events.size(); ++e) {
                const double x = static_cast<double>(k) + events[e].time;
                if (inside(x)) hits.emplace_back(x, e);
            }
        }
    } else {
        for (size_t e = 0; e < events.size(); ++e) {
            if (inside(events[e].time)) hits.emplace_back(events[e].time, e);
        }
    }
    // Hits were gathered in ascending time; playing backwards passes them in the opposite order.
    if (!forward) std::reverse(hits.begin(), hits.end());
    for (const auto& [x, e] : hits)
        pending_.push_back(Pending{Pending::Event, layer, slot.state, x, state.clip, e});
}

// Callbacks are held back until every layer has moved and the bones are posed, so none of them can
// change a layer in the middle of the loop.
void Animator::Evaluate(float deltaSeconds) {
    if (!controller_ || layers_.empty()) return;
    const float scaled = deltaSeconds * speed;
    std::vector<int> triggersUsed;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const int l = static_cast<int>(li);
        LayerRuntime& rt = layers_[li];
        // A state being faded out has been left: its remaining events (a club's contact) must not
        // happen on the way out.
        const bool fading = rt.next.state >= 0;
        Advance(l, rt.current, scaled, !fading);
        if (fading) {
            Advance(l, rt.next, scaled, true);
            // The absolute value lets a fade finish when the animator runs backwards. Fades follow
            // the animator's speed but not the speed of the states, and at speed 0 they stand
            // still.
            rt.fadeElapsed += std::fabs(scaled);
            if (rt.fadeElapsed >= rt.fadeDuration) {
                Queue(Pending::Exit, l, rt.current);
                // The incoming state keeps the time it reached during the fade. Transitions out of
                // it can be taken in this same call.
                rt.current = rt.next;
                rt.next = Playing{};
            }
        }
        RunTransitions(l, triggersUsed);
    }
    // Reset only after all layers have run, so one trigger can move several layers in the same
    // frame. Going through SetValue also wakes layers that test for the trigger being unset.
    for (int p : triggersUsed) SetValue(p, 0);
    // Only the posing is skipped in a headless engine; times, transitions and events go on as
    // usual.
    if (!poseOnlyWhereDrawn || !Engine::HasCurrent() || !Engine::Current().headless()) Pose();
    Dispatch();
}

// Builds the pose in buffers, starting from rest and laying each layer over the result of those
// below it, then writes it to the transforms. Starting from rest each time keeps blends from
// adding up over frames.
void Animator::Pose() {
    if (bones_.empty()) return;
    // Reused between frames: posing runs for every character every frame.
    std::vector<Quat>& rot = poseRotations_;
    std::vector<Vec3>& pos = posePositions_;
    rot.resize(bones_.size());
    pos.resize(bones_.size());
    for (size_t b = 0; b < bones_.size(); ++b) {
        rot[b] = bones_[b].restRotation;
        pos[b] = bones_[b].restPosition;
    }
    for (size_t li = 0; li < layers_.size(); ++li) {
        const LayerRuntime& rt = layers_[li];
        const float w = li == 0 ? 1.0f : rt.weight;
        if (w <= 0) continue;
        const AnimatorLayer& def = controller_->layers[li];
        const AnimatorState& cs = def.states[rt.current.state];
        const StateBinding& cb = bindings_[li][rt.current.state];
        const bool fading = rt.next.state >= 0;
        const AnimatorState* ns = fading ? &def.states[rt.next.state] : nullptr;
        const StateBinding* nb = fading ? &bindings_[li][rt.next.state] : nullptr;
        // With no clip on either side the layer has nothing to add, and the pose from below stays.
        if (!cs.clip && (!ns || !ns->clip)) continue;
        auto clipTime = [](const AnimatorState& s, double t) {
            // Wraps for loops, so 2.25 gives 0.25 and -0.25 gives 0.75. Other clips hold their
            // first or last pose outside [0, 1].
            if (s.clip->loop) return static_cast<float>(t - std::floor(t));
            return static_cast<float>(std::clamp(t, 0.0, 1.0));
        };
        const float ct = cs.clip ? clipTime(cs, rt.current.time) : 0;
        const float nt = ns && ns->clip ? clipTime(*ns, rt.next.time) : 0;
        // 0.1 seconds into a 0.4 second fade gives 0.25, a quarter of the way to the incoming
        // state.
        const float fade = fading && rt.fadeDuration > 0 ? Clamp01(rt.fadeElapsed / rt.fadeDuration) : 0;
        for (size_t b = 0; b < bones_.size(); ++b) {
            if (!rt.mask[b]) continue;
            // The pose from the layers below stands in for a missing curve or channel. Fading to a
            // state that does not animate this bone therefore leads back to the lower layers.
            Quat r = rot[b];
            Vec3 p = pos[b];
            if (cb.boneCurve[b] >= 0) {
                const BoneCurve& c = cs.clip->curves[cb.boneCurve[b]];
                r = cs.clip->SampleRotation(c, ct, r);
                p = cs.clip->SamplePosition(c, ct, p);
            }
            if (fading) {
                Quat r2 = rot[b];
                Vec3 p2 = pos[b];
                if (nb->boneCurve[b] >= 0) {
                    const BoneCurve& c = ns->clip->curves[nb->boneCurve[b]];
                    r2 = ns->clip->SampleRotation(c, nt, r2);
                    p2 = ns->clip->SamplePosition(c, nt, p2);
                }
                // The two states are blended with each other first; the layer's weight is applied
                // to the result afterwards.
                r = Slerp(r, r2, fade);
                p = p + (p2 - p) * fade;
            }
            if (w >= 1) {
                rot[b] = r;
                pos[b] = p;
            } else {
                // At weight 0.25, a bone at 0 from below and at 4 in this layer ends at 1.
                rot[b] = Slerp(rot[b], r, w);
                pos[b] = pos[b] + (p - pos[b]) * w;
            }
        }
    }
    for (size_t b = 0; b < bones_.size(); ++b) {
        // The raw transform pointer may be used only while the bone's object still exists, so this
        // check must stay ahead of it.
        if (!bones_[b].object) continue;
        Transform& t = *bones_[b].transform;
        // Bones that already hold the wanted value are not written. Others are overwritten,
        // including changes made elsewhere to an animated bone's local rotation or position.
        if (t.localRotation() != rot[b]) t.SetLocalRotation(rot[b]);
        if (t.localPosition() != pos[b]) t.SetLocalPosition(pos[b]);
    }
}

// Delivers the queue in order. A callback that calls Play lands here again and returns at once;
// its new entries are picked up by the outer loop, which reads the size anew each round. A
// callback that keeps causing state changes therefore keeps the loop going.
void Animator::Dispatch() {
    if (dispatching_ || pending_.empty()) return;
    dispatching_ = true;
    DispatchGuard guard{dispatching_};
    for (size_t i = 0; i < pending_.size(); ++i) {
        // A copy, since a callback may append to pending_ and move its storage.
        const Pending p = pending_[i];
        if (p.kind == Pending::Event) {
            const AnimationEvent& ev = p.clip->events[p.event];
            const AnimationEventInfo info{ev, controller_->layers[p.layer].states[p.state].name, p.clip->name,
                                          p.layer};
            bool handled = false;
            const auto& components = gameObject().components();
            for (size_t k = 0; k < components.size(); ++k) {
                Component* c = components[k].get();
                auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
                if (!receiver || !c->isActiveAndEnabled()) continue;
                // The call stands before `|| handled`, so a receiver is still asked after an
                // earlier one has acted.
                handled = receiver->OnAnimationEvent(info) || handled;
            }
            // Remembered by event name alone, so the same name in another clip is not logged again
            // until the next binding.
            if (!handled && std::find(unhandledLogged_.begin(), unhandledLogged_.end(), ev.name) ==
                                unhandledLogged_.end()) {
                unhandledLogged_.push_back(ev.name);
                Log::Error("animator on '" + gameObject().name + "': event '" + ev.name + "' of clip '" +
                           p.clip->name + "' reached no receiver");
            }
            continue;
        }
        // Rebuilt from the queued state and time, so behaviours see the values from the moment of
        // the change, even if the layer has moved on since.
        Playing slot{p.state, p.time, false};
        const AnimatorStateInfo info = Info(p.layer, slot);
        auto& list = layers_[p.layer].behaviours[p.state];
        for (size_t k = 0; k < list.size(); ++k) {
            if (p.kind == Pending::Enter) {
                list[k]->OnStateEnter(*this, info, p.layer);
            } else {
                list[k]->OnStateExit(*this, info, p.layer);
            }
        }
    }
    // Emptied only after the loop; erasing entries during it would shift the index.
    pending_.clear();
}

}  // namespace engine
