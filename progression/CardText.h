#pragma once
#include <string>

namespace swingshot {

/// A card's number as the card screens print it: as short as it can be written ("3", "2.5",
/// "0.125"), at most six significant digits.
std::string CardNumber(float value);

}  // namespace swingshot
