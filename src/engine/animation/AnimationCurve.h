// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite pieces between keys;
// before the first key it holds the first value, after the last key the last value.
#pragma once
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Keys with flat tangents at each (time, value) pair.
    static AnimationCurve Flat(std::initializer_list<std::pair<float, float>> points);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
