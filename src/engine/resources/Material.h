// How a surface is drawn: a shader name and named float, integer, colour, vector and texture properties.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/resources/Asset.h"
#include "engine/scene/Math.h"
#include "engine/resources/Texture.h"

namespace engine {

using Vector4 = std::array<float, 4>;

// Each kind of property has its own map, so one name can hold a float and an integer at once
// without either affecting the other: on a new material, after SetInt("x", 3), GetFloat("x") is
// still 0. Getters search without inserting, so reading an absent property does not create it.
class Material : public Asset {
public:
    static constexpr AssetType StaticType = AssetType::Material;
    Material(std::string name, std::string shader)
        : Asset(AssetType::Material, std::move(name)), shader_(std::move(shader)) {}

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    // True for a name in any of the five value maps, even a texture set to null. A reference still
    // waiting in textureRefs_ does not count.
    bool HasProperty(const std::string& property) const {
        return floats_.count(property) || ints_.count(property) || colors_.count(property) ||
               vectors_.count(property) || textures_.count(property);
    }
    float GetFloat(const std::string& p) const {
        auto it = floats_.find(p);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void SetFloat(const std::string& p, float v) { floats_[p] = v; }
    int GetInt(const std::string& p) const {
        auto it = ints_.find(p);
        return it == ints_.end() ? 0 : it->second;
    }
    void SetInt(const std::string& p, int v) { ints_[p] = v; }
    Color GetColor(const std::string& p) const {
        auto it = colors_.find(p);
        return it == colors_.end() ? Color{} : it->second;
    }
    void SetColor(const std::string& p, Color v) { colors_[p] = v; }
    // An absent property gives four zeros, since the empty braces value-initialise the array.
    Vector4 GetVector(const std::string& p) const {
        auto it = vectors_.find(p);
        return it == vectors_.end() ? Vector4{} : it->second;
    }
    void SetVector(const std::string& p, Vector4 v) { vectors_[p] = v; }
    // Null both for an absent property and for one set to null; HasProperty tells them apart.
    std::shared_ptr<Texture> GetTexture(const std::string& p) const {
        auto it = textures_.find(p);
        return it == textures_.end() ? nullptr : it->second;
    }
    void SetTexture(const std::string& p, std::shared_ptr<Texture> t) { textures_[p] = std::move(t); }

    // These accessors return the live maps, not copies: later setter calls show through them, and
    // ReleaseContents empties them.
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, int>& ints() const { return ints_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

    // Set while loading: texture properties still to be resolved.
    std::map<std::string, AssetRef>& textureRefs() { return textureRefs_; }

protected:
    // Empties the property values, after which the getters give their defaults. The shader name
    // stays, and a texture is destroyed here only if this map held its last reference.
    void ReleaseContents() override {
        floats_.clear();
        ints_.clear();
        colors_.clear();
        vectors_.clear();
        textures_.clear();
    }

private:
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    // Keyed by property name, like textures_.
    std::map<std::string, AssetRef> textureRefs_;
};

} // namespace engine
