// A record type whose full name equals one in reference_pool_test.cpp: both are "(anonymous
// namespace)::Twin", yet they are different types.
#include "framework/ReferencePool.h"

using namespace halvor::OrinFramework;

namespace {
struct Twin : IReference {
    void Clear() override {}
};
} // namespace

IReference* AcquireOtherTwin() { return ReferencePool::Acquire<Twin>(); }
IReference* NewOtherTwin() { return new Twin(); }
