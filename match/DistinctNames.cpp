/*
 * Walks the list once and renames an entry only when an earlier one holds the same name, first by
 * drawing, then by numbering.
 */
#include "match/DistinctNames.h"

#include <algorithm>

namespace swingshot {

std::vector<std::string> DistinctNames(std::vector<std::string> names, const std::function<std::string()>& draw,
                                       int maxDraws) {
    auto takenBefore = [&names](size_t i, const std::string& name) {
        return std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), name) !=
               names.begin() + static_cast<std::ptrdiff_t>(i);
    };
    auto takenAnywhere = [&names](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (size_t i = 0; i < names.size(); ++i) {
        if (!takenBefore(i, names[i])) continue;
        std::string fresh;
        // Checks the whole list, later entries too, so a fresh name can't clash with one still to
        // come; an empty draw counts as a clash.
        for (int d = 0; d < maxDraws && (fresh.empty() || takenAnywhere(fresh)); ++d) fresh = draw();
        // Runs only if the draws gave nothing usable: a second Ada becomes Ada 2, or Ada 3 when
        // that is taken.
        for (int n = 2; fresh.empty() || takenAnywhere(fresh); ++n) fresh = names[i] + " " + std::to_string(n);
        names[i] = fresh;
    }
    return names;
}

}  // namespace swingshot
