#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/EngineModule.h"

namespace engine {

class Engine;

/// How the audio module reaches a device.
enum class AudioOutput {
    /// The system's default output device; silent when none opens.
    Default,
    /// Renders into memory (OpenAL's loopback device) for tests; read with RenderLoopback.
    Loopback,
};

/// OpenAL output. Each frame it makes the device follow the AudioSource components of the loaded
/// scenes (start, stop, pitch, volume, looping). When no device opens the game runs on silently:
/// sources still keep their playing state.
class AudioModule : public EngineModule {
public:
    explicit AudioModule(Engine& engine, AudioOutput output = AudioOutput::Default);
    ~AudioModule() override;

    void OnRender() override;

    /// A device is open and sound is produced.
    bool hasDevice() const;
    /// The device's name, or a note that the game is silent.
    std::string deviceName() const;
    /// Device voices currently playing.
    int playingVoices() const;
    /// With a loopback device: renders `frames` stereo frames of 16-bit samples at 44.1 kHz.
    /// Throws std::logic_error on a device that is not a loopback one.
    std::vector<int16_t> RenderLoopback(int frames);

    /// Library objects behind this interface; defined in the source file.
    struct Impl;

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
