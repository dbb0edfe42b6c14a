// A shader by name, as materials refer to it: found when its name is known, supported when it also
// compiles on the current renderer's device.
#pragma once
#include <memory>
#include <string>

namespace engine {

class Shader {
public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    // Nothing for an unknown name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    const std::string& name() const { return name_; }
    bool isSupported() const;

private:
    std::string name_;
};

} // namespace engine
