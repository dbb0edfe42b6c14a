/*
 * Routes five named messages to five script-set callbacks. OnCreate registers a lambda under each
 * name; the lambda calls the handler of that name, which passes the string to its Action field
 * through CallIfSet. A message whose field is unset goes no further, though the end and exit
 * handlers still log it.
 */
#include "script/adapters/AnimaEventView.h"

#include "engine/scene/Log.h"
#include "script/adapters/Callback.h"

namespace halvor {

void AnimaEventView::OnCreate() {
    // The string is the name senders must use, as AnimaStateListener does with "OnEnterAnima".
    RegisterMessage("OnAnimaStart", [this](const std::string& p) { OnAnimaStart(p); });
    RegisterMessage("OnAnimaTrigger", [this](const std::string& p) { OnAnimaTrigger(p); });
    RegisterMessage("OnAnimaEnd", [this](const std::string& p) { OnAnimaEnd(p); });
    RegisterMessage("OnEnterAnima", [this](const std::string& p) { OnEnterAnima(p); });
    RegisterMessage("OnExitAnima", [this](const std::string& p) { OnExitAnima(p); });
}

void AnimaEventView::OnAnimaStart(const std::string& parameter) { CallIfSet(OnAnimaStartAction, parameter); }

void AnimaEventView::OnAnimaTrigger(const std::string& parameter) { CallIfSet(OnAnimaTriggerAction, parameter); }

void AnimaEventView::OnAnimaEnd(const std::string& parameter) {
    engine::Log::Info("OnAnimaEndOnAnimaEnd : " + parameter);
    CallIfSet(OnAnimaEndAction, parameter);
}

void AnimaEventView::OnEnterAnima(const std::string& parameter) { CallIfSet(OnEnterAnimaAction, parameter); }

void AnimaEventView::OnExitAnima(const std::string& parameter) {
    engine::Log::Info("OnExitAnimaOnExitAnima : " + parameter);
    CallIfSet(OnExitAnimaAction, parameter);
    // Reads parameter after the callback has run, so the caller's string must outlive the
    // callback.
    engine::Log::Info("OnExitAnimaOnExitAnima2 : " + parameter);
}

void AnimaEventView::OnDestroy() {
    // A handler called after this finds its field empty, and CallIfSet returns at once.
    OnAnimaStartAction = {};
    OnAnimaEndAction = {};
    OnEnterAnimaAction = {};
    OnExitAnimaAction = {};
    OnAnimaTriggerAction = {};
}

} // namespace halvor
