/*
 * Reckons playback from the clock alone: Play notes the start time and pitch, and isPlaying() and
 * time() work out the rest, with no report back from a device.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace engine {

float AudioListener::volume = 1.0f;

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    if (!clip) {
        Log::Error("AudioSource on '" + gameObject().name + "': Play without a clip");
        return;
    }
    playing_ = true;
    startedAt_ = Time::clock().unscaledTime;
    // A zero or negative pitch counts as 1, so the reckoned position moves forward.
    startedPitch_ = pitch > 0 ? pitch : 1.0f;
    ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // A 2 s clip started at pitch 2 ends after 1 s.
    return (Time::clock().unscaledTime - startedAt_) * startedPitch_ < clip->length();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double played = (Time::clock().unscaledTime - startedAt_) * startedPitch_;
    return static_cast<float>(loop ? std::fmod(played, static_cast<double>(clip->length())) : played);
}

}  // namespace engine
