#pragma once
#include <functional>
#include <string>
#include <vector>

namespace swingshot {

/// `names` with every repeat of an earlier name replaced by a fresh `draw()` that no other entry
/// has, so each golfer of a match is told apart by name (the first holder keeps a name: the local
/// golfer, first in the list, keeps the player's nickname). When `maxDraws` draws in a row all
/// clash, the name gets a number instead ("Ada 2").
std::vector<std::string> DistinctNames(std::vector<std::string> names, const std::function<std::string()>& draw,
                                       int maxDraws = 20);

}  // namespace swingshot
