#include "kit/Rotate.h"

#include "engine/scene/Transform.h"

namespace swingshot {

void Rotate::FixedUpdate() { transform().Rotate(engine::Vec3(xSpeed, ySpeed, zSpeed), engine::Space::Self); }

}  // namespace swingshot
