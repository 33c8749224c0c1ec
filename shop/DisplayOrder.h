#pragma once
#include <map>
#include <vector>

namespace swingshot {

/// Display order of a catalogue for the skins screen: position 0 holds `selected`, then the owned
/// indices other than it in ascending order, then the indices not owned in ascending order (a
/// selected index that is not owned appears there again).
std::map<int, int> DisplayOrder(const std::vector<bool>& owned, int selected);

}  // namespace swingshot
