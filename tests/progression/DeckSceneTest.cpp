/*
 * Drives the deck screen through its tiles, slots and popups and checks what it shows against the
 * deck, the wallet and the preferences. Open stores a deck and a coin balance, builds the cards
 * and then the screen, and returns the screen once two frames have run. Tests then call the
 * handlers directly (Select, Replace, Upgrade, ShowInfo) in place of real presses. Card values
 * belong in the store before Open; when they change later, the card needs Load and its tile needs
 * Refresh. Scene changes are only recorded, so Done loads nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "kit/SceneFlow.h"
#include "kit/ui/Counter.h"
#include "kit/ui/Popup.h"
#include "kit/ui/ProgressBar.h"
#include "progression/Card.h"
#include "progression/CardFixture.h"
#include "progression/CardUI.h"
#include "progression/DeckCardUI.h"
#include "progression/DeckManager.h"
#include "progression/DeckManagerUI.h"
#include "progression/DeckScreen.h"
#include "progression/PlayerProfile.h"
#include "progression/ProfileFixture.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::Card;
using swingshot::CardUI;
using swingshot::DeckCardUI;
using swingshot::DeckManager;
using swingshot::DeckManagerUI;
using testing_support::TestEngine;

namespace {

// The deck scene over a stored deck of Ace, Bolt, Drop, Ember; Cloud and Frost start locked.
class DeckSceneTest : public ::testing::Test {
protected:
    // Declared before profile because members are initialised in declaration order and the profile
    // is created inside this engine.
    TestEngine t;
    swingshot::PlayerProfile& profile = testing_support::AddProfileAndLeagues(t);
    std::vector<std::string> transitions;
    // The transition is static and its lambda holds this fixture's address, so leaving it set
    // would let a later test write into a destroyed object.
    ~DeckSceneTest() override { swingshot::SceneFlow::defaultTransition = nullptr; }

    // The order matters: the profile already exists when the coins are stored, so ReloadWallet has
    // to fetch them, and the deck must be stored before MakeDeck reads it. The screen comes last,
    // as it shows both.
    DeckManagerUI& Open(int coins = 0) {
        PlayerPrefs::SetString("currCards", "Ace,Bolt,Drop,Ember");
        PlayerPrefs::SetInt("coins", coins);
        profile.ReloadWallet();
        testing_support::MakeDeck(t, {"Cloud", "Frost"});
        swingshot::SceneFlow::defaultTransition = [this](const std::string& scene) { transitions.push_back(scene); };
        swingshot::BuildDeckScreen(t.scene());
        t.Frame(2);
        return *DeckManagerUI::Instance;
    }
    // Finds a tile by name because its position depends on which cards are locked. An unknown name
    // throws, which fails the test with the name in the message rather than on a null access.
    static CardUI& Tile(DeckManagerUI& screen, const std::string& name) {
        for (CardUI* tile : screen.cardUIs()) {
            if (tile->card()->cardName() == name) return *tile;
        }
        throw std::logic_error("no tile for " + name);
    }
    // Reads the manager rather than the slots, so the screen can be compared with the deck it
    // should be showing.
    static std::vector<std::string> Deck() {
        std::vector<std::string> names;
        for (const Card* c : DeckManager::Instance->currentCards()) names.push_back(c->cardName());
        return names;
    }
};

}  // namespace

TEST_F(DeckSceneTest, UnlockedCardsComeFirstAndALockedOneCannotBeChosen) {
    DeckManagerUI& screen = Open();
    std::vector<std::string> order;
    for (CardUI* tile : screen.cardUIs()) order.push_back(tile->card()->cardName());
    // By name alone Cloud would stand between Bolt and Drop; being locked puts it after Ember.
    EXPECT_EQ(order, (std::vector<std::string>{"Ace", "Bolt", "Drop", "Ember", "Cloud", "Frost"}));

    CardUI& cloud = Tile(screen, "Cloud");
    EXPECT_TRUE(cloud.lockedOverlay->activeSelf());
    EXPECT_FALSE(cloud.cardButton->interactable);
    EXPECT_FALSE(Tile(screen, "Ace").lockedOverlay->activeSelf());
    // A direct call goes past the disabled button, so Select itself has to turn the locked card
    // away.
    cloud.Select();
    EXPECT_EQ(screen.selectedCard(), nullptr);
    EXPECT_FALSE(cloud.selectedBorder->activeSelf());

    // Slot i shows deck card i, the same index that Replace changes.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(screen.deckCards[i]->card()->cardName(), Deck()[i]);
    EXPECT_TRUE(Tile(screen, "Drop").inDeckOverlay->activeSelf());
    EXPECT_FALSE(Tile(screen, "Cloud").inDeckOverlay->activeSelf());
    EXPECT_FALSE(screen.infoPopup->isOpen());
    EXPECT_FALSE(screen.replacePopup->activeSelf());
    EXPECT_FALSE(screen.duplicatePopup->gameObject().activeSelf());
}

TEST_F(DeckSceneTest, TheUpgradeButtonShowsWithCopiesEnoughAndWorksWithCoinsEnough) {
    DeckManagerUI& screen = Open();
    struct Case {
        int level, count, coins;
        bool shown, usable;
        const char* cost;
    };
    // At level 1, two copies show the button and 5 coins make it usable: with 4 coins it is
    // visible but disabled. At level 3 with 25 copies the border is 50 coins. At level 20 it stays
    // hidden despite 5000 copies and 99999 coins.
    const Case cases[] = {
        {1, 1, 100, false, false, ""},  {1, 2, 4, true, false, "5"},   {1, 2, 5, true, true, "5"},
        {3, 25, 49, true, false, "50"}, {3, 25, 50, true, true, "50"}, {20, 5000, 99999, false, false, ""},
    };
    CardUI& ace = Tile(screen, "Ace");
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("card-lvl-Ace", c.level);
        PlayerPrefs::SetInt("card-count-Ace", c.count);
        PlayerPrefs::SetInt("coins", c.coins);
        // The values went straight into the store, so the wallet and the card must both read them
        // again before Refresh redraws the tile from them.
        profile.ReloadWallet();
        ace.card()->Load();
        ace.Refresh();
        const std::string where = "level " + std::to_string(c.level) + ", " + std::to_string(c.count) +
                                  " copies, " + std::to_string(c.coins) + " coins";
        EXPECT_EQ(ace.upgradeButton->gameObject().activeSelf(), c.shown) << where;
        // The state and cost text of a hidden button are left unchecked, so the empty cost in
        // those rows is never compared.
        if (!c.shown) continue;
        EXPECT_EQ(ace.upgradeButton->interactable, c.usable) << where;
        EXPECT_EQ(ace.upgradeCostText->text, c.cost) << where;
    }
}

TEST_F(DeckSceneTest, AnUpgradeShowsItsResultAndEveryTileChecksTheCoinsAgain) {
    // Stored before Open, so the cards pick the counts up as they are built and need no Load here.
    PlayerPrefs::SetInt("card-count-Ace", 3);
    PlayerPrefs::SetInt("card-count-Bolt", 2);
    // Enough for one upgrade at 5 coins but not for two: 7 - 5 leaves 2.
    DeckManagerUI& screen = Open(7);
    CardUI& ace = Tile(screen, "Ace");
    CardUI& bolt = Tile(screen, "Bolt");
    ASSERT_TRUE(bolt.upgradeButton->interactable);
    // Copies held over copies needed. The upgrade uses up 2 of the 3, and level 2 asks for 4,
    // which gives "1/4" and a slider at 1 / 4 = 0.25.
    EXPECT_EQ(ace.cardCountText->text, "3/2");

    ace.Upgrade();
    EXPECT_EQ(ace.card()->level(), 2);
    EXPECT_EQ(ace.levelText->text, "Lv2");
    EXPECT_EQ(ace.cardCountText->text, "1/4");
    EXPECT_FLOAT_EQ(ace.slider->value(), 0.25f);
    EXPECT_FALSE(ace.upgradeButton->gameObject().activeSelf());
    EXPECT_EQ(profile.coins(), 2);
    // value() holds the new balance at once, while the label only gets there after the countdown
    // checked further down.
    EXPECT_EQ(screen.coinCounter->value(), 2);
    // 2 coins left, and Bolt's upgrade costs 5.
    EXPECT_TRUE(bolt.upgradeButton->gameObject().activeSelf());
    EXPECT_FALSE(bolt.upgradeButton->interactable);
    // The deck slot is checked a frame after the upgrade, whereas Ace's own tile was right
    // immediately. Slot 0 holds Ace.
    t.Frame();
    EXPECT_EQ(screen.deckCards[0]->levelText->text, "Lv2");
    // The counter counts down to the new balance.
    t.Seconds(0.7f);
    EXPECT_EQ(screen.coinCounter->label().text, "2");

    // A press that arrives anyway (a double tap) is refused and changes nothing.
    bolt.Upgrade();
    EXPECT_EQ(bolt.card()->level(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
}

TEST_F(DeckSceneTest, ASelectedCardGoesIntoTheTappedSlotAndTheDeckIsSaved) {
    DeckManagerUI& screen = Open();
    PlayerPrefs::SetInt("unlocked-Cloud", 1);
    // Unlocking in the store reaches the card through Load and the tile through Refresh; without
    // them Select would still see a locked card.
    DeckManager::Instance->FindCard("Cloud")->Load();
    CardUI& cloud = Tile(screen, "Cloud");
    cloud.Refresh();
    cloud.Select();
    EXPECT_EQ(screen.selectedCard(), cloud.card());
    EXPECT_TRUE(cloud.selectedBorder->activeSelf());
    EXPECT_TRUE(screen.replacePopup->activeSelf());
    // Each slot rocks within a degree either way, and keeps rocking.
    float widest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        t.Frame();
        for (DeckCardUI* slot : screen.deckCards) {
            // Angles come back between 0 and 360, so a tilt of -1 degree reads as 359 and 359 -
            // 360 restores it.
            float z = slot->transform().localEulerAngles().z;
            if (z > 180) z -= 360;
            EXPECT_LE(std::abs(z), 1.001f);
            widest = std::max(widest, std::abs(z));
        }
    }
    // The upper bound alone would also pass for slots that never move, so the widest tilt has to
    // come close to a degree.
    EXPECT_GT(widest, 0.8f);
    for (DeckCardUI* slot : screen.deckCards) ASSERT_TRUE(slot->jiggleSeq() && slot->jiggleSeq()->IsActive());

    // Slot 2 holds Drop. Cloud takes exactly that place, and the other three cards keep theirs.
    screen.deckCards[2]->Replace();
    EXPECT_EQ(Deck(), (std::vector<std::string>{"Ace", "Bolt", "Cloud", "Ember"}));
    EXPECT_EQ(PlayerPrefs::GetString("currCards"), "Ace,Bolt,Cloud,Ember");
    EXPECT_EQ(screen.selectedCard(), nullptr);
    EXPECT_FALSE(cloud.selectedBorder->activeSelf());
    EXPECT_FALSE(screen.replacePopup->activeSelf());
    EXPECT_TRUE(cloud.inDeckOverlay->activeSelf());
    EXPECT_FALSE(Tile(screen, "Drop").inDeckOverlay->activeSelf());
    for (DeckCardUI* slot : screen.deckCards) {
        // The rocking has to end and the angle return to zero, or a slot would stay tilted
        // wherever the animation stopped.
        EXPECT_FALSE(slot->jiggleSeq());
        EXPECT_FLOAT_EQ(slot->transform().localEulerAngles().z, 0);
    }
}

TEST_F(DeckSceneTest, ACardAlreadyInTheDeckShowsTheNoticeForASecondAndAHalfAndChangesNothing) {
    DeckManagerUI& screen = Open();
    // Ace already sits in slot 0, so putting it into slot 3 would double it. The refused swap
    // still ends the selection.
    Tile(screen, "Ace").Select();
    screen.deckCards[3]->Replace();
    EXPECT_EQ(Deck(), (std::vector<std::string>{"Ace", "Bolt", "Drop", "Ember"}));
    EXPECT_EQ(PlayerPrefs::GetString("currCards"), "Ace,Bolt,Drop,Ember");
    EXPECT_EQ(screen.selectedCard(), nullptr);
    EXPECT_TRUE(screen.duplicatePopup->gameObject().activeSelf());
    // The times add up: at 0.6 s the notice is fully opaque, at 1.4 s it is still active and at
    // 1.6 s it is gone.
    t.Seconds(0.6f);
    EXPECT_FLOAT_EQ(screen.duplicatePopup->alpha, 1);
    t.Seconds(0.8f);
    EXPECT_TRUE(screen.duplicatePopup->gameObject().activeSelf());
    t.Seconds(0.2f);
    EXPECT_FALSE(screen.duplicatePopup->gameObject().activeSelf());

    // Without a selection a slot ignores the tap.
    screen.deckCards[0]->Replace();
    EXPECT_EQ(Deck()[0], "Ace");
    EXPECT_FALSE(screen.duplicatePopup->gameObject().activeSelf());
}

TEST_F(DeckSceneTest, TheInfoPopupShowsTheCardAndDoneLeavesForTheMenu) {
    PlayerPrefs::SetInt("card-lvl-Bolt", 3);
    DeckManagerUI& screen = Open();
    Tile(screen, "Bolt").ShowInfo();
    EXPECT_TRUE(screen.infoPopup->isOpen());
    EXPECT_EQ(screen.infoName->text, "Bolt");
    EXPECT_EQ(screen.statsText->text, "Level 3\nDamage: 30");
    // Checks only that a line break exists, so the description can be reworded or wrapped
    // elsewhere without failing here.
    EXPECT_NE(screen.descText->text.find('\n'), std::string::npos)
        << "a long description is broken into lines";
    screen.HideInfo();
    EXPECT_FALSE(screen.infoPopup->isOpen());

    screen.Done();
    // Comparing the whole list also proves that Done asked for one scene change and no more.
    EXPECT_EQ(transitions, std::vector<std::string>{"SampleMainMenuScene"});
}
