/*
 * Fills a course slot with one green, replacing the old one. The random path only picks an index
 * and hands it to the indexed path, which does the checking, destroying and instantiating.
 */
#include "course/GreenSelector.h"

#include <stdexcept>

#include "course/Green.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

namespace swingshot {

void GreenSelector::AddRandomGreen(engine::Random& draws) {
    // Checked before drawing, so an empty slot uses up no draw.
    if (greenTemplates.empty())
        throw std::logic_error("GreenSelector '" + gameObject().name + "' has no green templates");
    // The upper bound must be exclusive, since AddGreen rejects an index equal to the size.
    AddGreen(draws.Range(0, static_cast<int>(greenTemplates.size())));
}

void GreenSelector::AddGreen(int index) {
    if (index < 0 || index >= static_cast<int>(greenTemplates.size()))
        throw std::out_of_range("GreenSelector '" + gameObject().name + "': no green template " + std::to_string(index));
    if (green) engine::Destroy(&green->gameObject());
    green = nullptr;
    greenIndex = index;
    // Parented under the slot so that the course stays one tree (moved and copied as a whole).
    engine::GameObject& copy = greenTemplates[index].Instantiate(gameObject().scene(), transform().position(),
                                                                 engine::Quat(1, 0, 0, 0), &transform());
    green = copy.GetComponent<Green>();
    if (!green)
        throw std::logic_error("green template '" + greenTemplates[index].name() + "' holds no Green");
}

}  // namespace swingshot
