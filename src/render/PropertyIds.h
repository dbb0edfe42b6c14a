// Shader property names as small integer ids, the same id for the same name for the whole process.
#pragma once
#include <string>

namespace halvor {

struct PropertyIds {
    static int Of(const std::string& name);
    // The name of an id; empty for an unknown one.
    static std::string Name(int id);
};

} // namespace halvor
