/*
 * Swaps the payload in place for its packed or unpacked form through GzipUtils.
 */
#include "net/NetPacketBase.h"

#include "hotupdate/index/GzipUtils.h"

namespace halvor {

void NetPacketBase::Compress() {
    if (Data) Data = GzipUtils::Compress(*Data);
}

void NetPacketBase::Decompress() {
    if (Data) Data = GzipUtils::Decompress(*Data, MaxPayloadSize);
}

} // namespace halvor
