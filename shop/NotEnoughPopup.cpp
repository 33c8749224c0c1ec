#include "shop/NotEnoughPopup.h"

#include "engine/scene/GameObject.h"

namespace swingshot {

void NotEnoughPopup::Hide() { engine::Destroy(root ? root : &gameObject()); }

}  // namespace swingshot
