/*
 * Evaluates colour and alpha separately, each from its own key list. SetKeys sorts both lists by
 * time, which the search in Around needs, and Evaluate mixes the two keys found; an empty list
 * leaves its channels at 1.
 */
#include "engine/animation/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

// The keys around time and the 0..1 position between them (both the same key at the ends).
template <class K> std::pair<const K*, float> Around(const std::vector<K>& keys, float time, const K*& next) {
    // Needs at least one key, which Evaluate checks before calling.
    auto after = std::find_if(keys.begin(), keys.end(), [&](const K& k) { return k.time > time; });
    if (after == keys.begin()) return {next = &keys.front(), 0.0f};
    if (after == keys.end()) return {next = &keys.back(), 0.0f};
    const K* before = &*(after - 1);
    next = &*after;
    // The key before is at or earlier than time and the key after strictly later, so the divisor
    // is above zero. Keys at 0.2 and 0.6 put time 0.3 at 0.25.
    return {before, (time - before->time) / (after->time - before->time)};
}

} // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, so of several keys at one time the last given applies from that time on.
    std::stable_sort(colors.begin(), colors.end(), byTime);
    std::stable_sort(alphas.begin(), alphas.end(), byTime);
    colors_ = std::move(colors);
    alphas_ = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
    Color out{1, 1, 1, 1};
    if (!colors_.empty()) {
        const GradientColorKey* next = nullptr;
        auto [a, s] = Around(colors_, time, next);
        out.r = a->color.r + (next->color.r - a->color.r) * s;
        out.g = a->color.g + (next->color.g - a->color.g) * s;
        out.b = a->color.b + (next->color.b - a->color.b) * s;
    }
    if (!alphas_.empty()) {
        const GradientAlphaKey* next = nullptr;
        auto [a, s] = Around(alphas_, time, next);
        out.a = a->alpha + (next->alpha - a->alpha) * s;
    }
    return out;
}

} // namespace engine
