// Post-processing volumes: a volume on a scene object holds a profile, a list of components by type
// name (bloom, vignette, ...) with their parameters and whether they override the defaults.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {

struct VolumeComponent {
    std::string type;
    bool active = true;
    bool overrides = false; // whether its parameters replace the defaults
    std::map<std::string, float> parameters;
};

class VolumeProfile {
public:
    VolumeComponent* TryGet(const std::string& type) const {
        for (const auto& c : components_)
            if (c->type == type) return c.get();
        return nullptr;
    }
    // A component of that type; the existing one when there is one.
    VolumeComponent* Add(const std::string& type, bool overrides = false) {
        if (auto* c = TryGet(type)) return c;
        components_.push_back(std::make_unique<VolumeComponent>(VolumeComponent{type, true, overrides, {}}));
        return components_.back().get();
    }
    std::size_t size() const { return components_.size(); }

private:
    std::vector<std::unique_ptr<VolumeComponent>> components_;
};

class Volume : public Behaviour {
public:
    bool isGlobal = true;
    float weight = 1;
    std::shared_ptr<VolumeProfile> profile = std::make_shared<VolumeProfile>();
};

} // namespace engine
