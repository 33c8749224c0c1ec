/*
 * Hands out the data folder fixed at build time.
 */
#include "kit/Assets.h"

namespace swingshot {

std::filesystem::path AssetsDir() {
    return SWINGSHOT_ASSETS_DIR;
}

}  // namespace swingshot
