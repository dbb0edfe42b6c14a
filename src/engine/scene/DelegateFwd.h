// The delegate templates by name only, for headers that pass delegates by reference and so need not
// include the whole of Delegate.h.
#pragma once

namespace engine {

template <class Sig> class Delegate;
template <class Sig> class MulticastDelegate;

} // namespace engine
