/*
 * Seeds one generator on the first call; later calls continue its sequence.
 */
#include "app/SharedRandom.h"

namespace halvor {

std::mt19937& SharedRandom::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace halvor
