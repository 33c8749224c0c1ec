/*
 * Checks a four-card deck kept in the preferences as comma-separated names under "currCards". A
 * stored string goes in before MakeDeck builds the deck, which then turns the names into cards, in
 * order, and fills free places at random. SetDeck is the path back: it checks an edit, replaces
 * the deck and writes the names. The preferences and DeckManager::Instance are reached statically,
 * so a test makes its TestEngine before it touches either.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "progression/Card.h"
#include "progression/CardFixture.h"
#include "progression/DeckManager.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::Card;
using swingshot::DeckManager;
using testing_support::MakeCard;
using testing_support::MakeDeck;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Keeps deck order and repeats, so the result compares directly with a list of expected names.
// Each pointer is dereferenced, so a deck with a null place must not be passed in.
std::vector<std::string> Names(const std::vector<Card*>& cards) {
    std::vector<std::string> out;
    for (const Card* c : cards) out.push_back(c->cardName());
    return out;
}

// One stored string and the front part of the deck it must give. kept may hold fewer than four
// names, and then the places after it are checked for their number only.
struct SavedDeckCase {
    const char* name;
    const char* saved;
    // The cards the deck must start with, in order; the rest of its 4 are drawn at random.
    std::vector<std::string> kept;
};

// Failures name the case, not its bytes.
void PrintTo(const SavedDeckCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedDeckTest : public ::testing::TestWithParam<SavedDeckCase> {};

}  // namespace

TEST(DeckManager, AFreshStoreGivesFourCardsOfTheGameAndWritesNothing) {
    TestEngine t;
    DeckManager& deck = MakeDeck(t);
    EXPECT_EQ(DeckManager::Instance, &deck);
    ASSERT_EQ(deck.currentCards().size(), 4u);
    for (const Card* c : deck.currentCards()) {
        EXPECT_NE(std::find(deck.allCards().begin(), deck.allCards().end(), c), deck.allCards().end());
        EXPECT_EQ(c->level(), 1);
        EXPECT_EQ(c->cardCount(), 0);
    }
    // FindCard gives null for an unknown name, so dereferencing it here relies on the fixture's
    // cards including Frost and Ace.
    EXPECT_EQ(deck.FindCard("Frost")->unlocked(), false);
    EXPECT_EQ(deck.FindCard("Ace")->unlocked(), true);
    // The random fill stays in memory: only an edit through SetDeck creates the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("currCards"));
}

TEST(DeckManager, ARandomFillNeverHoldsACardTwice) {
    // The deck editor refuses a card already in the deck; the first deck must agree with it.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // A new engine per seed gives each pass its own draws; one saved card leaves three places
        // to fill at random.
        TestEngine t(seed);
        PlayerPrefs::SetString("currCards", "Bolt");
        std::vector<std::string> names = Names(MakeDeck(t).currentCards());
        ASSERT_EQ(names.size(), 4u);
        // Must come before the sort, which could move another name to the front, for example Ace
        // ahead of Bolt.
        EXPECT_EQ(names.front(), "Bolt");
        // Sorting puts equal names side by side, so adjacent_find reaches the end only when all
        // four names differ.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "seed " << seed;
    }
}

TEST_P(SavedDeckTest, LoadsTheNamedCardsInOrderAndFillsTheRest) {
    TestEngine t;
    PlayerPrefs::SetString("currCards", GetParam().saved);
    DeckManager& deck = MakeDeck(t);
    const std::vector<std::string> names = Names(deck.currentCards());
    ASSERT_EQ(names.size(), 4u);
    const std::vector<std::string>& kept = GetParam().kept;
    // Compares only the first kept.size() names. For "Bolt,Retired,Ember" these are Bolt and
    // Ember, as the unknown name takes up no place, and the last two are left to chance. The size
    // assertion above keeps the iterator range valid.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(kept.size())), kept);
    // What was loaded stays as saved until the player edits the deck.
    EXPECT_EQ(PlayerPrefs::GetString("currCards"), GetParam().saved);
}

// Saved repeats stay, unlike in the random fill. The lambda turns the case name into part of the
// test name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedDeckTest,
    ::testing::Values(
        SavedDeckCase{"AFullDeck", "Drop,Ace,Frost,Cloud", {"Drop", "Ace", "Frost", "Cloud"}},
        SavedDeckCase{"ACardThatNoLongerExistsIsSkipped", "Bolt,Retired,Ember", {"Bolt", "Ember"}},
        SavedDeckCase{"RepeatsAreKept", "Ace,Ace,Bolt,Bolt", {"Ace", "Ace", "Bolt", "Bolt"}},
        SavedDeckCase{
            "ALongerDeckIsCut", "Frost,Ember,Drop,Cloud,Bolt,Ace", {"Frost", "Ember", "Drop", "Cloud"}},
        SavedDeckCase{"AShortDeckIsFilled", "Cloud", {"Cloud"}},
        SavedDeckCase{"EmptyPiecesMatchNothing", ",Drop,,", {"Drop"}},
        SavedDeckCase{"NamesAreMatchedExactly", "ace,Bolt ,Cloud", {"Cloud"}}),
    [](const ::testing::TestParamInfo<SavedDeckCase>& info) { return std::string(info.param.name); });

TEST(DeckManager, AnEditedDeckIsSavedAndComesBackAfterARestart) {
    // Outlives both engines, so the second one finds the first one's data. The inner scope ends
    // the first engine before the second starts, and the different seeds keep equal random draws
    // from passing for a loaded deck.
    TempDir dir;
    {
        TestEngine first(1, dir.path());
        DeckManager& deck = MakeDeck(first);
        deck.SetDeck(
            {deck.FindCard("Frost"), deck.FindCard("Ace"), deck.FindCard("Drop"), deck.FindCard("Bolt")});
        EXPECT_EQ(PlayerPrefs::GetString("currCards"), "Frost,Ace,Drop,Bolt");
    }
    TestEngine second(2, dir.path());
    DeckManager& deck = MakeDeck(second);
    EXPECT_EQ(Names(deck.currentCards()), (std::vector<std::string>{"Frost", "Ace", "Drop", "Bolt"}));
    std::vector<swingshot::CardItem*> items = deck.GetCardItems();
    ASSERT_EQ(items.size(), 4u);
    // Items follow deck order: Ace was set as the second card, so its item is at index 1.
    EXPECT_EQ(items[1], deck.FindCard("Ace")->cardItem);
}

TEST(DeckManager, SetDeckRefusesAWrongLengthOrAForeignCard) {
    TestEngine t;
    DeckManager& deck = MakeDeck(t);
    // A copy, so a change made to the deck by a refused call would show in the comparison below.
    const std::vector<Card*> before = deck.currentCards();
    // Made after the deck and never handed to it, so it is a real card that the deck does not
    // know.
    Card& stranger = MakeCard(t, "Stranger");
    EXPECT_THROW(deck.SetDeck({deck.FindCard("Ace")}), std::invalid_argument);
    EXPECT_THROW(deck.SetDeck({deck.FindCard("Ace"), deck.FindCard("Ace"), deck.FindCard("Ace"),
                               deck.FindCard("Ace"), deck.FindCard("Ace")}),
                 std::invalid_argument);
    // The length is right here, so only the unknown card can be the reason for the exception.
    EXPECT_THROW(
        deck.SetDeck({deck.FindCard("Ace"), &stranger, deck.FindCard("Bolt"), deck.FindCard("Drop")}),
        std::invalid_argument);
    // A refused deck must leave no trace, neither in the current cards nor in the store.
    EXPECT_EQ(deck.currentCards(), before);
    EXPECT_FALSE(PlayerPrefs::HasKey("currCards"));
}

TEST(DeckManager, FindCardKnowsOnlyTheGamesCards) {
    TestEngine t;
    DeckManager& deck = MakeDeck(t);
    EXPECT_EQ(deck.FindCard("Cloud")->cardName(), "Cloud");
    EXPECT_EQ(deck.FindCard("Nothing"), nullptr);
    EXPECT_EQ(deck.FindCard(""), nullptr);
}

TEST(DeckManager, NeedsCardsToDrawFrom) {
    TestEngine t;
    // The exception comes out of AddComponent itself, so no frame has to run. A list holding only
    // null is refused like an empty one.
    EXPECT_THROW(t.Create("Deck").AddComponent<DeckManager>(std::vector<Card*>{}, 4), std::invalid_argument);
    EXPECT_THROW(t.Create("Deck").AddComponent<DeckManager>(std::vector<Card*>{nullptr}, 4),
                 std::invalid_argument);
}

TEST(DeckManager, FillingADeckLeavesTheGamesRandomDrawsAlone) {
    // Both engines start from the same default seed, so the first draw after each is the same
    // number, provided that MakeDeck takes none from the shared generator. The wide range makes an
    // accidental match very unlikely.
    TestEngine a;
    const int untouched = engine::Random::RangeI(0, 1 << 30);
    TestEngine b;
    MakeDeck(b);
    EXPECT_EQ(engine::Random::RangeI(0, 1 << 30), untouched);
}
