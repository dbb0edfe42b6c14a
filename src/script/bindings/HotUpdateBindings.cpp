// The resource index helpers scripts call: digests, Base64, the text scrambler, gzip, local files.
// Byte arrays travel as Lua strings.
#include "hotupdate/EncryptUtils.h"
#include "hotupdate/FileUtils.h"
#include "hotupdate/GzipUtils.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

} // namespace

void BindHotUpdate(lua_State* L) {
    lua::StaticClass(L, "EncryptUtils")
        .StaticMethod("GetFileMd5", &EncryptUtils::GetFileMd5)
        .StaticMethod("HashToMD5Hex", &EncryptUtils::HashToMD5Hex)
        .StaticMethod("EncodeBase64", &EncryptUtils::EncodeBase64)
        .StaticMethod("DecodeBase64", &EncryptUtils::DecodeBase64)
        .StaticMethod("EncodeBase64Bytes", [](std::string_view bytes) { return EncryptUtils::EncodeBase64Bytes(Bytes(bytes)); })
        .StaticMethod("DecodeBase64Bytes", [](std::string_view text) { return Text(EncryptUtils::DecodeBase64Bytes(text)); })
        .StaticMethod("SDEn", &EncryptUtils::SDEn)
        .StaticMethod("SDDe", [](std::string_view text) { return EncryptUtils::SDDe(text); });
    lua::StaticClass(L, "GzipUtils")
        .StaticMethod("Compress", [](std::string_view bytes) { return Text(GzipUtils::Compress(Bytes(bytes))); })
        .StaticMethod("Decompress", [](std::string_view bytes) { return Text(GzipUtils::Decompress(Bytes(bytes))); })
        .StaticMethod("GZipCompressString", &GzipUtils::GZipCompressString)
        .StaticMethod("DecompressString", [](std::string_view text) { return GzipUtils::DecompressString(text); })
        .StaticMethod("DecompressString", &GzipUtils::DecompressString);
    lua::StaticClass(L, "FileUtils")
        .StaticMethod("SaveLocalFile", &FileUtils::SaveLocalFile)
        .StaticMethod("ReadLocalFile", &FileUtils::ReadLocalFile);
}

} // namespace halvor
