/*
 * Stores a clip's samples, or a function that makes them on demand. samples() runs that function
 * once and keeps the result, while MakeSamples() hands out a separate copy; both go through Made()
 * under the making_ lock.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
uint64_t NextClipId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

// sampleCount_ is declared before samples_, so the size is read before the vector is moved away.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), sampleCount_(samples.size()), samples_(std::move(samples)),
      id_(NextClipId()) {
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip '" + name_ + "': sample rate must be positive");
    if (samples_.empty()) throw std::invalid_argument("AudioClip '" + name_ + "': no samples");
}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, std::function<std::vector<int16_t>()> make)
    : name_(std::move(name)), sampleRate_(sampleRate), sampleCount_(sampleCount), make_(std::move(make)),
      id_(NextClipId()) {
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip '" + name_ + "': sample rate must be positive");
    if (sampleCount_ == 0) throw std::invalid_argument("AudioClip '" + name_ + "': no samples");
    if (!make_) throw std::invalid_argument("AudioClip '" + name_ + "': nothing makes its samples");
}

const std::vector<int16_t>& AudioClip::samples() const {
    // If making throws, the flag stays unset and make_ is kept, so the next call tries again.
    std::call_once(made_, [this] {
        std::lock_guard lock(making_);
        if (!make_) return;
        samples_ = Made();
        make_ = nullptr;
    });
    return samples_;
}

std::vector<int16_t> AudioClip::MakeSamples() const {
    std::lock_guard lock(making_);
    return make_ ? Made() : samples_;
}

// The caller holds making_ and has checked make_. A wrong count is refused because length() relies
// on sampleCount_.
std::vector<int16_t> AudioClip::Made() const {
    std::vector<int16_t> s = make_();
    if (s.size() != sampleCount_) {
        throw std::logic_error("AudioClip '" + name_ + "': made " + std::to_string(s.size()) + " samples, not " +
                               std::to_string(sampleCount_));
    }
    return s;
}

}  // namespace engine
