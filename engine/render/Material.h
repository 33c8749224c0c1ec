#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

/// A shader model plus named properties, shared by any number of renderers. Properties are set
/// and read by name; unknown names are kept (a shader simply ignores what it does not use).
class Material {
public:
    using Value = std::variant<float, int, Color, Vec4, std::vector<Mat4>, std::shared_ptr<const Texture>>;

    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());

    ShaderKind shader() const { return shader_; }
    /// Drawing order group: below 3000 opaque, from 3000 on blended and drawn after, back to front.
    int renderQueue = 2000;
    /// Draw both sides of every triangle.
    bool doubleSided = false;

    /// Sets a property by name, replacing any value it had.
    void SetFloat(std::string_view name, float v) { Set(name, v); }
    void SetInt(std::string_view name, int v) { Set(name, v); }
    void SetColor(std::string_view name, Color v) { Set(name, v); }
    void SetVector(std::string_view name, Vec4 v) { Set(name, v); }
    void SetMatrixArray(std::string_view name, std::vector<Mat4> v) { Set(name, std::move(v)); }
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> t) { Set(name, std::move(t)); }

    /// The property, or `fallback` when it is unset or of another type.
    float GetFloat(std::string_view name, float fallback = 0) const;
    int GetInt(std::string_view name, int fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4(0)) const;
    const std::vector<Mat4>* GetMatrixArray(std::string_view name) const;
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return props_.count(std::string(name)) != 0; }
    /// Offset added to the texture coordinates of the texture property `name` (the renderer applies
    /// "_MainTex"'s), kept as the vector property `name` + "_Offset".
    void SetTextureOffset(std::string_view name, Vec2 offset) {
        SetVector(std::string(name) + "_Offset", Vec4(offset, 0, 0));
    }
    Vec2 GetTextureOffset(std::string_view name) const { return Vec2(GetVector(std::string(name) + "_Offset")); }

    /// Shorthands for "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    bool transparent() const { return renderQueue >= 3000; }

private:
    void Set(std::string_view name, Value v) { props_[std::string(name)] = std::move(v); }
    ShaderKind shader_;
    std::unordered_map<std::string, Value> props_;
};

}  // namespace engine
