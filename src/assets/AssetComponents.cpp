/*
 * Hands RegisterAll to TypeTable::Once, which enters RefCounter in the type table by name, with
 * script access Add.
 */
#include "assets/AssetComponents.h"

#include "assets/RefCounter.h"
#include "engine/scene/ComponentType.h"

namespace halvor {
namespace {
void RegisterAll() { engine::TypeTable::Register<RefCounter>("RefCounter").Scripts(engine::ScriptAccess::Add); }
} // namespace

void RegisterAssetComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor
