#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

namespace {
uint64_t NextClipId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), id_(NextClipId()) {
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip '" + name_ + "': sample rate must be positive");
    if (samples_.empty()) throw std::invalid_argument("AudioClip '" + name_ + "': no samples");
}

}  // namespace engine
