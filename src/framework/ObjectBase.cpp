/*
 * Fills a pooled object in, with its use time starting at now, and wipes it back to its defaults
 * for recycling.
 */
#include "framework/ObjectBase.h"

#include "engine/scene/Time.h"
#include "framework/GameFrameworkException.h"

namespace halvor::OrinFramework {

double ObjectBase::Now() { return engine::Time::realtimeSinceStartup(); }

void ObjectBase::Clear() {
    m_Name.clear();
    m_Target = nullptr;
    m_Locked = false;
    m_Priority = 0;
    m_LastUseTime = MinTime;
}

void ObjectBase::Initialize(std::string name, void* target, bool locked, int priority) {
    // Checked first, so a null target throws before any field changes and while name still holds
    // its text.
    if (!target) throw GameFrameworkException("Target '" + name + "' is invalid.");
    m_Name = std::move(name);
    m_Target = target;
    m_Locked = locked;
    m_Priority = priority;
    m_LastUseTime = Now();
}

} // namespace halvor::OrinFramework
