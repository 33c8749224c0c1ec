/*
 * Runs the greens and tee-off areas of one course. Greens are reached through their slots, which
 * own the choice of template, so a slot without a green is skipped or yields null. Green templates
 * come from GreenDraws, while the random lookups here use the static generator call and leave a
 * shared sequence where it was.
 */
#include "course/Map.h"

#include <limits>

#include "course/Green.h"
#include "course/GreenSelector.h"
#include "course/Pin.h"
#include "course/TeeOffArea.h"
#include "engine/core/Random.h"

namespace swingshot {

engine::Random& Map::GreenDraws() const { return greenDraws ? *greenDraws : engine::Random::Global(); }

void Map::SetupGreens() {
    // Each slot takes one draw in list order, so equal sequences give equal greens only if the
    // slot order is the same too.
    for (GreenSelector* slot : greenSelectors) slot->AddRandomGreen(GreenDraws());
}

void Map::ScaleOutGreens() {
    for (GreenSelector* slot : greenSelectors) {
        if (slot->green) slot->green->ScaleOut();
    }
}

void Map::HideBeamParticles() {
    for (GreenSelector* slot : greenSelectors) {
        if (slot->green) slot->green->HideBeamParticles();
    }
}

void Map::Reset() {
    for (GreenSelector* slot : greenSelectors) {
        if (slot->green) engine::Destroy(&slot->green->gameObject());
        // Cleared so that AddGreen does not destroy the same green again below.
        slot->green = nullptr;
    }
    for (GreenSelector* slot : greenSelectors) slot->AddRandomGreen(GreenDraws());
}

TeeOffArea* Map::GetAvailableTeeOffArea() const {
    // Indices not yet drawn; moving them one by one into `order` shuffles the areas. With {0, 1,
    // 2}, pick 1 queues area 1 and leaves {0, 2}, so another pick 1 queues area 2.
    std::vector<int> left;
    for (int i = 0; i < static_cast<int>(teeOffAreas.size()); ++i) left.push_back(i);
    std::vector<TeeOffArea*> order;
    while (!left.empty()) {
        const int pick = engine::Random::RangeI(0, static_cast<int>(left.size()));
        order.push_back(teeOffAreas[left[pick]]);
        left.erase(left.begin() + pick);
    }
    for (TeeOffArea* area : order) {
        if (area->HasAvailableTeeOff()) return area;
    }
    return nullptr;
}

TeeOffArea* Map::GetRandomTeeOffArea() const {
    if (teeOffAreas.empty()) return nullptr;
    return teeOffAreas[engine::Random::RangeI(0, static_cast<int>(teeOffAreas.size()))];
}

Green* Map::GetRandomGreen() const {
    if (greenSelectors.empty()) return nullptr;
    return greenSelectors[engine::Random::RangeI(0, static_cast<int>(greenSelectors.size()))]->green;
}

engine::Vec3 Map::GetRandomTargetPos() const {
    Green* green = GetRandomGreen();
    if (!green || !green->pin) return engine::Vec3(0);
    return green->pin->transform().position();
}

Green* Map::GetFurthestGreen() const {
    Green* best = nullptr;
    // Starts below every finite z, so slots at negative z can win as well.
    float bestZ = -std::numeric_limits<float>::infinity();
    for (GreenSelector* slot : greenSelectors) {
        const float z = slot->transform().position().z;
        if (z > bestZ) {
            bestZ = z;
            best = slot->green;
        }
    }
    return best;
}

Green* Map::GetClosetGreen(const engine::Vec3& pos) const {
    Green* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (GreenSelector* slot : greenSelectors) {
        const float d = glm::length(slot->transform().position() - pos);
        if (d < bestDistance) {
            bestDistance = d;
            best = slot->green;
        }
    }
    return best;
}

}  // namespace swingshot
