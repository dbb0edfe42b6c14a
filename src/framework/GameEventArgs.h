// The bases of the framework's event arguments: recycled records (GameFrameworkEventArgs), with a
// kind identifier (BaseEventArgs); GameEventArgs is what the event component carries.
#pragma once
#include "framework/IReference.h"

namespace halvor::OrinFramework {

class GameFrameworkEventArgs : public IReference {};

class BaseEventArgs : public GameFrameworkEventArgs {
public:
    // The event kind; one fixed value per argument type.
    virtual int Id() const = 0;
};

class GameEventArgs : public BaseEventArgs {};

} // namespace halvor::OrinFramework
