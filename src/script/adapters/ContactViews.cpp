// The four contact adapters: each forwards its notices to the callbacks set, and forgets them when destroyed.
#include "script/adapters/Callback.h"
#include "script/adapters/MonoColliderStayView.h"
#include "script/adapters/MonoColliderView.h"
#include "script/adapters/MonoTriggerStayView.h"
#include "script/adapters/MonoTriggerView.h"

namespace halvor {

// CallIfSet skips an unset callback, so a script may set just one of the two. The collider is
// handed on as received, without a null check.
void MonoTriggerView::OnTriggerEnter(engine::Collider* other) { CallIfSet(OnEnterAction, other); }
void MonoTriggerView::OnTriggerExit(engine::Collider* other) { CallIfSet(OnExitAction, other); }
// With empty delegates a late notice does nothing.
void MonoTriggerView::OnDestroy() {
    OnEnterAction = {};
    OnExitAction = {};
}

void MonoTriggerStayView::OnTriggerStay(engine::Collider* other) { CallIfSet(OnStayAction, other); }
void MonoTriggerStayView::OnDestroy() { OnStayAction = {}; }

// The callback gets the caller's record by reference; nothing here keeps a copy for use after the
// call.
void MonoColliderView::OnCollisionEnter(const engine::Collision& collision) { CallIfSet(OnEnterAction, collision); }
void MonoColliderView::OnCollisionExit(const engine::Collision& collision) { CallIfSet(OnExitAction, collision); }
void MonoColliderView::OnDestroy() {
    OnEnterAction = {};
    OnExitAction = {};
}

// Runs for each notice while contact lasts, so a slow callback costs time on every one.
void MonoColliderStayView::OnCollisionStay(const engine::Collision& collision) { CallIfSet(OnStayAction, collision); }
void MonoColliderStayView::OnDestroy() { OnStayAction = {}; }

} // namespace halvor
