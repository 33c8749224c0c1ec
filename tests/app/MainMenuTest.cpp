/*
 * Drives the main menu through its components: the tab bar, the coming-soon notice, the chest
 * button, the league announcement, the settings panel and the nickname entry. Most tests open the
 * menu with the Menu helper, call what a button would call, let frames or seconds pass and then
 * read labels, flags and stored preferences. Tests about lasting state open the menu a second
 * time, either in the same engine or in a new one on the same folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainMenuScreen.h"
#include "app/NavBar.h"
#include "app/SampleMainMenu.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kit/HapticManager.h"
#include "kit/SceneNames.h"
#include "kit/SettingsManager.h"
#include "kit/SoundManager.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Popup.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Toggle.h"
#include "kit/ui/Widgets.h"
#include "progression/KeyManager.h"
#include "progression/LeagueLevelUp.h"
#include "progression/LeagueManager.h"
#include "progression/NicknameInputField.h"
#include "progression/PlayerProfile.h"
#include "support/TestEngine.h"

using namespace swingshot;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

/// The main menu opened on a data directory, as the app opens it after the start-up scene.
struct Menu {
    // The preferences live in the given folder, so a second Menu on it starts with what the first
    // one stored.
    explicit Menu(const TempDir& dir) : t(1, dir.path()) {
        t.engine().scenes().Register(scenes::kMainMenu, BuildMainMenuScreen);
        Open();
    }
    // Loading the menu again builds new components. References taken with Find before this call
    // belong to the old scene and have to be fetched again.
    void Open() {
        t.engine().scenes().LoadScene(scenes::kMainMenu);
        t.Frame(2);
    }
    template <typename T>
    T& Find() {
        // Throws when the component is absent, so a test stops with a message where it would
        // otherwise go through a null pointer.
        T* found = t.scene().FindObjectOfType<T>(true);
        if (!found) throw std::logic_error("the menu has no such component");
        return *found;
    }
    TestEngine t;
};

}  // namespace

TEST(NavBar, SelectsTabsAndIgnoresIndicesThatAreNoTab) {
    TestEngine t;
    engine::Transform& top = ui::Canvas(t.scene(), "Menu").transform();
    NavBar& nav = NavBar::Build(top, ui::Place::At(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(500, 70)),
                                {"A", "B", "C"});
    std::vector<int> selected;
    nav.onSelected.Subscribe([&selected](int tab) { selected.push_back(tab); });
    t.Frame();
    // The focus marker shows the selection by being a child of the selected tab, so its parent is
    // compared with that tab's transform.
    auto focusOn = [&nav](int tab) {
        return nav.focus->gameObject().transform().parent() == &nav.options[static_cast<size_t>(tab)]->gameObject().transform();
    };
    EXPECT_EQ(nav.currentOption(), 0);

    nav.SelectOption(2);
    EXPECT_EQ(nav.currentOption(), 2);
    EXPECT_TRUE(focusOn(2));
    EXPECT_EQ(nav.captions[2]->color, nav.selectedColor);
    EXPECT_EQ(nav.captions[0]->color, nav.unselectedColor);

    // With three tabs the valid indices are 0 to 2: -1 lies just below, 3 just above and 100 far
    // outside.
    for (int outside : {-1, 3, 100}) {
        nav.SelectOption(outside);
        EXPECT_EQ(nav.currentOption(), 2) << outside;
        EXPECT_TRUE(focusOn(2)) << outside;
    }
    nav.UnselectOption(7);  // ignored, no throw
    nav.SelectOption(2);    // the selected tab stays selected
    EXPECT_EQ(nav.captions[2]->color, nav.selectedColor);
    // The three outside indices raised no event, while selecting tab 2 again did, which makes two
    // entries of 2.
    EXPECT_EQ(selected, (std::vector<int>{2, 2}));
}

TEST(MainMenu, ASecondComingSoonRestartsTheNoticeAndTheFirstNeverHidesIt) {
    TempDir dir;
    Menu m(dir);
    SampleMainMenu& menu = m.Find<SampleMainMenu>();
    engine::CanvasGroup& notice = *menu.comingSoonPopup;
    EXPECT_FALSE(notice.gameObject().activeSelf());

    menu.ComingSoon();
    m.t.Seconds(1.2f);  // faded in, holding
    EXPECT_NEAR(notice.alpha, 1.0f, 1e-3f);
    menu.ComingSoon();
    EXPECT_TRUE(notice.gameObject().activeSelf());
    // The second call starts again from fully transparent and does not go on from the alpha of 1
    // reached before.
    EXPECT_EQ(notice.alpha, 0.0f);
    m.t.Seconds(1.2f);  // past the end of the first run: it must not hide the second
    EXPECT_TRUE(notice.gameObject().activeSelf());
    // This makes 2.2 seconds since the second call. One run therefore lasts longer than 1.2 and at
    // most 2.2 seconds, so the first run, 2.4 seconds old at the check above, had already ended
    // there.
    m.t.Seconds(1.0f);
    EXPECT_FALSE(notice.gameObject().activeSelf());
}

TEST(MainMenu, TheChestButtonOpensAChestOnlyForEveryKey) {
    TempDir dir;
    Menu m(dir);
    bool chestOpened = false;
    // The builder only raises a flag, which is enough to tell whether the chest scene was loaded.
    m.t.engine().scenes().Register(scenes::kChest, [&chestOpened](engine::Scene&) { chestOpened = true; });
    SampleMainMenu& menu = m.Find<SampleMainMenu>();
    KeyManager& keys = *KeyManager::Instance;

    for (int held : {0, 2}) {
        // Reset first, so the count is exactly the number under test whatever was held before.
        keys.Reset();
        keys.AddKeys(held);
        menu.Chest();
        m.t.Frame(2);
        EXPECT_FALSE(chestOpened) << held;
        EXPECT_TRUE(menu.comingSoonPopup->gameObject().activeSelf()) << held;
        EXPECT_EQ(menu.noticeText->text, "WIN FOR KEYS: " + std::to_string(held) + "/3");
        // A refused press costs nothing: the keys stay as they were.
        EXPECT_EQ(keys.numKeys(), held);
    }

    // Two keys are left from the loop, so one more makes the three that a chest costs. Afterwards
    // the count is 0.
    keys.AddKeys(1);
    menu.Chest();
    m.t.Seconds(1.5f);  // the fade
    EXPECT_TRUE(chestOpened);
    EXPECT_EQ(keys.numKeys(), 0);
}

TEST(MainMenu, ALeagueClimbIsAnnouncedOnceAndThenReset) {
    TempDir dir;
    Menu m(dir);
    EXPECT_FALSE(m.Find<LeagueLevelUp>().popup->isOpen());  // the first look only records the league

    LeagueManager& leagues = *LeagueManager::Instance;
    PlayerProfile& profile = *PlayerProfile::Instance;
    // Adds just the missing trophies: with a limit of 100 and 30 held it would add 70. Reaching
    // the limit exactly must already count as the climb.
    profile.AddTrophies(leagues.SumTrophies(1) - profile.numTrophies());  // exactly into league 2
    m.Open();
    LeagueLevelUp& shown = m.Find<LeagueLevelUp>();
    EXPECT_TRUE(shown.popup->isOpen());
    EXPECT_EQ(shown.climbsShown(), 1);
    EXPECT_EQ(shown.oldLeagueText->text, leagues.leagueNames.at(0));
    EXPECT_EQ(shown.newLeagueText->text, leagues.leagueNames.at(1));
    // Showing the climb clears the flag, which is why opening the menu once more stays quiet.
    EXPECT_FALSE(leagues.shouldLevelUp);

    m.Open();
    EXPECT_FALSE(m.Find<LeagueLevelUp>().popup->isOpen());
}

TEST(Settings, MuteAndHapticsAreStoredAndReadAtTheNextStart) {
    TempDir dir;
    {
        // The block closes this engine before the folder is opened again, so the second menu has
        // to read the settings from the store.
        Menu m(dir);
        SettingsManager& settings = m.Find<SettingsManager>();
        EXPECT_FALSE(settings.isShown());
        EXPECT_TRUE(settings.soundToggle->isOn());
        EXPECT_TRUE(settings.hapticsToggle->isOn());
        settings.Show();
        settings.soundToggle->Flip();  // what a click does
        settings.hapticsToggle->Flip();
        EXPECT_TRUE(SoundManager::Instance().isMuted);
        EXPECT_EQ(engine::AudioListener::volume, 0.0f);
        EXPECT_FALSE(HapticManager::Instance->hapticEnabled);
        // Each default is the opposite of the expected value, so a key that was not written fails
        // the check.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("isMuted", 0), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("haptic", 1), 0);
        settings.Hide();
        EXPECT_TRUE(settings.isShown());  // closes a moment later
        m.t.Seconds(0.2f);
        EXPECT_FALSE(settings.isShown());
    }
    Menu again(dir);
    SettingsManager& settings = again.Find<SettingsManager>();
    settings.Show();
    EXPECT_TRUE(SoundManager::Instance().isMuted);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    // The toggles show the reverse of the mute flag: muted means the sound toggle is off.
    EXPECT_FALSE(settings.soundToggle->isOn());
    EXPECT_FALSE(settings.hapticsToggle->isOn());
    settings.ToggleSound();
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isMuted", 1), 0);
}

TEST(Settings, HomeLeadsToTheMainMenu) {
    TempDir dir;
    Menu m(dir);
    // The menu's own builder is registered under the game scene's name, so the settings panel is
    // there and only the scene name tells the two apart.
    m.t.engine().scenes().Register(scenes::kGame, BuildMainMenuScreen);  // any scene with the panel
    m.t.engine().scenes().LoadScene(scenes::kGame);
    m.t.Frame(2);
    m.Find<SettingsManager>().Home();
    m.t.Frame(2);
    EXPECT_EQ(m.t.scene().name(), scenes::kMainMenu);
}

TEST(Nickname, ARefusedNameSaysWhyAndKeepsTheStoredOne) {
    TempDir dir;
    Menu m(dir);
    m.Find<SettingsManager>().Show();
    m.t.Frame();
    NicknameInputField& entry = m.Find<NicknameInputField>();
    engine::TextLabel& plate = *m.Find<SampleMainMenu>().namePlate;
    const std::string before = PlayerProfile::Instance->nickname();
    EXPECT_EQ(entry.field->text(), before);
    EXPECT_EQ(plate.text, before);

    // An empty name, one of blanks only and one of 17 letters are all refused.
    for (const std::string& bad : {std::string(), std::string("   "), std::string("ABCDEFGHIJKLMNOPQ")}) {
        EXPECT_FALSE(entry.SetPlayerName(bad)) << bad;
        EXPECT_FALSE(entry.reasonText->text.empty()) << bad;
        EXPECT_EQ(PlayerProfile::Instance->nickname(), before);
        // The text field goes back to the stored name and does not keep the refused one.
        EXPECT_EQ(entry.field->text(), before);
    }
    // Six characters but ten bytes in UTF-8. The name must reach the plate and the store
    // unchanged.
    EXPECT_TRUE(entry.SetPlayerName("Ann 安娜"));
    EXPECT_TRUE(entry.reasonText->text.empty());
    EXPECT_EQ(plate.text, "Ann 安娜");
    EXPECT_EQ(engine::PlayerPrefs::GetString("nickname", ""), "Ann 安娜");
}
