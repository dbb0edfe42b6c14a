// A part of a scene object: the base of transforms, behaviours and every engine or shell component.
#pragma once
#include <string>

namespace engine {

class SceneObject;
class Transform;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* sceneObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
};

} // namespace engine
