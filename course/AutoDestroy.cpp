/*
 * Arms one timer at Start, so later changes to the lifetime have no effect.
 */
#include "course/AutoDestroy.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace swingshot {

void AutoDestroy::Start() {
    // The negated comparison also rejects NaN.
    if (!(lifetime > 0)) throw std::invalid_argument("AutoDestroy: the lifetime must be positive");
    Invoke("Destroy", lifetime, [this] { engine::Destroy(&gameObject()); });
}

}  // namespace swingshot
