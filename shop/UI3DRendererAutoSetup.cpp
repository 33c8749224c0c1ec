/*
 * Finds the renderer on its own object at start and passes it the figure, so no other code has to
 * call Setup.
 */
#include "shop/UI3DRendererAutoSetup.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "shop/UI3DRenderer.h"

namespace swingshot {

void UI3DRendererAutoSetup::Start() {
    ui3DRenderer = gameObject().GetComponent<UI3DRenderer>();
    if (!ui3DRenderer) throw std::logic_error("UI3DRendererAutoSetup on " + gameObject().name + " has no UI3DRenderer");
    ui3DRenderer->Setup(goToRender);
}

}  // namespace swingshot
