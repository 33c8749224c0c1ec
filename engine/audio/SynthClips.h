#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The game's sounds, synthesised since the game ships no sound files. Each clip is made on first
/// use (fixed noise seeds) and then shared; clips are 44.1 kHz mono.
struct SynthClips {
    static constexpr int kSampleRate = 44100;
    /// A club hitting the ball: a sharp click with a short woody knock.
    static std::shared_ptr<AudioClip> BallStrike();
    /// The ball landing or hitting something: a soft low thud.
    static std::shared_ptr<AudioClip> Bounce();
    /// The ball falling into water: a burst of filtered noise with a bubbly tail.
    static std::shared_ptr<AudioClip> Splash();
    /// Points scored: a bright rising two-note chime.
    static std::shared_ptr<AudioClip> ScoreChime();
    /// One countdown second: a short high tick.
    static std::shared_ptr<AudioClip> CountdownTick();
    /// Picking something up: a quick upward blip.
    static std::shared_ptr<AudioClip> Pickup();
    /// Putting something down: a quick downward blip.
    static std::shared_ptr<AudioClip> Drop();
    /// A light looping tune (8 s, loops seamlessly).
    static std::shared_ptr<AudioClip> BackgroundLoop();
};

}  // namespace engine
