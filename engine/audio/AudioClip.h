#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// A mono sound held in memory as 16-bit samples.
class AudioClip {
public:
    /// `sampleRate` must be positive and `samples` not empty (throws std::invalid_argument).
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
    /// A clip of `sampleCount` samples made by `make` when they are first asked for (a run without
    /// sound never pays for them); `make` must return exactly that many (else std::logic_error).
    AudioClip(std::string name, int sampleRate, size_t sampleCount, std::function<std::vector<int16_t>()> make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& samples() const;
    /// The samples for a caller that copies them elsewhere (the audio device): a clip made on
    /// first use makes them afresh and keeps none, unless `samples()` already made them. The
    /// device then holds the only copy of a sound the game never reads back.
    std::vector<int16_t> MakeSamples() const;
    /// Length in seconds at pitch 1.
    float length() const { return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_); }
    /// Process-unique id; the audio module keys its device buffers by it.
    uint64_t id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    size_t sampleCount_;
    std::vector<int16_t> Made() const;

    mutable std::once_flag made_;
    mutable std::mutex making_;
    mutable std::function<std::vector<int16_t>()> make_;
    mutable std::vector<int16_t> samples_;
    uint64_t id_;
};

}  // namespace engine
