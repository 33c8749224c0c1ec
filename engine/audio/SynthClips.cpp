/*
 * Builds the game's sounds from sine waves and filtered noise. A Make function gives Render a
 * formula for the sample at time t, and Render wraps it in an AudioClip that evaluates it when
 * samples are asked for. The public functions keep their clip in a static, so repeated calls
 * return the same one.
 */
#include "engine/audio/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// The samples are made when first played: a headless run never pays for them.
std::shared_ptr<AudioClip> Render(const char* name, float seconds, std::function<float(float, int)> fn) {
    // The count is fixed up front because the clip needs its length before any sample exists; a
    // fraction of a sample is cut off.
    const int n = static_cast<int>(seconds * SynthClips::kSampleRate);
    return std::make_shared<AudioClip>(name, SynthClips::kSampleRate, static_cast<size_t>(n), [n, fn = std::move(fn)] {
        std::vector<int16_t> out(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / SynthClips::kSampleRate;
            // Layers may add up to more than 1, so the sum is clamped before the cast, where a
            // value too large for 16 bits would not fit. Full level is 32000, a little below the
            // 32767 limit.
            const float v = std::clamp(fn(t, i), -1.0f, 1.0f);
            out[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32000.0f);
        }
        return out;
    });
}

// Rises in a straight line to 1 over attack seconds, then falls off exponentially: decay seconds
// after the peak about 37% is left.
float Env(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// White noise through a one-pole low-pass, its state kept by the caller.
struct Noise {
    explicit Noise(uint64_t seed) : rng(seed) {}
    float Next(float cutoff) {
        const float white = rng.Range(-1.0f, 1.0f);
        // Moves the state part of the way to the new random value: 0.9 follows it closely and
        // sounds bright, 0.2 lags and sounds dull.
        state += (white - state) * cutoff;
        return state;
    }
    Random rng;
    float state = 0;
};

std::shared_ptr<AudioClip> MakeBallStrike() {
    // Held by pointer so that the lambda, which cannot change its own captures, can still advance
    // the filter. The state carries from sample to sample, so the formula depends on being called
    // in order.
    auto noise = std::make_shared<Noise>(11);
    return Render("BallStrike", 0.25f, [noise](float t, int) {
        const float click = noise->Next(0.9f) * Env(t, 0.0005f, 0.008f);
        // The pitch heard is the rate of change of the phase, 900 * (1 - 2t): it slides from 900
        // Hz to 450 Hz at 0.25 s.
        const float knock = std::sin(kTau * 900.0f * t * (1.0f - t)) * Env(t, 0.001f, 0.05f);
        return 0.8f * click + 0.5f * knock;
    });
}

std::shared_ptr<AudioClip> MakeBounce() {
    auto noise = std::make_shared<Noise>(12);
    return Render("Bounce", 0.2f, [noise](float t, int) {
        // Multiplying f by t below doubles the slide: the tone falls from 180 Hz to 84 Hz at 0.2
        // s, not to 132.
        const float f = 180.0f - 240.0f * t;
        return 0.7f * std::sin(kTau * f * t) * Env(t, 0.002f, 0.04f) + 0.2f * noise->Next(0.2f) * Env(t, 0.001f, 0.02f);
    });
}

std::shared_ptr<AudioClip> MakeSplash() {
    auto noise = std::make_shared<Noise>(13);
    return Render("Splash", 0.9f, [noise](float t, int) {
        const float body = noise->Next(0.35f) * Env(t, 0.01f, 0.18f);
        // The tone wobbles 13 times a second around 500 Hz. The wobble is also multiplied by t, so
        // its swing widens as the sound goes on.
        const float bubbles = std::sin(kTau * (500.0f + 300.0f * std::sin(kTau * 13.0f * t)) * t) * Env(t, 0.05f, 0.25f);
        return 0.9f * body + 0.15f * bubbles;
    });
}

std::shared_ptr<AudioClip> MakeScoreChime() {
    return Render("ScoreChime", 0.7f, [](float t, int) {
        auto bell = [](float f, float t0, float t) {
            // Silent until its start time, which also keeps negative times out of Env.
            if (t < t0) return 0.0f;
            const float u = t - t0;
            return (std::sin(kTau * f * u) + 0.3f * std::sin(kTau * 2.0f * f * u)) * Env(u, 0.004f, 0.22f);
        };
        // A bell peaks at 1.3 at most, so two give no more than 0.35 * 2.6 = 0.91 and stay clear
        // of the clamp.
        return 0.35f * (bell(880.0f, 0.0f, t) + bell(1318.5f, 0.12f, t));
    });
}

std::shared_ptr<AudioClip> MakeCountdownTick() {
    return Render("CountdownTick", 0.08f,
                  [](float t, int) { return 0.5f * std::sin(kTau * 1760.0f * t) * Env(t, 0.001f, 0.015f); });
}

std::shared_ptr<AudioClip> MakePickup() {
    return Render("Pickup", 0.18f, [](float t, int) {
        // Rises from 600 Hz to 1464 Hz at the end, since the slope counts twice in the phase.
        const float f = 600.0f + 2400.0f * t;
        return 0.45f * std::sin(kTau * f * t) * Env(t, 0.003f, 0.06f);
    });
}

std::shared_ptr<AudioClip> MakeDrop() {
    return Render("Drop", 0.18f, [](float t, int) {
        // The reverse of the pickup sound: from 900 Hz down to 180 Hz.
        const float f = 900.0f - 2000.0f * t;
        return 0.45f * std::sin(kTau * f * t) * Env(t, 0.003f, 0.06f);
    });
}

std::shared_ptr<AudioClip> MakeBackgroundLoop() {
    // Four bars of a major pentatonic melody over a soft bass at 120 beats a minute: 8 s exactly,
    // so the loop point falls on a bar line and every note has decayed by then.
    static const float melody[16] = {523.25f, 587.33f, 659.25f, 783.99f, 659.25f, 587.33f, 523.25f, 440.0f,
                                     523.25f, 659.25f, 783.99f, 880.0f, 783.99f, 659.25f, 587.33f, 523.25f};
    static const float bass[4] = {130.81f, 110.0f, 174.61f, 196.0f};
    return Render("BackgroundLoop", 8.0f, [](float t, int) {
        // At t = 4.7 this is step 9, 0.2 s into its note, over bar 2 of the bass, 0.7 s in.
        const int step = static_cast<int>(t / 0.5f) % 16;
        const float u = std::fmod(t, 0.5f);
        const float lead = std::sin(kTau * melody[step] * u) * Env(u, 0.01f, 0.18f);
        const int bar = static_cast<int>(t / 2.0f) % 4;
        const float v = std::fmod(t, 2.0f);
        // The bass decays slowly, so the last factor fades it to zero between 1.9 s and 2 s of the
        // bar; without it the next note would start with a click.
        const float low = std::sin(kTau * bass[bar] * v) * Env(v, 0.02f, 0.9f) * (1.0f - std::clamp((v - 1.9f) * 10, 0.0f, 1.0f));
        return 0.18f * lead + 0.16f * low;
    });
}

}  // namespace

// Clips never change once made, so every effect shares one copy (and one device buffer).
std::shared_ptr<AudioClip> SynthClips::BallStrike() {
    // Builds the clip on the first call but not its samples, and keeps it until the program ends.
    static const std::shared_ptr<AudioClip> clip = MakeBallStrike();
    return clip;
}

std::shared_ptr<AudioClip> SynthClips::Bounce() {
    static const std::shared_ptr<AudioClip> clip = MakeBounce();
    return clip;
}

std::shared_ptr<AudioClip> SynthClips::Splash() {
    static const std::shared_ptr<AudioClip> clip = MakeSplash();
    return clip;
}

std::shared_ptr<AudioClip> SynthClips::ScoreChime() {
    static const std::shared_ptr<AudioClip> clip = MakeScoreChime();
    return clip;
}

std::shared_ptr<AudioClip> SynthClips::CountdownTick() {
    static const std::shared_ptr<AudioClip> clip = MakeCountdownTick();
    return clip;
}

std::shared_ptr<AudioClip> SynthClips::Pickup() {
    static const std::shared_ptr<AudioClip> clip = MakePickup();
    return clip;
}

std::shared_ptr<AudioClip> SynthClips::Drop() {
    static const std::shared_ptr<AudioClip> clip = MakeDrop();
    return clip;
}

std::shared_ptr<AudioClip> SynthClips::BackgroundLoop() {
    // The clip does not repeat by itself: the AudioSource playing it needs loop set.
    static const std::shared_ptr<AudioClip> clip = MakeBackgroundLoop();
    return clip;
}

}  // namespace engine
