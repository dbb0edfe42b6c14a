// The process's one general-purpose random generator, for numbers that need not be reproducible.
#pragma once
#include <random>

namespace halvor {

class SharedRandom {
public:
    // Seeded once from the system's entropy; main thread only.
    static std::mt19937& Generator();
};

} // namespace halvor
