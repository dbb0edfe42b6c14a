// Receives animation events by method name on its object and hands their string to script callbacks.
#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"

namespace halvor {

class AnimaEventView : public engine::Behaviour {
public:
    using Action = engine::Delegate<void(const std::string&)>;
    Action OnAnimaStartAction;
    Action OnAnimaEndAction;
    Action OnEnterAnimaAction;
    Action OnExitAnimaAction;
    Action OnAnimaTriggerAction;

    void OnAnimaStart(const std::string& parameter);
    void OnAnimaTrigger(const std::string& parameter);
    void OnAnimaEnd(const std::string& parameter);
    void OnEnterAnima(const std::string& parameter);
    void OnExitAnima(const std::string& parameter);

protected:
    // Registers the five methods under their own names, so clip events and state listeners reach them.
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace halvor
