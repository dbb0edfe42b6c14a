/*
 * Forwards life-cycle calls to script callbacks. One set after its call has come is not run for it
 * later.
 */
#include "script/adapters/MonoDelegateView.h"

#include "script/adapters/Callback.h"

namespace halvor {

void MonoDelegateView::OnCreate() { CallIfSet(OnAwakeAction); }
void MonoDelegateView::OnFirstRun() { CallIfSet(OnStartAction); }
void MonoDelegateView::OnEnable() { CallIfSet(OnEnableAction); }
void MonoDelegateView::OnDisable() { CallIfSet(OnDisableAction); }

void MonoDelegateView::OnDestroy() {
    // Must come before the clearing, or this callback would already be empty.
    CallIfSet(OnDestroyAction);
    OnAwakeAction = {};
    OnStartAction = {};
    OnEnableAction = {};
    OnDisableAction = {};
    OnDestroyAction = {};
}

} // namespace halvor
