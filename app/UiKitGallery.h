#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// Name of the screen that shows every piece of the UI kit (`swingshot --scene UiKitGallery`).
inline constexpr const char* kUiKitGallerySceneName = "UiKitGallery";

/// Builds the gallery: counters, tab bar, buttons, toggle, progress bar, text field, a scrolling
/// list and grid, and a popup.
void BuildUiKitGallery(engine::Scene& scene);

}  // namespace swingshot
