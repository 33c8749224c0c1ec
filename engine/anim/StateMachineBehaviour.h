#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

/// Code attached to one state of an animator: told when the state is entered and left. Each
/// animator owns its own instances (made from the controller's factories), so a behaviour may
/// keep per-character data.
///
/// Timing: when a cross-fade begins the target state is entered; when it ends the source state
/// is left. An instant change (Play, or a transition of zero duration) leaves the old state
/// before entering the new one. The calls come at the end of the animator's update (or of the
/// Play call), after the bones are posed; the behaviour may change parameters or play states.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// The state `state` of layer `layer` is entered.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    /// The state `state` of layer `layer` is left.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace engine
