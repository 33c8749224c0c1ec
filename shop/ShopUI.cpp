#include "shop/ShopUI.h"

#include "kit/SceneNames.h"
#include "shop/ShopNavigation.h"

namespace swingshot {

void ShopUI::Back() { ShopNavigation::Go(scenes::kMainMenu); }

}  // namespace swingshot
