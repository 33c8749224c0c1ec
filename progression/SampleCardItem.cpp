/*
 * Its Upgrade ignores the level, so upgrading changes no values.
 */
#include "progression/SampleCardItem.h"

namespace swingshot {

void SampleCardItem::Upgrade(int32_t) {}

}  // namespace swingshot
