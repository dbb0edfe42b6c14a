// Registers the asset side's components (the reference counter) in the engine's type table. Once per
// run; later calls do nothing.
#pragma once

namespace halvor {
void RegisterAssetComponents();
}
