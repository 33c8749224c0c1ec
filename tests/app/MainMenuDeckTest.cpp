/*
 * Checks that the main menu's card row comes from the stored deck. A first engine shows the dealt
 * cards and then has another deck and a card level written to its preferences; a second engine on
 * the same folder must show exactly those.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainMenuScreen.h"
#include "app/SampleMainMenu.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "kit/SceneNames.h"
#include "progression/Card.h"
#include "progression/DeckCardUI.h"
#include "progression/DeckManager.h"
#include "support/TestEngine.h"

using namespace swingshot;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {
// Opens the menu and returns the card names in slot order. An empty slot gives an empty string, so
// the row is as long as the number of slots.
std::vector<std::string> MenuRow(TestEngine& t) {
    t.engine().scenes().Register(scenes::kMainMenu, BuildMainMenuScreen);
    t.engine().scenes().LoadScene(scenes::kMainMenu);
    t.Frame(2);
    SampleMainMenu* menu = t.scene().FindObjectOfType<SampleMainMenu>(true);
    if (!menu) throw std::logic_error("no main menu");
    std::vector<std::string> row;
    for (const DeckCardUI* slot : menu->deckCards)
        row.push_back(slot->card() ? slot->card()->cardName() : "");
    return row;
}
}  // namespace

TEST(MainMenuDeck, TheRowShowsTheSavedDeckWithLevelsAfterARestart) {
    TempDir dir;
    {
        // The inner block ends this engine before the second one opens the same folder, so the row
        // can come only from what was stored.
        TestEngine first(1, dir.path());
        const std::vector<std::string> dealt = MenuRow(first);
        ASSERT_EQ(dealt.size(), 4u);
        for (const std::string& name : dealt)
            EXPECT_NE(DeckManager::Instance->FindCard(name), nullptr) << name;
        engine::PlayerPrefs::SetString("currCards", "Fireball,LuckyStar,Bullseye,Thunderclap");
        engine::PlayerPrefs::SetInt("card-lvl-LuckyStar", 4);
    }
    TestEngine second(2, dir.path());
    EXPECT_EQ(MenuRow(second),
              (std::vector<std::string>{"Fireball", "LuckyStar", "Bullseye", "Thunderclap"}));
    SampleMainMenu* menu = second.scene().FindObjectOfType<SampleMainMenu>(true);
    // LuckyStar is second in the stored deck, hence slot 1, and its stored level 4 reads Lv4.
    EXPECT_EQ(menu->deckCards[1]->levelText->text, "Lv4");
}
