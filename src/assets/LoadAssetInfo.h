// A marker component for scene objects made from loaded assets; it carries nothing.
#pragma once
#include "engine/scene/Component.h"

namespace halvor {

class LoadAssetInfo : public engine::Component {};

} // namespace halvor
