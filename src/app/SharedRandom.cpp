/*
 * Keeps one function-local generator, seeded on the first call and shared by later ones.
 */
#include "app/SharedRandom.h"

#include "engine/scene/MainThread.h"

namespace halvor {

std::mt19937& SharedRandom::Generator() {
    engine::MainThread::Check("SharedRandom::Generator");
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace halvor
