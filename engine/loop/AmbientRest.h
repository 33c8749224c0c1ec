#pragma once

namespace engine {

/// When a screen left alone comes to rest. Loaded from assets/screen.json by the app.
struct AmbientRestSettings {
    /// Real seconds without input after which ambient motion comes to rest; 0 never rests.
    double restAfterSeconds = 0;
    /// Frames a real second at least while resting and nothing is drawn: routines waiting for a
    /// frame or a condition are served at this rate; a timer falling due, input or a message
    /// from the server wakes the loop at once.
    double restingFramesPerSecond = 10;
};

/// The one rule for a screen left alone: motion marked ambient (a looping tween set ambient, an
/// ambient animator, a pulse, rocking scenery) plays while the player is around; after
/// restAfterSeconds without input it holds where it is, so a screen showing nothing else stops
/// being redrawn and the loop sleeps. Any input ends the rest at once and the motion goes on
/// from where it held. A screen in play (a match running) never rests: what moves there is play.
class AmbientRest {
public:
    void Configure(const AmbientRestSettings& settings);
    const AmbientRestSettings& settings() const { return settings_; }

    /// One frame at `now` real seconds that advanced `gameSeconds` of game clock; `input` when
    /// the player did anything this frame (a key, a pointer moving, pressed or held).
    void Observe(double now, double gameSeconds, bool input);
    /// While set, the screen is in play and never rests.
    void SetInPlay(bool inPlay);
    bool inPlay() const { return inPlay_; }
    /// A new screen (a scene loaded): it starts awake, its quiet time from its first frame.
    void StartScreen();
    /// Ambient motion holds this frame.
    bool resting() const { return resting_; }
    /// Game seconds spent resting so far: ambient motion driven by the clock subtracts them, so
    /// it goes on from where it held instead of jumping.
    double restedGameSeconds() const { return restedGameSeconds_; }
    /// Real seconds the loop may wait for input before the next frame: one frame length normally;
    /// while resting and the last frame drew nothing, the resting rate's, or less when a timer
    /// falls due sooner (`secondsUntilDue`, see RoutineScheduler::SecondsUntilDue), so timers are
    /// served on time at rest too.
    double FrameWaitSeconds(double frameSeconds, bool lastFrameDrawn, double secondsUntilDue) const;
    /// Whether the loop sleeps on the event queue after this frame (resting, nothing drawn): the
    /// first event or a wake from the network ends the wait early.
    bool SleepsOnEvents(bool lastFrameDrawn) const { return resting_ && !lastFrameDrawn; }

private:
    AmbientRestSettings settings_;
    double lastInput_ = 0;
    bool fresh_ = true;
    bool inPlay_ = false;
    bool resting_ = false;
    double restedGameSeconds_ = 0;
};

}  // namespace engine
