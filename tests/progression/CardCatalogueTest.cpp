/*
 * Checks how the card catalogue is read from JSON, turned into cards and a deck, and refused when
 * malformed. The bad-data cases share one small valid document: each changes a single value,
 * writes the result to a temporary file and expects an error naming both file and field. Other
 * tests hold the shipped catalogue to the design's figures and paint each card picture to count
 * its pixels.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/Assets.h"
#include "progression/Card.h"
#include "progression/CardCatalogue.h"
#include "progression/CardFixture.h"
#include "progression/CardItem.h"
#include "progression/CardPicture.h"
#include "progression/DeckManager.h"
#include "support/DataFile.h"
#include "support/TestEngine.h"

using swingshot::CardCatalogue;
using testing_support::TempDir;
using testing_support::TestEngine;
using testing_support::WriteFile;

namespace {

// A small valid catalogue; each bad case changes one thing in it.
nlohmann::json GoodCatalogue() {
    // Serves as both cards. The second copy is then given another name, since a repeated name is
    // refused, and another shape.
    nlohmann::json card = {
        {"name", "Bolt"},
        {"description", "Zap."},
        {"spawnTime", 3},
        {"damage", 40},
        {"initiallyUnlocked", true},
        {"picture", {{"shape", "bolt"}, {"top", "#ffd84a"}, {"bottom", "#ff8a1f"}, {"ink", "#ffffff"}}}};
    // A deck of 2 with two cards is the smallest catalogue that passes, so raising deckSize by one
    // is enough to break it. In the nested braces, nlohmann reads lists of pairs that start with a
    // string as objects and the rest, such as {2, 4}, as arrays.
    nlohmann::json doc = {{"deckSize", 2},
                          {"upgrades",
                           {{"copies", {2, 4}},
                            {"coins", {5, 20}},
                            {"beyondCopies", 1000},
                            {"beyondCoins", 10000},
                            {"maxLevel", 20}}},
                          {"cards", {card, card}}};
    doc["cards"][1]["name"] = "Moon";
    doc["cards"][1]["picture"]["shape"] = "moon";
    return doc;
}

// One edit to the good document and the text its error must contain. Null is taken as "remove", so
// a field that is present but null can't be expressed as a case.
struct BadCase {
    const char* name;
    const char* pointer;   // JSON pointer of the value to change or remove
    nlohmann::json value;  // null removes it
    const char* reason;    // part of the message: the field and why
};

// Failures name the case, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class CardCatalogueBadData : public ::testing::TestWithParam<BadCase> {};

}  // namespace

// Compares the shipped file with the costs in DesignUpgrades, so a change to either one alone
// fails here. The number of cards has only a lower bound, which leaves room to add more.
TEST(CardCatalogue, ShippedCardsFollowTheDesign) {
    const CardCatalogue c = CardCatalogue::LoadFile(swingshot::AssetsDir() / "cards.json");
    EXPECT_EQ(c.deckSize, 4);
    EXPECT_GE(c.cards.size(), 8u);
    const swingshot::UpgradeTable design = testing_support::DesignUpgrades();
    EXPECT_EQ(c.upgrades.copies, design.copies);
    EXPECT_EQ(c.upgrades.coins, design.coins);
    EXPECT_EQ(c.upgrades.beyondCopies, design.beyondCopies);
    EXPECT_EQ(c.upgrades.beyondCoins, design.beyondCoins);
    int unlocked = 0;
    for (const auto& card : c.cards) unlocked += card.initiallyUnlocked ? 1 : 0;
    // A first deck can be edited only with enough cards in hand.
    EXPECT_GE(unlocked, c.deckSize);
}

// Follows one file all the way from JSON to live cards, and reads mostly the second card so that a
// loader repeating the first would be noticed.
TEST(CardCatalogue, ReadsEveryFieldAndMakesTheDeckOwner) {
    TempDir dir;
    WriteFile(dir.path() / "cards.json", GoodCatalogue().dump());
    const CardCatalogue c = CardCatalogue::LoadFile(dir.path() / "cards.json");
    ASSERT_EQ(c.cards.size(), 2u);
    EXPECT_EQ(c.cards[0].name, "Bolt");
    EXPECT_EQ(c.cards[0].description, "Zap.");
    EXPECT_FLOAT_EQ(c.cards[0].spawnTime, 3);
    EXPECT_FLOAT_EQ(c.cards[0].damage, 40);
    EXPECT_EQ(c.cards[1].picture.shape, "moon");

    TestEngine t;
    swingshot::DeckManager& deck = c.CreateDeckManager(t.scene());
    ASSERT_EQ(deck.allCards().size(), 2u);
    swingshot::Card& moon = *deck.FindCard("Moon");
    EXPECT_EQ(moon.upgrades.maxLevel, 20);
    // Level 2 reads the second entry of copies, {2, 4}.
    EXPECT_EQ(moon.GetUpgrade(2), 4);
    ASSERT_NE(moon.cardItem, nullptr);
    ASSERT_NE(moon.cardItem->icon, nullptr);
    EXPECT_EQ(moon.cardItem->icon->width(), 96);
    // Both cards start unlocked and the deck holds two, so the first deck takes them both.
    EXPECT_EQ(deck.currentCards().size(), 2u);
}

TEST_P(CardCatalogueBadData, IsRefusedNamingFileAndField) {
    nlohmann::json doc = GoodCatalogue();
    const nlohmann::json::json_pointer at(GetParam().pointer);
    // Removal goes through the parent, because erase needs the containing object and a key. It
    // uses at, which throws on a path that doesn't exist, so a mistyped parent can't go unnoticed.
    // Assignment uses operator[], which creates an absent key; the unknown-key cases depend on
    // that.
    if (GetParam().value.is_null())
        doc.at(at.parent_pointer()).erase(at.back());
    else
        doc[at] = GetParam().value;
    TempDir dir;
    WriteFile(dir.path() / "bad.json", doc.dump());
    // Only std::runtime_error counts as a proper refusal. The JSON library's own exceptions don't
    // derive from it, so one that leaked out of the loader would fail the test.
    try {
        CardCatalogue::LoadFile(dir.path() / "bad.json");
        ADD_FAILURE() << "accepted " << doc.dump();
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        // A substring match, so a case may give just the field when the exact wording doesn't
        // matter.
        EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    }
}

// Each row breaks one rule. "/decksize" adds a key beside the intact deckSize, so the complaint is
// about the stray key and not a missing one. Cutting coins to one entry leaves it shorter than the
// two in copies, and a deckSize of 3 exceeds the two cards. The lambda at the end turns the row's
// name into the test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardCatalogueBadData,
    ::testing::Values(
        BadCase{"MissingDeckSize", "/deckSize", nullptr, "deckSize: missing"},
        BadCase{"MissingUpgrades", "/upgrades", nullptr, "upgrades: missing"},
        BadCase{"MissingMaxLevel", "/upgrades/maxLevel", nullptr, "upgrades.maxLevel: missing"},
        BadCase{"MissingCardName", "/cards/1/name", nullptr, "cards[1].name: missing"},
        BadCase{"MissingPicture", "/cards/0/picture", nullptr, "cards[0].picture: missing"},
        BadCase{"MissingInk", "/cards/0/picture/ink", nullptr, "cards[0].picture.ink: missing"},
        BadCase{"NegativeCopies", "/upgrades/copies/1", -4, "upgrades.copies[1]"},
        BadCase{"NegativeCoins", "/upgrades/beyondCoins", -1, "upgrades.beyondCoins"},
        BadCase{"NegativeSpawnTime", "/cards/0/spawnTime", -3, "cards[0].spawnTime"},
        BadCase{"NegativeDamage", "/cards/1/damage", -0.5, "cards[1].damage"},
        BadCase{"NegativeDeckSize", "/deckSize", -2, "deckSize"},
        BadCase{"FractionalCoins", "/upgrades/coins/0", 2.5, "upgrades.coins[0]: must be a whole number"},
        BadCase{"TopLevelOfOne", "/upgrades/maxLevel", 1, "upgrades.maxLevel"},
        BadCase{"UnknownTopLevelKey", "/decksize", 4, "decksize: unknown key"},
        BadCase{"UnknownUpgradeKey", "/upgrades/copys", nlohmann::json::array({1}),
                "upgrades.copys: unknown key"},
        BadCase{"UnknownCardKey", "/cards/0/dammage", 4, "cards[0].dammage: unknown key"},
        BadCase{"UnknownPictureKey", "/cards/1/picture/colour", "#ffffff",
                "cards[1].picture.colour: unknown key"},
        BadCase{"UnknownShape", "/cards/1/picture/shape", "anvil", "cards[1].picture.shape: unknown shape"},
        BadCase{"ColourWithoutHash", "/cards/0/picture/top", "ffd84a",
                "cards[0].picture.top: must be a colour"},
        BadCase{"CommaInAName", "/cards/0/name", "Bolt,Moon", "cards[0].name: must be"},
        BadCase{"EmptyName", "/cards/0/name", "", "cards[0].name: must be"},
        BadCase{"RepeatedName", "/cards/1/name", "Bolt", "cards[1].name: \"Bolt\" is already a card"},
        BadCase{"TablesOfDifferentLengths", "/upgrades/coins", nlohmann::json::array({5}),
                "upgrades.coins: must list as many"},
        BadCase{"FewerCardsThanTheDeck", "/deckSize", 3, "cards: needs at least deckSize"},
        BadCase{"CardsNotAList", "/cards", "Bolt", "cards: must be a list"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(CardPicture, EveryShapeShowsBothInkAndBackground) {
    for (const std::string& shape : swingshot::CardPicture::Shapes()) {
        // Blue at both ends makes the background a flat colour, and the ink is pure red, so the
        // two can be told apart by channel alone.
        swingshot::CardPicture p{shape, engine::Color(0, 0, 1), engine::Color(0, 0, 1),
                                 engine::Color(1, 0, 0)};
        const auto picture = p.Paint(48);
        ASSERT_EQ(picture->width(), 48);
        int ink = 0, back = 0;
        const std::vector<uint8_t>& px = picture->pixels();
        // Four bytes a pixel: red, green, blue, alpha. The narrow limits leave out blended edge
        // pixels, and the background must also be fully opaque.
        for (size_t i = 0; i < px.size(); i += 4) {
            if (px[i] > 240 && px[i + 2] < 15) ++ink;
            if (px[i + 2] > 240 && px[i] < 15 && px[i + 3] == 255) ++back;
        }
        const int all = 48 * 48;
        // Of 2304 pixels, more than 115 must be ink and more than 460 background, so neither a
        // blank card nor a filled one passes.
        EXPECT_GT(ink, all / 20) << shape;
        EXPECT_GT(back, all / 5) << shape;
    }
    // The unknown shape is refused when painted, not when built. The extra parentheses keep the
    // macro from splitting its argument at the commas inside the braces.
    EXPECT_THROW((swingshot::CardPicture{"anvil", {}, {}, {}}.Paint()), std::invalid_argument);
}
