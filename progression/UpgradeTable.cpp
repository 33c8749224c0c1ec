/*
 * Looks up upgrade costs by current level, falling back to a fixed amount outside the list.
 */
#include "progression/UpgradeTable.h"

namespace swingshot {

namespace {
// With two entries, level 2 reads index 1; levels 0 and 3 give `beyond`.
int32_t Lookup(const std::vector<int32_t>& listed, int32_t beyond, int32_t level) {
    if (level < 1 || static_cast<size_t>(level) > listed.size()) return beyond;
    return listed[static_cast<size_t>(level) - 1];
}
}  // namespace

int32_t UpgradeTable::CopiesFor(int32_t level) const {
    return Lookup(copies, beyondCopies, level);
}

int32_t UpgradeTable::CoinsFor(int32_t level) const {
    return Lookup(coins, beyondCoins, level);
}

}  // namespace swingshot
