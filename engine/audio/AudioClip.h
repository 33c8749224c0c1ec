#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A mono sound held in memory as 16-bit samples.
class AudioClip {
public:
    /// `sampleRate` must be positive and `samples` not empty (throws std::invalid_argument).
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    /// Length in seconds at pitch 1.
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    /// Process-unique id; the audio module keys its device buffers by it.
    uint64_t id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<int16_t> samples_;
    uint64_t id_;
};

}  // namespace engine
