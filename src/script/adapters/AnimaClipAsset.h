// A data asset with no fields of its own: content marks clips with it, and scripts only pass it around.
#pragma once

namespace halvor {

class AnimaClipAsset {};

} // namespace halvor
