#include "engine/scene/TemplateValue.h"

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

bool FromTemplateValue(const json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool FromTemplateValue(const json& v, int& out) {
    if (!v.is_number_integer()) return false;
    out = v.get<int>();
    return true;
}
bool FromTemplateValue(const json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}
bool FromTemplateValue(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}
bool FromTemplateValue(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

namespace {
// Reads n numbers of an array of at least `need` and at most n numbers into out.
bool ReadNumbers(const json& v, float* out, std::size_t need, std::size_t n) {
    if (!v.is_array() || v.size() < need || v.size() > n) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
    return true;
}
} // namespace

bool FromTemplateValue(const json& v, Vector2& out) {
    float f[2];
    if (!ReadNumbers(v, f, 2, 2)) return false;
    out = {f[0], f[1]};
    return true;
}
bool FromTemplateValue(const json& v, Vector3& out) {
    float f[3];
    if (!ReadNumbers(v, f, 3, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}
bool FromTemplateValue(const json& v, Vector4& out) {
    float f[4];
    if (!ReadNumbers(v, f, 4, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
bool FromTemplateValue(const json& v, Color& out) {
    float f[4] = {0, 0, 0, 1};
    if (!ReadNumbers(v, f, 3, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
bool FromTemplateValue(const json& v, std::vector<std::string>& out) {
    if (!v.is_array()) return false;
    std::vector<std::string> list;
    for (auto& e : v) {
        if (!e.is_string()) return false;
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
}

} // namespace engine
