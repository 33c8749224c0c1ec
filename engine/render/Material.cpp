#include "engine/render/Material.h"

namespace engine {

Material::Material(ShaderKind shader, Color color) : shader_(shader) {
    SetColor("_Color", color);
    if (shader == ShaderKind::Tunnel) renderQueue = 3000;
}

namespace {
template <typename T, typename Map>
const T* Find(const Map& props, std::string_view name) {
    auto it = props.find(std::string(name));
    if (it == props.end()) return nullptr;
    return std::get_if<T>(&it->second);
}
}  // namespace

float Material::GetFloat(std::string_view name, float fallback) const {
    if (auto* v = Find<float>(props_, name)) return *v;
    if (auto* i = Find<int>(props_, name)) return static_cast<float>(*i);
    return fallback;
}

int Material::GetInt(std::string_view name, int fallback) const {
    if (auto* v = Find<int>(props_, name)) return *v;
    return fallback;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    if (auto* v = Find<Color>(props_, name)) return *v;
    if (auto* v4 = Find<Vec4>(props_, name)) return Color(v4->x, v4->y, v4->z, v4->w);
    return fallback;
}

Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const {
    if (auto* v = Find<Vec4>(props_, name)) return *v;
    if (auto* c = Find<Color>(props_, name)) return c->ToVec4();
    return fallback;
}

const std::vector<Mat4>* Material::GetMatrixArray(std::string_view name) const {
    return Find<std::vector<Mat4>>(props_, name);
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
    if (auto* t = Find<std::shared_ptr<const Texture>>(props_, name)) return *t;
    return nullptr;
}

}  // namespace engine
