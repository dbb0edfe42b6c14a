// The fixed 32-bit ids of the application events. They are numbers agreed once, never computed.
#pragma once
#include <cstdint>

namespace halvor {

// Supplies the numbers by which IEventMgr tells one application event from another: listeners are
// registered, and simple events queued or aborted, under such a 32-bit id. The id carries no text
// or type with it, so two constants with equal values would be one event with shared listeners,
// and a new id has to differ from those already listed. The deleted constructor leaves the class
// as a plain scope for the constants.
class Events {
public:
    Events() = delete;

    // Being compile-time constants, the ids can serve as switch labels and are ready before any
    // static initialiser runs.
    static constexpr std::uint32_t ExtractStart = 0x67D9A596;
    static constexpr std::uint32_t ExtractProgress = 0x67B77B9D;
    static constexpr std::uint32_t ExtractFinish = 0x00179E64;
    static constexpr std::uint32_t UpdateStart = 0x1D398C71;
    static constexpr std::uint32_t UpdateProgress = 0x3638DEB9;
    static constexpr std::uint32_t DownloadProgress = 0x517216FD;
    static constexpr std::uint32_t UpdateSuccess = 0x96C95826;
    static constexpr std::uint32_t StartApp = 0xC340DADC;
    static constexpr std::uint32_t UpdateFail = 0x9BB26C4A;
    static constexpr std::uint32_t StartUpdateProcess = 0xBE6E4494;
    static constexpr std::uint32_t ApplicationQuit = 0x2E3FEDA4;
    static constexpr std::uint32_t DoScript = 0x658FD07E;
    static constexpr std::uint32_t NetNotConnect = 0x9A066A8A;
    static constexpr std::uint32_t NotInWifi = 0x7BF88687;
    static constexpr std::uint32_t UpdateWithoutWifi = 0x90D45009;
    static constexpr std::uint32_t RetryUpdate = 0x20997C5B;
    static constexpr std::uint32_t DickFull = 0xB8C1805D;
    static constexpr std::uint32_t ResourceMgrInited = 0x16EE0A96;
    static constexpr std::uint32_t GameInited = 0x2D948519;
    static constexpr std::uint32_t AssetManifestError = 0xA43C0730;
    static constexpr std::uint32_t GetHotfixUrlFail = 0xDD42568F;
    static constexpr std::uint32_t ReGetHotfixUrl = 0x49122503;
    static constexpr std::uint32_t HotfixCheckFail = 0x5F586F1C;
    static constexpr std::uint32_t ShowUpdateText = 0x857D1379;
    static constexpr std::uint32_t ShowDownloadProgress = 0xA162D5A4;
    static constexpr std::uint32_t ShowMoveProgress = 0xDA7CFF83;
    static constexpr std::uint32_t HotfixDownloadFail = 0xBC3C1861;
    static constexpr std::uint32_t DownloadFailByNoNetwork = 0xF4CE8983;
    static constexpr std::uint32_t DownloadFailByThreeTimes = 0x06C856FC;
    static constexpr std::uint32_t DownloadSpeedUpdate = 0x74F94AAD;
};

} // namespace halvor
