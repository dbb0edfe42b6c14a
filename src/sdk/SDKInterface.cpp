#include "sdk/SDKInterface.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>

#include <algorithm>

#include "engine/platform/Device.h"

namespace halvor::SDK {

std::string SDKInterface::GetKeyStringValue(const std::string&) { return ""; }

std::string SDKInterface::GetMacAddr() {
    ifaddrs* list = nullptr;
    // On failure there is no list to free, so returning at once leaks nothing.
    if (getifaddrs(&list) != 0) return "0";
    std::string found;
    for (ifaddrs* entry = list; entry && found.empty(); entry = entry->ifa_next) {
        // An interface may come without an address, so the pointer is tested before the family is
        // read. Only AF_PACKET entries have the sockaddr_ll layout used below.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // The reported length can exceed the address field, so it is capped to keep the reads
        // inside the array. A length of 0 also counts as all zero below and is skipped.
        const int length = std::min<int>(link->sll_halen, sizeof link->sll_addr);
        // Linux gives the loopback interface six zero bytes where other systems give none; both
        // mean "no hardware address".
        if (std::all_of(link->sll_addr, link->sll_addr + length, [](unsigned char b) { return b == 0; })) continue;
        static const char* digits = "0123456789ABCDEF";
        for (int i = 0; i < length; ++i) {
            // High half first, and always two digits: the byte 0x0A gives "0A", so six bytes make
            // twelve characters.
            found += digits[link->sll_addr[i] >> 4];
            found += digits[link->sll_addr[i] & 15];
        }
    }
    // The loop has no early return, so the list is freed on each path that obtained it; found
    // holds its own copy of the digits.
    freeifaddrs(list);
    return found.empty() ? "0" : found;
}

std::string SDKInterface::GetUDID() { return engine::Device::uniqueIdentifier(); }
int SDKInterface::GetBatteryAndNetState() { return 79; }
void SDKInterface::ReportBI(const std::string&, const std::string&) {}
void SDKInterface::SubmitExtraData(const std::string&) {}
bool SDKInterface::HadLogin() { return true; }
void SDKInterface::ShowAccountCenter() {}
void SDKInterface::ShowCustomerService(bool) {}
bool SDKInterface::IsUseSDKLogin() { return false; }
bool SDKInterface::IsUseSDKExit() { return false; }
void SDKInterface::RestartApplication() {}
void SDKInterface::UpdateAndroidAPK(const std::string&) {}
int SDKInterface::GetProgress() { return 0; }
std::string SDKInterface::GetModel() { return "pc"; }
void SDKInterface::Install() {}
void SDKInterface::DelInstallApk() {}
void SDKInterface::YouMengShare(const std::string&, const std::string&) {}
void SDKInterface::SdkUserBindPhone() {}
std::string SDKInterface::GetImei() { return ""; }
std::string SDKInterface::GetSystemVersion() { return ""; }
void SDKInterface::SetSdkVisible(bool) {}
bool SDKInterface::HasCutout() { return false; }
std::string SDKInterface::GetCutoutInfo() { return ""; }
void SDKInterface::SDKInit() {}
void SDKInterface::OpenTapTapMoment() {}
void SDKInterface::ShowRequestStoreReview() {}
void SDKInterface::OpenUserServer() {}
void SDKInterface::OpenUserCenter() {}
bool SDKInterface::CheckHuganbao(const std::string&) { return false; }
// The three forms differ just in the number of integers after the bool: seven, five or two.
void SDKInterface::AddLocalPush(const std::string&, const std::string&, const std::string&, const std::string&, bool,
                                int, int, int, int, int, int, int) {}
void SDKInterface::AddLocalPush(const std::string&, const std::string&, const std::string&, const std::string&, bool,
                                int, int, int, int, int) {}
void SDKInterface::AddLocalPush(const std::string&, const std::string&, const std::string&, const std::string&, bool,
                                int, int) {}
void SDKInterface::RemoveLocalPush(const std::string&) {}
void SDKInterface::ClearBadge() {}
std::string SDKInterface::GetJPushRID() { return ""; }
// The Android class does not override this or the next two, so they have no effect there either.
void SDKInterface::OpenPhotoLibrary() {}
void SDKInterface::OpenCamera() {}
void SDKInterface::SaveImageToPhotoLibrary(const std::string&) {}

} // namespace halvor::SDK
