/*
 * Maps layer names to indices and back through one process-wide table of 32 strings, and combines
 * named layers into bit masks.
 */
#include "engine/scene/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "PlayerBones";
        n[9] = "Ball";
        n[10] = "Projection";
        n[11] = "Golfer";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i) {
        // Unnamed slots are skipped, so looking up an empty name gives -1 and not the first free
        // slot.
        if (!n[i].empty() && n[i] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    // Slots 8 to 11 start with names but can be renamed; the old name then no longer resolves.
    if (layer < 8 || layer >= 32) {
        Log::Error("Layers::SetName: layer " + std::to_string(layer) + " is reserved or out of range");
        return;
    }
    Names()[layer] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        const int l = NameToLayer(n);
        if (l < 0) {
            Log::Error("Layers::GetMask: unknown layer '" + std::string(n) + "'");
            continue;
        }
        // "Ball" (9) and "Golfer" (11) give 512 + 2048 = 2560. The unsigned 1 keeps the shift
        // defined for layer 31.
        mask |= 1u << l;
    }
    return mask;
}

}  // namespace engine
