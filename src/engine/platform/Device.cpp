/*
 * Supplies the device identifier, the model name and the screen settings from one shared state.
 * The identifier and model are worked out on first request and then cached under the mutex, while
 * the screen values are plain settings, stored and returned.
 */
#include "engine/platform/Device.h"

#include <openssl/rand.h>
#include <sys/utsname.h>

#include <mutex>

#include "engine/platform/Application.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"

namespace engine {
namespace {

struct DeviceState {
    std::mutex mutex;
    std::string id;
    std::string idFolder;
    std::string model;
    int width = 1280, height = 720, sleepTimeout = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Each byte gives two digits, high half first, so 0xA7 becomes "a7"; `bytes` may be at most 32,
// the size of the buffer.
std::string RandomHex(int bytes) {
    unsigned char buf[32];
    RAND_bytes(buf, bytes);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += digits[buf[i] >> 4];
        out += digits[buf[i] & 15];
    }
    return out;
}

} // namespace

std::string Device::uniqueIdentifier() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::string& folder = Application::persistentDataPath();
    // The cached id counts only for the folder it came from, so after SetPaths moves the
    // persistent folder it is read or made anew.
    if (!s.id.empty() && s.idFolder == folder) return s.id;
    std::string file = folder + "/device-id";
    // 16 random bytes make 32 digits; a file of another length is replaced by a new identifier.
    if (auto text = ReadFileText(file); text && text->size() == 32) {
        s.id = *text;
    } else {
        s.id = RandomHex(16);
        WriteFileReplacing(file, s.id);
    }
    s.idFolder = folder;
    return s.id;
}

std::string Device::model() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.model.empty()) {
        utsname info{};
        s.model = uname(&info) == 0 ? std::string(info.sysname) + " " + info.machine : "Desktop";
    }
    return s.model;
}

void Device::SetModel(std::string model) {
    std::lock_guard lock(State().mutex);
    State().model = std::move(model);
}

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
void Screen::SetResolution(int width, int height) {
    State().width = width;
    State().height = height;
}
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

} // namespace engine
