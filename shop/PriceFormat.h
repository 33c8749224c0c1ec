#pragma once
#include <string>

#include "shop/CurrencyType.h"

namespace swingshot {

/// A whole number with a comma between each group of three digits ("1,250", "-3,000").
std::string FormatThousands(long long value);
/// Hundredths as a number with two decimals ("4.99", "0.05", "12.00").
std::string FormatHundredths(long long hundredths);
/// The price shown on a shop button: views done of views needed for RV ("1/3"), `moneyPrefix`
/// and the amount with two decimals for Money, the amount with thousands separators for coins and
/// gems.
std::string PriceText(CurrencyType currency, int cost, int costLeft, const std::string& moneyPrefix);

}  // namespace swingshot
