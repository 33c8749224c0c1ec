#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays a clip. The component keeps the playing state (on the real-time clock, since sound does
/// not slow down with the game); the audio module makes the device follow it, or nothing does
/// when the game runs silently. Pitch scales both the speed and the tone.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    /// 0 to 1.
    float volume = 1.0f;
    /// Playback speed factor, above 0.
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    /// Plays on but is not heard.
    bool mute = false;

    /// Starts the clip from its beginning (again, when already playing). Without a clip it logs an
    /// error and does nothing.
    void Play();
    void Stop();
    /// Playing and not yet at the clip's end.
    bool isPlaying() const;
    /// Seconds of the clip played so far (wrapping when looping), 0 when stopped.
    float time() const;
    /// Bumped by every Play, so the device knows to start again.
    uint64_t playCount() const { return playCount_; }

    void Awake() override;
    void OnDisable() override { Stop(); }

private:
    bool playing_ = false;
    double startedAt_ = 0;
    float startedPitch_ = 1;
    uint64_t playCount_ = 0;
};

/// The game-wide listener settings.
struct AudioListener {
    /// Master volume 0 to 1; 0 silences everything (the game's mute switch).
    static float volume;
};

}  // namespace engine
