/*
 * Turns whole-number amounts into the text on price buttons, using integers throughout so no
 * rounding occurs. PriceText picks the form by currency and leaves the digits to the other two
 * functions.
 */
#include "shop/PriceFormat.h"

#include <cstdlib>

namespace swingshot {

std::string FormatThousands(long long value) {
    // Digits of the magnitude in unsigned arithmetic, so the most negative value has one too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in when the digits left are a multiple of three: 1250 gets one before the
        // 2.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string FormatHundredths(long long hundredths) {
    const unsigned long long magnitude =
        hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths) : hundredths;
    const unsigned long long cents = magnitude % 100;
    std::string out = std::to_string(magnitude / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
    // The sign comes from the full value, since -5 has a whole part of 0 and must still read
    // "-0.05".
    return hundredths < 0 ? "-" + out : out;
}

std::string PriceText(CurrencyType currency, int cost, int costLeft, const std::string& moneyPrefix) {
    switch (currency) {
        // With a cost of 3 and 2 left, this shows "1/3".
        case CurrencyType::RV: return std::to_string(cost - costLeft) + "/" + std::to_string(cost);
        case CurrencyType::Money: return moneyPrefix + FormatHundredths(cost);
        case CurrencyType::Coin:
        case CurrencyType::Gem: return FormatThousands(cost);
    }
    return FormatThousands(cost);
}

}  // namespace swingshot
