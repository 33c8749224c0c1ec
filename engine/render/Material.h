#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace engine {

/// The shading models the renderer knows.
enum class ShaderKind {
    /// Soft directional light, ambient, fog, decals; "_Color", optional "_MainTex".
    Lit,
    /// Flat colour with fog; "_Color".
    Unlit,
    /// Lit surface with moving ripples and a sky reflection; "_Color", "_DeepColor".
    Water,
    /// Instanced bending blades; "_Color" (tip), "_BaseColor" and the displacement fields
    /// "_DisplacementCount", "_DisplacementSphereCount", "_DisplacementTransformations",
    /// "_DisplacementTransformationsInverse".
    Grass,
    /// Scrolling two-tint stripes; "_Tint", "_Tint1", "_Transparency" (0 invisible, 1 shown).
    Tunnel,
};

/// A material property name turned into a small number once (Material::Property), so that code
/// touching a property every frame compares numbers instead of hashing strings.
struct MaterialProperty {
    int index = -1;
    bool operator==(const MaterialProperty&) const = default;
};

/// A shader model plus named properties, shared by any number of renderers. Properties are set
/// and read by name or by MaterialProperty; unknown names are kept (a shader simply ignores what
/// it does not use).
class Material {
public:
    using Value = std::variant<float, int, Color, Vec4, std::vector<Mat4>, std::shared_ptr<const Texture>>;
    using Id = MaterialProperty;

    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());

    /// The number of a property name; the same name always gives the same number.
    static Id Property(std::string_view name);
    /// Well-known properties the renderer reads for every draw.
    static Id ColorProperty();
    static Id MainTexProperty();
    /// The vector property holding the offset of texture property `texture` ("<name>_Offset").
    static Id OffsetProperty(Id texture);

    ShaderKind shader() const { return shader_; }
    /// Drawing order group: below 3000 opaque, from 3000 on blended and drawn after, back to front.
    int renderQueue = 2000;
    /// Draw both sides of every triangle.
    bool doubleSided = false;

    /// Sets a property, replacing any value it had.
    void SetFloat(std::string_view name, float v) { Set(Property(name), v); }
    void SetInt(std::string_view name, int v) { Set(Property(name), v); }
    void SetColor(std::string_view name, Color v) { Set(Property(name), v); }
    void SetVector(std::string_view name, Vec4 v) { Set(Property(name), v); }
    void SetMatrixArray(std::string_view name, std::vector<Mat4> v) { Set(Property(name), std::move(v)); }
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> t) { Set(Property(name), std::move(t)); }
    void SetFloat(Id id, float v) { Set(id, v); }
    void SetInt(Id id, int v) { Set(id, v); }
    void SetColor(Id id, Color v) { Set(id, v); }
    void SetVector(Id id, Vec4 v) { Set(id, v); }
    void SetMatrixArray(Id id, std::vector<Mat4> v) { Set(id, std::move(v)); }
    void SetTexture(Id id, std::shared_ptr<const Texture> t) { Set(id, std::move(t)); }

    /// The property, or `fallback` when it is unset or of another type.
    float GetFloat(std::string_view name, float fallback = 0) const { return GetFloat(Property(name), fallback); }
    int GetInt(std::string_view name, int fallback = 0) const { return GetInt(Property(name), fallback); }
    Color GetColor(std::string_view name, Color fallback = Color::White()) const {
        return GetColor(Property(name), fallback);
    }
    Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4(0)) const { return GetVector(Property(name), fallback); }
    const std::vector<Mat4>* GetMatrixArray(std::string_view name) const { return GetMatrixArray(Property(name)); }
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const { return GetTexture(Property(name)); }
    float GetFloat(Id id, float fallback = 0) const;
    int GetInt(Id id, int fallback = 0) const;
    Color GetColor(Id id, Color fallback = Color::White()) const;
    Vec4 GetVector(Id id, Vec4 fallback = Vec4(0)) const;
    const std::vector<Mat4>* GetMatrixArray(Id id) const;
    std::shared_ptr<const Texture> GetTexture(Id id) const;
    bool HasProperty(std::string_view name) const { return Find(Property(name)) != nullptr; }
    /// Offset added to the texture coordinates of the texture property `name` (the renderer applies
    /// "_MainTex"'s), kept as the vector property `name` + "_Offset".
    void SetTextureOffset(std::string_view name, Vec2 offset) { SetTextureOffset(Property(name), offset); }
    Vec2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(Property(name)); }
    void SetTextureOffset(Id texture, Vec2 offset) { SetVector(OffsetProperty(texture), Vec4(offset, 0, 0)); }
    Vec2 GetTextureOffset(Id texture) const { return Vec2(GetVector(OffsetProperty(texture))); }

    /// Shorthands for "_Color".
    Color color() const { return GetColor(ColorProperty()); }
    void SetColor(Color c) { SetColor(ColorProperty(), c); }
    bool transparent() const { return renderQueue >= 3000; }

private:
    void Set(Id id, Value v);
    const Value* Find(Id id) const;
    ShaderKind shader_;
    // A handful of properties per material: a flat list beats a hash map.
    std::vector<std::pair<Id, Value>> props_;
};

}  // namespace engine
