// Holds one bundle reference for the scene object it sits on: when the object is destroyed, the
// reference of its asset path goes back to the resource manager.
#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace halvor {

class RefCounter : public engine::Behaviour {
public:
    void SetFilePath(const std::string& filePath) { _filePath = filePath; } // reuses the held capacity
    const std::string& GetFilePath() const { return _filePath; }

protected:
    void OnDestroy() override;

private:
    std::string _filePath;
};

} // namespace halvor
