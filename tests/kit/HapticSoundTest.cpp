/*
 * Checks the haptic and sound managers together with the preferences they store. HapticLog swaps
 * the static haptic facility for one that records impacts, while Sound supplies real audio sources
 * whose playing state and pitch are read back. Running two engines in turn over one directory
 * stands for restarting the game.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "kit/HapticManager.h"
#include "kit/SoundManager.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

struct HapticLog {
    std::vector<engine::HapticImpact> played;
    // Initialised before the constructor body runs, so it holds the previous facility and not the
    // recorder.
    decltype(HapticManager::facility) saved = HapticManager::facility;
    HapticLog() {
        // The lambda captures this, so the log must stay where it is until the destructor puts the
        // old facility back.
        HapticManager::facility = [this](engine::HapticImpact i) { played.push_back(i); };
    }
    ~HapticLog() { HapticManager::facility = saved; }
};

TEST(Haptics, OnAtFirstStartOffWhenStoredOffAndTheSwitchIsStored) {
    testing_support::TempDir dir;
    HapticLog log;
    {
        testing_support::TestEngine t(1, dir.path());
        auto& h = t.Create("Haptics").AddComponent<HapticManager>();
        t.Frame();
        EXPECT_TRUE(h.hapticEnabled);
        HapticManager::Light();
        HapticManager::Heavy();
        h.DisableHaptic();
        HapticManager::Medium();
        // Medium came after DisableHaptic, so it must not appear in the list.
        EXPECT_EQ(log.played, (std::vector<engine::HapticImpact>{engine::HapticImpact::Light, engine::HapticImpact::Heavy}));
    }
    testing_support::TestEngine t(1, dir.path());
    auto& h = t.Create("Haptics").AddComponent<HapticManager>();
    t.Frame();
    EXPECT_FALSE(h.hapticEnabled);
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("haptic", -1), 0);
}

struct Sound {
    // Declared first so that an engine exists before the sound manager is requested.
    testing_support::TestEngine t;
    SoundManager& sound = SoundManager::Instance();
    engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip) {
        auto& s = t.Create("Source").AddComponent<engine::AudioSource>();
        s.clip = std::move(clip);
        return &s;
    }
};

TEST(Sound, MutingStoresTheFlagAndStopsTheMusicWhichOnlyUnmutingStartsAgain) {
    Sound s;
    s.sound.backgroundMusic = s.Source(engine::SynthClips::BackgroundLoop());
    s.sound.backgroundMusic->loop = true;
    s.sound.backgroundMusic->Play();
    EXPECT_FALSE(s.sound.isMuted);
    s.sound.ToggleMute();
    // Each default passed here is the opposite of the expected value, so a flag that was never
    // stored fails.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isMuted", 0), 1);
    EXPECT_FALSE(s.sound.backgroundMusic->isPlaying());
    s.sound.SetMute(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isMuted", 1), 0);
    EXPECT_TRUE(s.sound.backgroundMusic->isPlaying());
}

TEST(Sound, AQuickSeriesOfPickupsRisesAndAGapOrADropStartsItAgain) {
    Sound s;
    s.sound.pickupSound = s.Source(engine::SynthClips::Pickup());
    s.sound.dropSound = s.Source(engine::SynthClips::Drop());
    s.sound.modifyPitch = true;
    s.t.Frame();
    std::vector<float> pitches;
    auto pickup = [&](float waitBefore) {
        s.t.Seconds(waitBefore);
        s.sound.pickupSound->Stop();
        s.sound.PlayPickupSound();
        pitches.push_back(s.sound.pickupSound->pitch);
    };
    pickup(0);
    pickup(0.2f);
    pickup(0.2f);
    pickup(0.3f);
    pickup(0.1f);
    s.sound.dropSound->Stop();
    s.sound.PlayDropSound();
    pickup(0.1f);
    ASSERT_EQ(pitches.size(), 6u);
    const std::vector<float> expected = {1.0f, 1.02f, 1.04f, 1.0f, 1.02f, 1.0f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(pitches[i], expected[i], 1e-5f) << i;
    s.sound.SetMute(true);
    // Stopped first, so that isPlaying can only be true if the muted call started the sound.
    s.sound.pickupSound->Stop();
    s.sound.PlayPickupSound();
    EXPECT_FALSE(s.sound.pickupSound->isPlaying());
}

}  // namespace
