#include "app/AppComponents.h"

#include "app/AppBehaviour.h"
#include "engine/scene/ComponentType.h"

namespace halvor {
namespace {
void RegisterAll() { engine::TypeTable::Register<AppBehaviour>("AppBehaviour").Scripts(engine::ScriptAccess::Find); }
} // namespace

void RegisterAppComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor
