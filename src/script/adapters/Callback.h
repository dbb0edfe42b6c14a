// Calls a script-set callback field when it is set. The call goes through a copy, so a callback that
// replaces or clears its own field while it runs does not pull the function out from under itself.
#pragma once
#include <utility>

#include "engine/scene/Delegate.h"

namespace halvor {

template <class Sig, class... A> void CallIfSet(const engine::Delegate<Sig>& field, A&&... args) {
    if (!field) return;
    engine::Delegate<Sig> call = field;
    call(std::forward<A>(args)...);
}

} // namespace halvor
