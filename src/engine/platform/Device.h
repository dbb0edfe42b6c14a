// The device and its screen: a persistent unique identifier, the model name, the screen's size and
// whether it may sleep.
#pragma once
#include <string>

namespace engine {

class Device {
public:
    // A random identifier made on first use and kept in the persistent folder.
    static std::string uniqueIdentifier();
    static std::string model();
    static void SetModel(std::string model);
};

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static int width();
    static int height();
    static void SetResolution(int width, int height);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

} // namespace engine
