#pragma once

namespace swingshot {

/// What a shop item is paid with: coins, gems, a number of rewarded views, or money.
enum class CurrencyType { Coin = 0, Gem = 1, RV = 2, Money = 3 };

}  // namespace swingshot
