// A render pipeline settings object as the first scene hands it to the root behaviour; the renderer
// gives it its settings.
#pragma once
#include <string>

namespace halvor {

struct RenderPipelineAsset {
    std::string name;
};

} // namespace halvor
