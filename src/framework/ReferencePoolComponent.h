// The reference pool's place among the framework components; it adds nothing to the base.
#pragma once
#include "framework/OrinComponent.h"

namespace halvor::OrinFramework {

class ReferencePoolComponent final : public OrinComponent {};

} // namespace halvor::OrinFramework
