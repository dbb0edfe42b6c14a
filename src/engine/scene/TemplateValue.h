// Conversions of object template values (JSON) into the types of component properties. Each returns
// false and leaves the value unchanged when the template value does not fit.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/resources/Material.h" // Vector4
#include "engine/scene/Math.h"

namespace engine {

bool FromTemplateValue(const nlohmann::json& v, bool& out);
bool FromTemplateValue(const nlohmann::json& v, int& out);
bool FromTemplateValue(const nlohmann::json& v, float& out);
bool FromTemplateValue(const nlohmann::json& v, double& out);
bool FromTemplateValue(const nlohmann::json& v, std::string& out);
bool FromTemplateValue(const nlohmann::json& v, Vector2& out);
bool FromTemplateValue(const nlohmann::json& v, Vector3& out);
bool FromTemplateValue(const nlohmann::json& v, Vector4& out);
bool FromTemplateValue(const nlohmann::json& v, Color& out);
bool FromTemplateValue(const nlohmann::json& v, std::vector<std::string>& out);
// Enumerations are written as their numbers.
template <class E>
requires std::is_enum_v<E>
bool FromTemplateValue(const nlohmann::json& v, E& out) {
    int n = 0;
    if (!FromTemplateValue(v, n)) return false;
    out = static_cast<E>(n);
    return true;
}

} // namespace engine
