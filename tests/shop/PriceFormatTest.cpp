/*
 * Checks the exact text that a price turns into for each currency. A table of cases feeds one
 * parameterised test of PriceText, and a plain test calls FormatThousands directly with negative
 * and very large numbers. Coins and gems are grouped in thousands, money is counted in hundredths
 * and shown with the given prefix, and view prices read as views done out of views needed.
 */
#include <gtest/gtest.h>

#include "shop/PriceFormat.h"

using swingshot::CurrencyType;

namespace {

// The name becomes part of the googletest test name, so it must be unique and hold only letters,
// digits or underscores. costLeft differs from cost only in view cases: cost 3 with 2 left has 3 -
// 2 = 1 view done, hence "1/3".
struct PriceCase {
    const char* name;
    CurrencyType currency;
    int cost;
    int costLeft;
    const char* expected;
};

// googletest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

class PriceText : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceText, ReadsAsTheButtonShowsIt) {
    const PriceCase& c = GetParam();
    EXPECT_EQ(swingshot::PriceText(c.currency, c.cost, c.costLeft, "选手"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PriceText,
    ::testing::Values(PriceCase{"CoinsUnderAThousandHaveNoSeparator", CurrencyType::Coin, 999, 999, "999"},
                      PriceCase{"CoinsOfAThousand", CurrencyType::Coin, 1000, 1000, "1,000"},
                      PriceCase{"GemsOfMillions", CurrencyType::Gem, 1234567, 1234567, "1,234,567"},
                      PriceCase{"FreeCoins", CurrencyType::Coin, 0, 0, "0"},
                      PriceCase{"MoneyWithCents", CurrencyType::Money, 499, 499, "选手4.99"},
                      PriceCase{"MoneyUnderTenCents", CurrencyType::Money, 5, 5, "选手0.05"},
                      PriceCase{"MoneyOfWholeUnits", CurrencyType::Money, 1200, 1200, "选手12.00"},
                      PriceCase{"MoneyOfThousandsHasNoSeparator", CurrencyType::Money, 123456, 123456, "选手1234.56"},
                      PriceCase{"NoViewsYet", CurrencyType::RV, 3, 3, "0/3"},
                      PriceCase{"OneViewOfThree", CurrencyType::RV, 3, 2, "1/3"},
                      PriceCase{"TwoViewsOfThree", CurrencyType::RV, 3, 1, "2/3"}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST(FormatThousands, NegativeAndExtremeValues) {
    EXPECT_EQ(swingshot::FormatThousands(-1500), "-1,500");
    // Three digits and a sign are four characters, yet no separator may follow the sign.
    EXPECT_EQ(swingshot::FormatThousands(-999), "-999");
    EXPECT_EQ(swingshot::FormatThousands(2147483647), "2,147,483,647");
    // The magnitude of this number does not fit a 32-bit int, so removing the sign has to happen
    // in a wider type.
    EXPECT_EQ(swingshot::FormatThousands(-2147483648LL), "-2,147,483,648");
    EXPECT_EQ(swingshot::FormatThousands(100000), "100,000");
}

}  // namespace
