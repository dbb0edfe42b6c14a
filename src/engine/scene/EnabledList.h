// The enabled components of one kind, in the order they were enabled, for the passes that walk them
// (cameras, lights, renderers): a class T deriving from EnabledList<T, Base> is listed while enabled.
#pragma once
#include <vector>

namespace engine {

template <class T, class Base> class EnabledList : public Base {
public:
    // Also here: a component destroyed without a disable notice must not stay listed.
    ~EnabledList() override {
        std::erase_if(List(), [this](T* listed) { return static_cast<EnabledList*>(listed) == this; });
    }
    static const std::vector<T*>& all() { return List(); }

protected:
    void OnEnable() override { List().push_back(static_cast<T*>(this)); }
    void OnDisable() override { std::erase(List(), static_cast<T*>(this)); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace engine
