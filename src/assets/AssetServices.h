// Plugs the asset side into the shell at boot: the asset bundle manager becomes the resource manager
// that the application manager creates at start.
#pragma once

namespace halvor {

void RegisterAssetServices();

} // namespace halvor
