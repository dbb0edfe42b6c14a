// Component types scripts name by their script-visible class name in SceneObject:GetComponent(name) and
// SceneObject:AddComponent(name). Each binding file registers the components it binds.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/SceneObject.h"

namespace halvor {

class ComponentTypes {
public:
    using Getter = std::function<engine::Component*(engine::SceneObject&)>;
    using Adder = std::function<engine::Component*(engine::SceneObject&)>;

    // A type scripts may look up; addable ones can also be added by scripts.
    template <class T> static void Register(const std::string& name, bool addable) {
        Getter get = [](engine::SceneObject& o) -> engine::Component* { return o.GetComponent<T>(); };
        Adder add;
        if constexpr (std::is_default_constructible_v<T>)
            if (addable) add = [](engine::SceneObject& o) -> engine::Component* { return o.AddComponent<T>(); };
        Add(name, std::move(get), std::move(add));
    }

    // Nothing for an unknown name. Add throws for a type scripts may not add.
    static engine::Component* Get(engine::SceneObject& object, const std::string& name);
    static engine::Component* Add(engine::SceneObject& object, const std::string& name);

private:
    static void Add(const std::string& name, Getter get, Adder add);
};

} // namespace halvor
