/*
 * Lists the selected index first, then the remaining owned ones, then those not owned.
 */
#include "shop/DisplayOrder.h"

namespace swingshot {

std::map<int, int> DisplayOrder(const std::vector<bool>& owned, int selected) {
    std::map<int, int> order;
    int position = 0;
    // With indices 0 and 2 owned out of four and 2 selected, the order is 2, 0, 1, 3.
    order[position++] = selected;
    for (int i = 0; i < static_cast<int>(owned.size()); ++i) {
        if (owned[i] && i != selected) order[position++] = i;
    }
    for (int i = 0; i < static_cast<int>(owned.size()); ++i) {
        if (!owned[i]) order[position++] = i;
    }
    return order;
}

}  // namespace swingshot
