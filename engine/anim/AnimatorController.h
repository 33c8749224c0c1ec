#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

/// Kind of a state-machine parameter. A trigger is a bool that a transition clears when it uses it.
enum class AnimatorParameterType { Int, Float, Bool, Trigger };

/// A named input of the state machine, with its starting value.
struct AnimatorParameter {
    /// Unique within the controller.
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    /// Starting value (ints and bools are stored as floats here: 0 or 1 for a bool).
    float defaultValue = 0;
};

/// How a condition tests its parameter.
enum class AnimatorConditionMode {
    Equals,    // int/float parameter == threshold
    NotEqual,  // int/float parameter != threshold
    Greater,   // int/float parameter > threshold
    Less,      // int/float parameter < threshold
    If,        // bool true, or trigger set
    IfNot,     // bool false
};

/// One test a transition needs; all of a transition's conditions must hold.
struct AnimatorCondition {
    /// Name of the parameter tested.
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    /// Value compared with, for the comparison modes.
    float threshold = 0;
};

/// A move from one state (or from any state) to another, with a cross-fade.
struct AnimatorTransition {
    /// Source state name; empty for a transition from any state of the layer.
    std::string from;
    /// Target state name.
    std::string to;
    /// All must hold.
    std::vector<AnimatorCondition> conditions;
    /// Also waits until the source state's normalised time reaches `exitTime` (a transition
    /// with no conditions must have an exit time).
    bool hasExitTime = false;
    /// Normalised time of the source state; used with hasExitTime.
    float exitTime = 1;
    /// Cross-fade length in seconds of game clock at animator speed 1; 0 switches at once.
    float duration = 0.1f;
    /// Normalised time at which the target state starts.
    float offset = 0;
    /// For transitions from any state: may also fire while already in (or fading into) `to`.
    bool canTransitionToSelf = false;
};

/// Factory of one behaviour instance per animator.
using StateMachineBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

/// One state: a clip (or none: the state poses nothing and the layers below show through)
/// played at a speed.
struct AnimatorState {
    /// Unique within the layer; Play and the transitions use it.
    std::string name;
    /// Null: a state that poses nothing.
    std::shared_ptr<const AnimationClip> clip;
    /// Multiplies the animator's speed.
    float speed = 1;
    /// Factories of the behaviours each animator attaches to this state.
    std::vector<StateMachineBehaviourFactory> behaviours;
};

/// A layer: its own state machine whose pose overrides the layers below on the masked bones,
/// by the layer's weight. Layer 0 always has weight 1.
struct AnimatorLayer {
    std::string name;
    /// Weight in [0, 1] when the animator binds; ignored for layer 0.
    float defaultWeight = 1;
    /// Bones this layer drives: each name stands for that bone and everything below it. Empty
    /// means every bone.
    std::vector<std::string> mask;
    /// The layer's states; names unique.
    std::vector<AnimatorState> states;
    /// State entered when the animator starts; the first state when empty.
    std::string defaultState;
    /// Checked in order: transitions from any state first, then those of the current state.
    std::vector<AnimatorTransition> transitions;

    /// Index of a state by name, -1 when missing.
    int FindState(std::string_view stateName) const;
};

/// The description of an animation state machine: parameters and layers. Built once (from a
/// file or in code) and shared by every animator that uses it; an animator reads it when it is
/// given the controller, so changes made afterwards reach only animators given it later.
class AnimatorController {
public:
    /// For messages.
    std::string name;
    std::vector<AnimatorParameter> parameters;
    /// Layer 0 is the base layer; higher layers override it on their masks.
    std::vector<AnimatorLayer> layers;

    /// Reads a controller file; its clips are loaded from "<clip>.json" beside it. Throws
    /// std::runtime_error naming the file and the fault on unreadable or malformed data.
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& file);
    /// Builds a controller from its JSON form; `clip` resolves a clip name (and throws when it
    /// cannot). Throws std::runtime_error on malformed data.
    static std::shared_ptr<AnimatorController> FromJson(
        const nlohmann::json& json, std::string_view where,
        const std::function<std::shared_ptr<const AnimationClip>(const std::string&)>& clip);

    /// Checks the references (states, parameters, default states, condition types); throws
    /// std::runtime_error naming the fault. FromJson calls it; code-built controllers should too.
    void Validate() const;

    /// Adds a behaviour factory to a state. Throws std::invalid_argument for an unknown layer or state.
    void AddBehaviour(int layer, std::string_view stateName, StateMachineBehaviourFactory factory);
    /// Convenience: a behaviour of type T, default-constructed for each animator.
    template <typename T>
    void AddBehaviour(int layer, std::string_view stateName) {
        AddBehaviour(layer, stateName, [] { return std::make_unique<T>(); });
    }

    /// Index of a parameter by name, -1 when missing.
    int FindParameter(std::string_view parameterName) const;
    /// Index of a layer by name, -1 when missing.
    int FindLayer(std::string_view layerName) const;
};

}  // namespace engine
