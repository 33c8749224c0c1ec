/*
 * Turns property names into small ids and stores each material's values in a flat list keyed by
 * them. One table shared by all materials hands out the ids, so an id fetched once works on every
 * material. Setters end in Set, which overwrites or appends; getters go through Find and then test
 * the stored type, giving the fallback, or null for arrays and textures, when it does not fit.
 */
#include "engine/render/Material.h"

#include <string>
#include <unordered_map>

namespace engine {

namespace {

// Together with equal_to<>, is_transparent lets find take a string_view directly, so looking up a
// known name builds no std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// Every property name seen so far, numbered in the order they were first used.
struct PropertyNames {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::vector<std::string> names;
    std::vector<int> offsetOf;  // id of "<name>_Offset", -1 until asked for
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

template <typename T>
const T* As(const Material::Value* v) {
    return v ? std::get_if<T>(v) : nullptr;
}

}  // namespace

Material::Id Material::Property(std::string_view name) {
    PropertyNames& n = Names();
    if (auto it = n.ids.find(name); it != n.ids.end()) return Id{it->second};
    // The next id is the table's current length, so names and offsetOf must grow together for one
    // id to index both.
    const int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.offsetOf.push_back(-1);
    n.ids.emplace(std::string(name), id);
    return Id{id};
}

Material::Id Material::ColorProperty() {
    static const Id id = Property("_Color");
    return id;
}

Material::Id Material::MainTexProperty() {
    static const Id id = Property("_MainTex");
    return id;
}

Material::Id Material::OffsetProperty(Id texture) {
    PropertyNames& n = Names();
    // at() throws std::out_of_range for a default-constructed id, whose index -1 becomes a huge
    // size_t.
    int& offset = n.offsetOf.at(static_cast<size_t>(texture.index));
    if (offset < 0) {
        const std::string name = n.names[static_cast<size_t>(texture.index)] + "_Offset";
        const int id = Property(name).index;
        // Property() may have grown the table; look the slot up again.
        n.offsetOf[static_cast<size_t>(texture.index)] = id;
        return Id{id};
    }
    return Id{offset};
}

Material::Material(ShaderKind shader, Color color) : shader_(shader) {
    SetColor(ColorProperty(), color);
    // Blending starts at 3000, so a tunnel counts as transparent() from construction on.
    if (shader == ShaderKind::Tunnel) renderQueue = 3000;
}

void Material::Set(Id id, Value v) {
    for (auto& [key, value] : props_) {
        if (key == id) {
            value = std::move(v);
            return;
        }
    }
    props_.emplace_back(id, std::move(v));
}

const Material::Value* Material::Find(Id id) const {
    for (const auto& [key, value] : props_) {
        if (key == id) return &value;
    }
    return nullptr;
}

float Material::GetFloat(Id id, float fallback) const {
    const Value* v = Find(id);
    if (auto* f = As<float>(v)) return *f;
    // An int widens to float here, but GetInt does not read a float: it returns its fallback.
    if (auto* i = As<int>(v)) return static_cast<float>(*i);
    return fallback;
}

int Material::GetInt(Id id, int fallback) const {
    if (auto* i = As<int>(Find(id))) return *i;
    return fallback;
}

Color Material::GetColor(Id id, Color fallback) const {
    const Value* v = Find(id);
    if (auto* c = As<Color>(v)) return *c;
    if (auto* v4 = As<Vec4>(v)) return Color(v4->x, v4->y, v4->z, v4->w);
    return fallback;
}

Vec4 Material::GetVector(Id id, Vec4 fallback) const {
    const Value* v = Find(id);
    if (auto* v4 = As<Vec4>(v)) return *v4;
    if (auto* c = As<Color>(v)) return c->ToVec4();
    return fallback;
}

const std::vector<Mat4>* Material::GetMatrixArray(Id id) const { return As<std::vector<Mat4>>(Find(id)); }

std::shared_ptr<const Texture> Material::GetTexture(Id id) const {
    if (auto* t = As<std::shared_ptr<const Texture>>(Find(id))) return *t;
    return nullptr;
}

}  // namespace engine
