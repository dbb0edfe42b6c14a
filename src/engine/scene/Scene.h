// A scene stored in a bundle: its root object templates. Opening it replaces the current scene.
// Format (JSON): { "roots": [ template node, ... ] } with nodes as in Prefab.h.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Prefab.h"

namespace engine {

class Scene : public Asset {
public:
    static constexpr AssetType StaticType = AssetType::Scene;
    Scene(std::string name, std::vector<TemplateNode> roots)
        : Asset(AssetType::Scene, std::move(name)), roots_(std::move(roots)) {}
    static std::shared_ptr<Scene> Parse(std::string name, std::string_view json, std::string* error = nullptr);

    const std::vector<TemplateNode>& roots() const { return roots_; }
    void ResolveReferences(const std::function<AssetPtr(const AssetRef&)>& resolve);

    // Loads the scene by its name in the player (objects not kept across scene loads go) and
    // instantiates its roots. False for a destroyed scene or without a player.
    bool Open() const;

protected:
    void ReleaseContents() override { roots_.clear(); }

private:
    std::vector<TemplateNode> roots_;
};

} // namespace engine
