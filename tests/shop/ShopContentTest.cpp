/*
 * Checks that the shipped shop.json loads and that a damaged copy is refused. The first test reads
 * the real assets. The parameterised one parses the same file, replaces a single value, writes the
 * result to a temporary directory and loads it from there. The error must name both the file and
 * the field at fault, so that whoever edits the content can find the mistake.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/Assets.h"
#include "shop/ShopContent.h"
#include "support/TestEngine.h"

using swingshot::ShopContent;

namespace {

TEST(ShopContent, TheShippedShopHasItsItemsAndAtLeastTwoRotatingGroups) {
    const ShopContent c = ShopContent::Load(swingshot::AssetsDir());
    // With fewer than two groups the offer would be the same in every period.
    EXPECT_GE(c.rotatingGroups.size(), 2u);
    EXPECT_FALSE(c.shelf.empty());
    const ShopContent::Item* dance = c.Find("EmoteVictoryDance");
    // Item name, currency and price are those in the shipped file, so changing this item there
    // means changing the checks here.
    ASSERT_NE(dance, nullptr);
    EXPECT_EQ(dance->currency, swingshot::CurrencyType::RV);
    EXPECT_EQ(dance->cost, 3);
    EXPECT_EQ(c.Find("Nothing"), nullptr);
}

// The value is JSON text, so a string carries its own quotes: "\"500\"" replaces a number with
// text, while "-5" stays a number. The pointers count on the order of items in the shipped file;
// item 2, for one, has to be priced in views.
struct BadCase {
    const char* name;
    const char* pointer;  // JSON pointer of the value replaced
    const char* value;    // the replacement, as JSON
    const char* field;    // what the error must name
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadShop : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadShop, IsRefusedNamingTheField) {
    const BadCase& c = GetParam();
    nlohmann::json j = nlohmann::json::parse(std::ifstream(swingshot::AssetsDir() / "shop.json"));
    // Indexing by pointer creates a missing object member instead of failing, so a pointer has to
    // match the layout of the file or the case tests an added value and not a replaced one.
    j[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
    testing_support::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Load opens it.
    std::ofstream(dir.path() / "shop.json") << j.dump();
    try {
        ShopContent::Load(dir.path());
        // Reached only if Load returns. An exception of a type other than runtime_error is not
        // caught below and fails the test as well.
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("shop.json"), std::string::npos) << e.what();
    }
}

// The expected field uses dots and brackets where the pointer uses slashes: /items/0/kind is
// reported as items[0].kind. An unknown shelf entry is reported as shelf, without its position.
INSTANTIATE_TEST_SUITE_P(
    Content, BadShop,
    ::testing::Values(BadCase{"UnknownKind", "/items/0/kind", "\"hat\"", "items[0].kind"},
                      BadCase{"UnknownCurrency", "/items/0/currency", "\"shells\"", "items[0].currency"},
                      BadCase{"NegativePrice", "/items/1/cost", "-5", "items[1].cost"},
                      BadCase{"ViewItemWithNoViews", "/items/2/cost", "0", "items[2].cost"},
                      BadCase{"PriceAsText", "/items/0/cost", "\"500\"", "items[0].cost"},
                      BadCase{"NameUsedTwice", "/items/1/name", "\"SkinGentleman\"", "items[1].name"},
                      BadCase{"ShelfNamesNoItem", "/shelf/0", "\"Ghost\"", "shelf"},
                      BadCase{"GroupNamesNoItem", "/rotating/groups/1/0", "\"Ghost\"", "rotating.groups[1]"},
                      BadCase{"NoGroups", "/rotating/groups", "[]", "rotating.groups"},
                      BadCase{"ZeroHourPeriod", "/rotating/rotateHours", "0", "rotating.rotateHours"},
                      BadCase{"StartDateNotADate", "/rotating/startDatetime", "\"soon\"", "rotating.startDatetime"},
                      BadCase{"PreviewRateTooHigh", "/previewFramesPerSecond/emote", "240", "previewFramesPerSecond.emote"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
