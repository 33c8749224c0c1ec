/*
 * Checks sound at three levels: the synthesized clips, the playing state of a source, and the
 * voices of the audio module. The source tests use no audio module, so isPlaying and time there
 * follow from the clip's length, the pitch and the frames run. The module test renders through a
 * loopback device and measures the peak, with a frame after each change so that the module can
 * pick it up. The last tests count calls to a clip's maker to pin down when samples are made and
 * kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
// Largest magnitude as a fraction of full scale; an empty vector gives 0. Samples are widened to
// int because the magnitude of -32768 does not fit in int16_t.
float Peak(const std::vector<int16_t>& s) {
    int m = 0;
    for (int16_t v : s) m = std::max(m, std::abs(static_cast<int>(v)));
    return m / 32767.0f;
}
}  // namespace

TEST(SynthClips, EveryClipIsAudibleShortAndDoesNotClip) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<AudioClip>()> make;
        float maxSeconds;
    };
    const Case cases[] = {{"strike", SynthClips::BallStrike, 0.5f}, {"bounce", SynthClips::Bounce, 0.5f},
                          {"splash", SynthClips::Splash, 1.5f},     {"chime", SynthClips::ScoreChime, 1.0f},
                          {"tick", SynthClips::CountdownTick, 0.2f}, {"pickup", SynthClips::Pickup, 0.5f},
                          {"drop", SynthClips::Drop, 0.5f},          {"music", SynthClips::BackgroundLoop, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = c.make();
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_LE(clip->length(), c.maxSeconds + 1e-3f);
        EXPECT_GT(Peak(clip->samples()), 0.1f);
        EXPECT_LT(Peak(clip->samples()), 0.99f);
        // Compares the pointers, not the samples, so an equal but newly built clip would fail.
        EXPECT_EQ(c.make(), clip) << "one shared clip, not a new synthesis per effect";
    }
    // The music loops: its end is as quiet as its start, so the seam does not click.
    auto music = SynthClips::BackgroundLoop();
    EXPECT_NEAR(music->length(), 8.0f, 1e-3f);
    const auto& s = music->samples();
    EXPECT_LT(std::abs(s.back()) / 32767.0f, 0.05f);
}

TEST(AudioSource, KeepsItsPlayingStateOnTheRealTimeClock) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("Sound");
    auto& src = o.AddComponent<AudioSource>();
    {
        // The capture lives in its own block, so it ends before the rest of the test plays sounds.
        LogCapture log;
        src.Play();
        EXPECT_TRUE(log.Contains("Play without a clip"));
    }
    EXPECT_FALSE(src.isPlaying());

    // 500 samples at 1000 a second last 0.5 s.
    src.clip = std::make_shared<AudioClip>("half second", 1000, std::vector<int16_t>(500, 100));
    t.engine().clock().timeScale = 0.25f;  // a slowed game does not slow the sound
    src.Play();
    // At 60 frames a second, 24 frames are 0.4 s and 31 are about 0.52 s, either side of the
    // clip's end. On the scaled clock 31 frames would be only 0.13 s and the source would still be
    // playing.
    t.Frame(24);
    EXPECT_TRUE(src.isPlaying());
    t.Frame(7);
    EXPECT_FALSE(src.isPlaying());

    src.pitch = 2;
    src.Play();
    t.Frame(16);
    EXPECT_FALSE(src.isPlaying()) << "twice the pitch, half the time";

    src.pitch = 1;
    src.loop = true;
    src.Play();
    // One second is two full passes of the half-second clip, so the play position has wrapped back
    // to about 0.
    t.Frame(60);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.0f, 0.02f);
    o.SetActive(false);
    EXPECT_FALSE(src.isPlaying()) << "a disabled source stops";
    EXPECT_THROW(AudioClip("empty", 44100, {}), std::invalid_argument);
}

TEST(AudioModule, TheDeviceFollowsTheSources) {
    testing_support::TestEngine t;
    // Loopback output lets the test pull the mixed samples itself through RenderLoopback, so it
    // can measure what would be heard.
    auto& audio = t.engine().AddModule(std::make_unique<AudioModule>(t.engine(), AudioOutput::Loopback));
    ASSERT_TRUE(audio.hasDevice());
    GameObject& o = t.Create("Music");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = SynthClips::BackgroundLoop();
    src.loop = true;
    t.Frame();
    EXPECT_EQ(audio.playingVoices(), 0);
    EXPECT_LT(Peak(audio.RenderLoopback(4410)), 0.001f);

    src.Play();
    t.Frame();
    EXPECT_EQ(audio.playingVoices(), 1);
    EXPECT_GT(Peak(audio.RenderLoopback(22050)), 0.05f);

    // The source is still playing here; silence has to come from the volume alone.
    src.volume = 0;
    t.Frame();
    audio.RenderLoopback(2048);  // let the gain change settle
    EXPECT_LT(Peak(audio.RenderLoopback(4410)), 0.001f);

    src.volume = 1;
    src.Stop();
    t.Frame();
    EXPECT_EQ(audio.playingVoices(), 0);

    // Played again without a Stop, so that the voice is live when its source is destroyed.
    src.Play();
    t.Frame();
    Destroy(&o);
    t.Frame(2);
    EXPECT_EQ(audio.playingVoices(), 0) << "a destroyed source's voice goes with it";
}

// A clip made on first use knows its length at once, makes its samples once, and a maker that
// returns the wrong number of samples is a loud error, not a silently shorter clip.
TEST(AudioClip, SamplesMadeOnFirstUse) {
    int made = 0;
    AudioClip lazy("lazy", 100, 50, [&made] {
        ++made;
        return std::vector<int16_t>(50, 7);
    });
    // 50 samples at 100 a second: the length comes from the declared count, before the maker has
    // run.
    EXPECT_FLOAT_EQ(lazy.length(), 0.5f);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(lazy.samples().size(), 50u);
    EXPECT_EQ(lazy.samples()[49], 7);
    EXPECT_EQ(made, 1);
    // Construction succeeds because the count is not known to be wrong until the maker runs: 49
    // samples arrive where 50 were declared. Both ways of asking must report it.
    AudioClip wrong("wrong", 100, 50, [] { return std::vector<int16_t>(49, 0); });
    EXPECT_THROW(wrong.samples(), std::logic_error);
    EXPECT_THROW(wrong.MakeSamples(), std::logic_error);
    // A declared count of 0 is refused at construction, without waiting for the first use.
    EXPECT_THROW(AudioClip("empty", 100, 0, [] { return std::vector<int16_t>(); }), std::invalid_argument);
}

// The device's copy is made without the clip keeping one, and it is the same sound the clip's own
// samples are, whichever is asked for first.
TEST(AudioClip, SamplesForTheDeviceAreMadeWithoutBeingKept) {
    int made = 0;
    const auto maker = [&made] {
        ++made;
        std::vector<int16_t> s(50);
        // The values rise 0, 3, 6 up to 147, so a shifted or reordered copy would not compare
        // equal.
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(i * 3);
        return s;
    };
    AudioClip lazy("lazy", 100, 50, maker);
    const std::vector<int16_t> forDevice = lazy.MakeSamples();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(lazy.MakeSamples(), forDevice);
    EXPECT_EQ(made, 2) << "nothing was kept: each copy is made afresh";
    // The earlier copies were not kept, so the first samples() call has to run the maker a third
    // time; from then on the count stays at 3.
    EXPECT_EQ(lazy.samples(), forDevice);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(lazy.MakeSamples(), forDevice);
    EXPECT_EQ(made, 3) << "once the clip holds its samples, the copy comes from them";
    // A clip built from ready samples has no maker, and MakeSamples must still return a copy of
    // them.
    AudioClip held("held", 100, std::vector<int16_t>(forDevice));
    EXPECT_EQ(held.MakeSamples(), forDevice);
}
