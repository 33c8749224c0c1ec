#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

/// What a layer is playing, as GetCurrentStateInfo and the behaviours see it.
struct AnimatorStateInfo {
    /// The state's name; empty when the layer plays nothing (no controller).
    std::string name;
    /// Passes played so far: the fraction is the position in the clip, the integer part the
    /// number of completed passes (it keeps growing past 1 on a clip that does not loop).
    float normalizedTime = 0;
    /// Seconds of one pass of the clip at speed 1 (0 for a state without a clip).
    float length = 0;
    /// The state's own speed factor (the animator's speed is separate).
    float speed = 1;
    /// Whether the clip wraps around.
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// Plays an AnimatorController on the bones below its scene object: a state machine per layer,
/// parameters and triggers, cross-fades, layer weights, state behaviours and clip events.
///
/// Bones are the objects below (and including) this one, matched by name to the clips' curves
/// when the controller is set. Every frame, after the components' Update, routines and tweens
/// and before LateUpdate, each enabled animator advances by the frame's game time × `speed`,
/// runs its transitions, writes the local pose of every animated bone and then calls the state
/// behaviours and the event receivers (AnimationEventReceiver) on its own object. This happens
/// in headless runs as well, posing too unless poseOnlyWhereDrawn says otherwise. A disabled
/// animator leaves the bones alone (the ragdoll's turn).
///
/// Triggers stay set until a transition uses them (or ResetTrigger); a trigger used by a
/// transition in any layer is cleared after that frame's transitions of every layer. During a
/// cross-fade only the state being entered raises clip events; the one being left is silent.
class Animator : public Component {
public:
    /// Sentinel for Play: keep the time when the state is already playing, else start at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    /// An animator without a controller (SetController gives it one).
    Animator() = default;
    /// Same as SetController on a fresh animator.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    /// Playback rate of every layer and cross-fade; 0 holds the pose, negative plays backwards.
    float speed = 1;
    /// Where nothing is drawn (EngineConfig::headless), leave the bones at the pose they were
    /// bound in; states, transitions, behaviours and clip events run as usual. For figures whose
    /// bones feed only the picture and bodies nothing else collides with: posing is most of an
    /// animator's cost.
    bool poseOnlyWhereDrawn = false;
    /// Its motion is ambient (a golfer idling where nothing is in play): it keeps its pose while
    /// a screen left alone rests (see AmbientRest).
    bool ambient = false;

    /// Uses `controller`: binds the bones, makes the behaviours, resets the parameters and
    /// enters each layer's default state (its behaviours' OnStateEnter run now). Throws
    /// std::runtime_error when a clip or mask names a bone missing below this object or when two
    /// bones share an animated name. Null unbinds.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    /// Parameters, read by the transitions at the next update. Unknown names and the wrong type
    /// throw std::invalid_argument; an animator that has not woken yet throws std::logic_error.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Whether a trigger is set and not yet used.
    bool GetTrigger(std::string_view name) const;

    /// Number of layers of the bound controller (0 before it binds). Layer indices out of range
    /// throw std::out_of_range in the calls below.
    int layerCount() const;
    /// Index of a layer by name, -1 when missing.
    int GetLayerIndex(std::string_view layerName) const;
    /// Weight in [0, 1] (clamped). Layer 0 always counts as 1.
    void SetLayerWeight(int layer, float weight);
    /// Current weight of a layer.
    float GetLayerWeight(int layer) const;

    /// Jumps to a state at once, ending any cross-fade on that layer: `layer` -1 finds the first
    /// layer with that state; `normalizedTime` is where to start (kKeepTime: stay where it is
    /// when that state is already current). Events at exactly the starting time fire on the next
    /// update; events skipped over by the jump do not. Throws std::invalid_argument for an
    /// unknown state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    /// Starts a cross-fade of `durationSeconds` to a state, as a transition would.
    void CrossFade(std::string_view stateName, float durationSeconds, int layer = -1,
                   float normalizedTime = 0);

    /// The state a layer is in (during a cross-fade, the one being left).
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    /// During a cross-fade, the state being entered; otherwise an empty info.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    /// Whether a layer is cross-fading.
    bool IsInTransition(int layer) const;

    /// The bone object with this name below this object (animated or not), null when missing.
    Transform* GetBoneTransform(std::string_view boneName) const;

    /// Adds a behaviour to one state of this animator only; its OnStateEnter runs at once when
    /// the state is current. Throws std::invalid_argument for an unknown layer or state.
    void AddStateBehaviour(int layer, std::string_view stateName,
                           std::unique_ptr<StateMachineBehaviour> behaviour);
    /// The first behaviour of type T on any state, null when none.
    template <typename T>
    T* GetBehaviour() const {
        for (auto& layer : layers_) {
            for (auto& state : layer.behaviours) {
                for (auto& b : state) {
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
                }
            }
        }
        return nullptr;
    }

    /// Advances by `deltaSeconds` of game clock (before `speed`), runs transitions, poses the
    /// bones and dispatches behaviours and events. The engine calls it every frame; tools and
    /// previews may call it on an animator that is not in a running scene.
    void Evaluate(float deltaSeconds);

    /// Binds the controller given before the object was fully built.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;           // normalised
        bool fireAtStart = false;  // events at exactly `time` fire on the next advance
    };
    struct LayerRuntime {
        Playing current;
        Playing next;  // state -1 when not fading
        float fadeElapsed = 0;
        float fadeDuration = 0;
        float weight = 1;
        // The state and parameter version at which no transition was taken: with no exit time
        // to wait for, the same state and values cannot take one either.
        int quietState = -1;
        uint64_t quietVersion = 0;
        std::vector<char> mask;                                                       // per bound bone
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
    };
    struct Bone {
        Transform* transform = nullptr;
        // A bone object destroyed after binding is skipped from then on.
        Ref<GameObject> object;
        std::string name;
        Quat restRotation{1, 0, 0, 0};
        Vec3 restPosition{0};
    };
    struct Pending {
        enum Kind { Enter, Exit, Event } kind;
        int layer;
        int state;
        double time;
        std::shared_ptr<const AnimationClip> clip;  // keeps the event alive while it is handed out
        size_t event;
    };
    // Curve of each bound bone (-1 when the state's clip does not animate it).
    struct StateBinding {
        std::vector<int> boneCurve;
    };
    // A transition with its states and parameters resolved to indices when the controller is
    // bound: the rules are checked for every animator every frame.
    struct BoundCondition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
        bool trigger;
    };
    struct BoundTransition {
        const AnimatorTransition* def;
        int target;
        std::vector<BoundCondition> conditions;
    };
    struct LayerTransitions {
        std::vector<BoundTransition> fromAny;                  // tried first, in file order
        std::vector<std::vector<BoundTransition>> fromState;  // [state], in file order
        std::vector<char> waitsOnTime;                        // [state]: a transition tried there has an exit time
    };

    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* op) const;
    void SetValue(int parameter, float value);
    int ResolveLayer(std::string_view stateName, int layer) const;
    void SwitchNow(int layer, int state, double time);
    void StartFade(int layer, int state, float duration, double time);
    void BindTransitions(const std::string& who);
    bool ConditionsHold(const BoundTransition& t, std::vector<int>& triggersUsed) const;
    void RunTransitions(int layer, std::vector<int>& triggersUsed);
    void Advance(int layer, Playing& slot, float scaledDelta, bool fireEvents);
    void Pose();
    void Dispatch();
    AnimatorStateInfo Info(int layer, const Playing& slot) const;
    void Bind();
    void Queue(Pending::Kind kind, int layer, const Playing& slot);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    uint64_t valuesVersion_ = 0;  // counts changes of values_
    std::vector<LayerRuntime> layers_;
    std::vector<std::vector<StateBinding>> bindings_;  // [layer][state]
    std::vector<LayerTransitions> transitions_;         // [layer]
    std::vector<Bone> bones_;
    std::vector<Pending> pending_;
    std::vector<Quat> poseRotations_;
    std::vector<Vec3> posePositions_;
    std::vector<std::string> unhandledLogged_;
    bool dispatching_ = false;
    bool awake_ = false;
};

}  // namespace engine
