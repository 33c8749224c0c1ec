#include "kit/Assets.h"

#include "engine/core/JsonFile.h"

namespace swingshot {

std::filesystem::path AssetsDir() {
    return engine::AssetsFolder(SWINGSHOT_ASSETS_DIR);
}

}  // namespace swingshot
