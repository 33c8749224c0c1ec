/*
 * Mirrors the playing state of AudioSource components onto OpenAL. The constructor opens a device
 * and context; OnRender then walks the loaded scenes, gives a playing source a voice, updates it,
 * and frees voices and buffers no longer needed. Control runs one way: components are read and
 * never changed. Without a context OnRender does nothing, so hasDevice() is the test for real
 * output.
 */
#include "engine/audio/AudioModule.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// No sound goes through an effect slot, and OpenAL sizes each of its 256 voices for the sends
// asked for (the default two cost ~0.7 MB).
constexpr ALCint kNoEffectSends[] = {ALC_MAX_AUXILIARY_SENDS, 0};
}  // namespace

struct AudioModule::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    std::string name;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    // The device side of one AudioSource. The map key is a bare address, so owner tells whether
    // the component now at that address is still the one the voice was made for.
    struct Voice {
        ALuint source = 0;
        uint64_t playCount = 0;
        std::weak_ptr<const int> owner;
        bool seen = false;
    };
    std::unordered_map<const AudioSource*, Voice> voices;
    // Holds the clip weakly, so an uploaded buffer does not keep its clip alive and OnRender can
    // notice when the clip is gone.
    struct Buffer {
        ALuint buffer = 0;
        std::weak_ptr<AudioClip> clip;
    };
    std::unordered_map<uint64_t, Buffer> buffers;

    // Uploads a clip on first use and finds it by id afterwards, so sources sharing a clip share
    // one buffer. The size passed to OpenAL is in bytes: 1000 samples make 2000.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.buffer;
        ALuint b = 0;
        alGenBuffers(1, &b);
        const std::vector<int16_t> samples = clip->MakeSamples();
        alBufferData(b, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     clip->sampleRate());
        buffers[clip->id()] = {b, clip};
        return b;
    }
    void Release(const Voice& v) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
};

AudioModule::AudioModule(Engine& engine, AudioOutput output) : engine_(engine), impl_(std::make_unique<Impl>()) {
    Impl& im = *impl_;
    if (output == AudioOutput::Loopback) {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        im.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !im.renderSamples) throw std::runtime_error("OpenAL has no loopback device support");
        im.device = open(nullptr);
        if (!im.device) throw std::runtime_error("cannot open an OpenAL loopback device");
        // Attribute lists are key and value pairs closed by a 0. The stereo 16-bit format here
        // fixes the layout RenderLoopback must allocate for.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                ALC_FREQUENCY, 44100, kNoEffectSends[0], kNoEffectSends[1], 0};
        im.context = alcCreateContext(im.device, attrs);
        im.loopback = true;
        im.name = "loopback";
    } else {
        im.device = alcOpenDevice(nullptr);
        if (!im.device) {
            Log::Warning("audio: no output device opens; the game runs silently");
            return;
        }
        const ALCint attrs[] = {kNoEffectSends[0], kNoEffectSends[1], 0};
        im.context = alcCreateContext(im.device, attrs);
        const ALCchar* n = alcGetString(im.device, ALC_DEVICE_SPECIFIER);
        im.name = n ? n : "unnamed device";
    }
    // Both branches arrive here with an open device. It is closed before the throw because a
    // constructor that throws never reaches its destructor; clearing the pointers marks the module
    // as silent in the other case.
    if (!im.context || !alcMakeContextCurrent(im.context)) {
        if (im.context) alcDestroyContext(im.context);
        alcCloseDevice(im.device);
        im.context = nullptr;
        im.device = nullptr;
        if (output == AudioOutput::Loopback) throw std::runtime_error("cannot create an OpenAL context");
        Log::Warning("audio: the output device refuses a context; the game runs silently");
        return;
    }
    Log::Info("audio: " + im.name);
}

AudioModule::~AudioModule() {
    Impl& im = *impl_;
    if (!im.context) return;
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. The context must then be released before it is destroyed, and destroyed before its
    // device is closed.
    for (auto& [src, v] : im.voices) im.Release(v);
    for (auto& [id, b] : im.buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(im.context);
    alcCloseDevice(im.device);
}

bool AudioModule::hasDevice() const { return impl_->context != nullptr; }

std::string AudioModule::deviceName() const { return hasDevice() ? impl_->name : "silent (no device)"; }

int AudioModule::playingVoices() const {
    int n = 0;
    for (auto& [src, v] : impl_->voices) {
        // Asks OpenAL rather than the component, so a voice that has run out of samples is not
        // counted.
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING ? 1 : 0;
    }
    return n;
}

void AudioModule::OnRender() {
    Impl& im = *impl_;
    if (!im.context) return;
    alcMakeContextCurrent(im.context);
    alListenerf(AL_GAIN, std::clamp(AudioListener::volume, 0.0f, 1.0f));
    // Mark and sweep: voices not marked again by the scene walk are released after it.
    for (auto& [src, v] : im.voices) v.seen = false;
    for (Scene* scene : engine_.scenes().loadedScenes()) {
        for (AudioSource* s : scene->FindObjectsOfType<AudioSource>(true)) {
            auto it = im.voices.find(s);
            // A voice left by a destroyed source at the same address starts over.
            if (it != im.voices.end() && it->second.owner.lock() != s->Life()) {
                im.Release(it->second);
                im.voices.erase(it);
                it = im.voices.end();
            }
            if (it == im.voices.end()) {
                // A source that is not playing gets no voice until it plays; one that already has
                // a voice keeps it while stopped, ready for the next Play.
                if (!s->isPlaying()) continue;
                Impl::Voice v;
                alGenSources(1, &v.source);
                v.owner = s->Life();
                it = im.voices.emplace(s, v).first;
            }
            Impl::Voice& v = it->second;
            v.seen = true;
            alSourcef(v.source, AL_GAIN, s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f));
            alSourcef(v.source, AL_PITCH, std::clamp(s->pitch, 0.05f, 8.0f));
            alSourcei(v.source, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
            // A new voice starts at count 0 and Play makes the source's count at least 1, so the
            // first pass starts it. Two Plays between frames, say from 3 to 5, cause a single
            // restart.
            if (s->isPlaying() && v.playCount != s->playCount()) {
                // OpenAL rejects a new buffer on a source that is playing, so the stop has to come
                // first.
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, static_cast<ALint>(im.BufferFor(s->clip)));
                alSourcePlay(v.source);
                v.playCount = s->playCount();
            } else if (!s->isPlaying()) {
                alSourceStop(v.source);
            }
        }
    }
    std::erase_if(im.voices, [&](auto& kv) {
        if (kv.second.seen) return false;
        im.Release(kv.second);
        return true;
    });
    // Runs after the voices are swept, so released ones no longer hold buffers. A stopped voice
    // still has its buffer attached, which is why the remaining voices are asked before deleting;
    // a buffer in use waits for a later frame.
    std::erase_if(im.buffers, [&](auto& kv) {
        if (!kv.second.clip.expired()) return false;
        for (auto& [src, v] : im.voices) {
            ALint b = 0;
            alGetSourcei(v.source, AL_BUFFER, &b);
            if (static_cast<ALuint>(b) == kv.second.buffer) return false;
        }
        alDeleteBuffers(1, &kv.second.buffer);
        return true;
    });
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
        Log::Error("audio: OpenAL error " + std::to_string(err));
    }
}

std::vector<int16_t> AudioModule::RenderLoopback(int frames) {
    Impl& im = *impl_;
    if (!im.loopback) throw std::logic_error("RenderLoopback needs an AudioOutput::Loopback module");
    // Two values per stereo frame: 441 frames give 882 values, or 10 ms of sound. Zero or negative
    // frames give an empty result without touching the device.
    std::vector<int16_t> out(static_cast<size_t>(std::max(frames, 0)) * 2);
    if (frames > 0) im.renderSamples(im.device, out.data(), frames);
    return out;
}

}  // namespace engine
