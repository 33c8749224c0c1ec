// The rotating offer: periods counted on the local wall clock, its countdown, and the rebuild at
// the change of offer while the screen is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "shop/LocalClock.h"
#include "shop/RotatingShop.h"
#include "shop/ShopButton.h"
#include "ShopFixture.h"

using namespace swingshot;

namespace {

// Fields left out give midnight, so At(2021, 1, 2) is the very start of that day.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return LocalDateTime{y, mo, d, h, mi, s}; }

struct RotationCase {
    const char* name;
    LocalDateTime now;
    int rotateHours;
    long long rotations;
    int group;  // of three
};

void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class Rotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Rotation, GroupFollowsWholePeriodsSinceTheStart) {
    const RotationCase& c = GetParam();
    // Every case counts from midnight on 1 January 2021. The count is checked before it is reduced
    // to one of three groups, which tells a wrong period from a wrong wrap.
    const long long r = RotationsSince(At(2021, 1, 1), c.now, c.rotateHours);
    EXPECT_EQ(r, c.rotations);
    EXPECT_EQ(GroupIndex(r, 3), c.group);
}

// From 1 January 2021 to 1 March 2024 there are 3 * 365 + 31 + 29 = 1155 days, and 1155 divides by
// 3, giving group 0. Times before the start round down: one hour early is period -1, and the group
// wraps to 2 instead of going negative. 47:59:59 early is period -2, group 1. A period length of
// zero gives period 0 rather than a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Periods, Rotation,
    ::testing::Values(RotationCase{"StartMidnight", At(2021, 1, 1), 24, 0, 0},
                      RotationCase{"LastSecondOfTheFirstDay", At(2021, 1, 1, 23, 59, 59), 24, 0, 0},
                      RotationCase{"SecondDay", At(2021, 1, 2), 24, 1, 1},
                      RotationCase{"FourthDayComesBackToTheFirstGroup", At(2021, 1, 4, 12), 24, 3, 0},
                      RotationCase{"ALeapDayCounts", At(2024, 3, 1), 24, 1155, 0},
                      RotationCase{"SixHourPeriods", At(2021, 1, 1, 13), 6, 2, 2},
                      RotationCase{"AnHourBeforeTheStartIsThePeriodBefore", At(2020, 12, 31, 23), 24, -1, 2},
                      RotationCase{"TwoDaysBeforeTheStart", At(2020, 12, 30, 0, 0, 1), 24, -2, 1},
                      RotationCase{"NoPeriodLength", At(2021, 5, 5), 0, 0, 0}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST(RotatingShopClock, CountdownShowsHoursMinutesSecondsWithoutDays) {
    EXPECT_EQ(CountdownText(3600), "01:00:00");
    EXPECT_EQ(CountdownText(59), "00:00:59");
    EXPECT_EQ(CountdownText(86399), "23:59:59");
    // 86461 seconds are one day and 61 seconds; the day is dropped and 00:01:01 is left.
    EXPECT_EQ(CountdownText(86400 + 61), "00:01:01") << "whole days are not shown";
    EXPECT_EQ(CountdownText(0), "00:00:00");
}

// The month may be short or written out, the day must exist in that year (29 February in 2024 but
// not in 2023), and nothing may follow the date. Formatting uses a 12-hour clock where midnight is
// 12, and pads minutes and seconds but not month, day or hour.
TEST(RotatingShopClock, ParsesTheStartDateAndRefusesOtherText) {
    const auto d = ParseDate("Jan 1, 2021");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(WallSeconds(*d), WallSeconds(At(2021, 1, 1)));
    EXPECT_TRUE(ParseDate("February 29, 2024").has_value());
    EXPECT_FALSE(ParseDate("Feb 29, 2023").has_value());
    EXPECT_FALSE(ParseDate("2021-01-01").has_value());
    EXPECT_FALSE(ParseDate("Jan 1, 2021 junk").has_value());
    EXPECT_FALSE(ParseDate("Foo 1, 2021").has_value());
    EXPECT_EQ(FormatDateTime(At(2021, 1, 2)), "1/2/2021 12:00:00 AM");
    EXPECT_EQ(FormatDateTime(At(2021, 12, 31, 13, 5, 9)), "12/31/2021 1:05:09 PM");
}

/// Runs a test body under another TZ and puts the old one back.
struct LocalZone {
    std::string old;
    // Tells a TZ that was unset from one that was set to an empty string, since the two are
    // restored differently.
    bool had;
    explicit LocalZone(const char* tz) {
        const char* o = std::getenv("TZ");
        had = o != nullptr;
        // The text is copied because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        if (had) old = o;
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again; a changed variable alone need not affect later local
        // time conversions.
        tzset();
    }
    ~LocalZone() {
        if (had) {
            setenv("TZ", old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Needed here too, or the C library could keep the test's zone after the variable has been
        // restored.
        tzset();
    }
};

// Uses WallSeconds as a plain count from the system clock's epoch, with no zone applied, so the
// fields given are read as UTC.
std::chrono::system_clock::time_point Utc(int y, int mo, int d, int h, int mi) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(WallSeconds(At(y, mo, d, h, mi))));
}

TEST(RotatingShopClock, ADaylightSavingChangeDoesNotMoveTheChangeOfOffer) {
    // New York: clocks go from 02:00 to 03:00 on 14 March 2021, so that day has 23 hours.
    LocalZone zone("EST5EDT,M3.2.0,M11.1.0");
    const LocalDateTime start = At(2021, 1, 1);
    const LocalDateTime justAfterMidnight = ToLocal(Utc(2021, 3, 14, 5, 30));  // 00:30 EST
    const LocalDateTime lateThatDay = ToLocal(Utc(2021, 3, 15, 3, 30));       // 23:30 EDT, 22 h later
    const LocalDateTime nextMorning = ToLocal(Utc(2021, 3, 15, 4, 30));       // 00:30 EDT
    EXPECT_EQ(justAfterMidnight.hour, 0);
    EXPECT_EQ(lateThatDay.hour, 23);
    // 14 March is 31 + 28 + 13 = 72 days after the start, so this is period 72. Both times are
    // compared as local dates and not as elapsed seconds, which is why the missing hour does not
    // shift the result.
    const long long day = RotationsSince(start, justAfterMidnight, 24);
    EXPECT_EQ(RotationsSince(start, lateThatDay, 24), day) << "the short day is one whole period";
    EXPECT_EQ(RotationsSince(start, nextMorning, 24), day + 1) << "the offer changes at local midnight";
    // The countdown reads the wall clock, as the offer does.
    const long long next = WallSeconds(start) + (day + 1) * 24 * 3600;
    // From 00:30 to the next midnight the wall clock shows 23:30 to go, although only 22 and a
    // half hours really pass on this short day.
    EXPECT_EQ(CountdownText(next - WallSeconds(justAfterMidnight)), "23:30:00");
    EXPECT_EQ(CountdownText(next - WallSeconds(lateThatDay)), "00:30:00");
}

/// A rotating shop of three groups of one or two items, on a clock the test moves.
struct RotatingFixture : ::testing::Test {
    shop_test::ShopWorld w;
    // One hour before the first change of offer. Tests move time by assigning to this field and
    // then running frames.
    LocalDateTime now = At(2021, 1, 1, 23);
    RotatingShop* shop = nullptr;
    engine::TextLabel* timer = nullptr;

    void SetUp() override {
        engine::Transform& top = ui::Canvas(w.t->scene(), "Shop").transform();
        engine::GameObject& timerObject = ui::Rect(top, "Timer", ui::Place::At(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(200, 40)));
        timer = &ui::Text(timerObject, "", 20, engine::Color::White());
        engine::GameObject& row = ui::Rect(top, "Row", ui::Place::Fill());
        shop = &row.AddComponent<RotatingShop>();
        shop->id = "test-";
        shop->timerText = timer;
        // Captures the fixture and reads now at each call, so a later assignment to now reaches
        // the shop without setting the clock again.
        shop->clock = [this] { return now; };
        // The null entry pads the one-item group and is skipped below, so the groups are A and B,
        // then C, then D and E.
        const char* names[3][2] = {{"A", "B"}, {"C", nullptr}, {"D", "E"}};
        for (auto& group : names) {
            RotatingShopGroup g;
            for (const char* n : group) {
                // Each item costs 10 coins and is unique, which the test of a returning group
                // relies on.
                if (n) g.shopItems.push_back(&w.Item(n, CurrencyType::Coin, 10, true));
            }
            shop->rotatingShopGroups.push_back(g);
        }
        shop->buttonTemplate = [](engine::Transform& parent, int slot) -> ShopButton& {
            return ui::Rect(parent, "Slot" + std::to_string(slot), ui::Place::Fill()).AddComponent<ShopButton>();
        };
        // The shop is filled in completely before this first frame, after which its buttons are
        // expected to exist. The start date and period length are not set here, so the expected
        // groups and times rest on the shop's own defaults.
        w.t->Frame();
    }
    // Reads the names through each button's item, in button order, so it checks both which items
    // are offered and how they are arranged.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (ShopButton* b : shop->spawnedButtons()) out.push_back(b->shopItem->gameObject().name);
        return out;
    }
};

TEST_F(RotatingFixture, ShowsTheGroupOfTheDayAndCountsDownToMidnight) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(timer->text, "New items in 01:00:00");
    now = At(2021, 1, 1, 23, 59, 58);
    w.t->Frame();
    EXPECT_EQ(timer->text, "New items in 00:00:02");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("test-rotating-shop-time")) << "only a rebuild by the countdown writes it";
}

TEST_F(RotatingFixture, RebuildsWithTheNextGroupWhenTheCountdownRunsOut) {
    now = At(2021, 1, 2, 0, 0, 1);
    w.t->Frame(2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"C"});
    EXPECT_EQ(shop->rotateIdx(), 1);
    // The clock stands one second past midnight, so 24 hours less one second remain.
    EXPECT_EQ(timer->text, "New items in 23:59:59") << "the countdown restarts at the full period";
    // The key is the shop's id followed by a fixed suffix. The stored time is the next change,
    // midnight on 3 January, and not the moment of the rebuild.
    EXPECT_EQ(engine::PlayerPrefs::GetString("test-rotating-shop-time"), "1/3/2021 12:00:00 AM");
    EXPECT_EQ(w.t->scene().FindObjectsOfType<ShopButton>(true).size(), 1u) << "the old buttons are gone";
}

TEST_F(RotatingFixture, AUniqueItemBoughtInOnePeriodIsStillBoughtWhenItsGroupReturns) {
    shop_test::Results r;
    w.SetWallet(100, 0);
    // Buys A only. B stays unbought, so the last two checks show that the purchase belongs to one
    // item and not to its group or its slot.
    shop->spawnedButtons()[0]->shopItem->Buy(r.purchase(), nullptr);
    now = At(2021, 1, 3, 0, 0, 1);
    w.t->Frame(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"D", "E"}));
    // 4 January is period 3, and 3 modulo 3 brings back group 0.
    now = At(2021, 1, 4, 0, 0, 1);
    w.t->Frame(2);
    // Must stop the test on failure, because the lines after it index two buttons.
    ASSERT_EQ(Shown(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(shop->spawnedButtons()[0]->shopItem->HasBought());
    EXPECT_FALSE(shop->spawnedButtons()[1]->shopItem->HasBought());
}

}  // namespace
