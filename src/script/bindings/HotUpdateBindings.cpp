// The hot update as scripts see it: the resource index helpers (digests, Base64, the text scrambler,
// gzip, local files; byte arrays travel as Lua strings), the content server's address and the hot-update
// engine's states.
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/index/FileUtils.h"
#include "hotupdate/index/GzipUtils.h"
#include "hotupdate/HotfixHelper.h"
#include "hotupdate/Hotfixer.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

// Fills a Lua state with static tables for digests, Base64, gzip, local files and the hotfix
// settings, then with four enums for the engine's states. Functions are mostly bound by pointer;
// those working on byte vectors go through small lambdas that call Bytes on the way in and Text on
// the way out. Each conversion makes a full copy, so a compress call from a script copies both its
// input and its result. The length comes from the string view and not from a terminator, so zero
// bytes inside binary data survive, and an empty string gives an empty vector.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
// The inverse of Bytes. The range of iterators sets the length, so the three bytes 1F 00 08 become
// a three-character string and are not cut at the zero.
std::string Text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

} // namespace

void BindHotUpdate(lua_State* L) {
    lua::StaticClass(L, "EncryptUtils")
        .StaticMethod("GetFileMd5", &EncryptUtils::GetFileMd5)
        .StaticMethod("HashToMD5Hex", &EncryptUtils::HashToMD5Hex)
        .StaticMethod("EncodeBase64", &EncryptUtils::EncodeBase64)
        .StaticMethod("DecodeBase64", &EncryptUtils::DecodeBase64)
        .StaticMethod("EncodeBase64Bytes",
                      [](std::string_view bytes) { return EncryptUtils::EncodeBase64Bytes(Bytes(bytes)); })
        .StaticMethod("DecodeBase64Bytes",
                      [](std::string_view text) { return Text(EncryptUtils::DecodeBase64Bytes(text)); })
        .StaticMethod("SDEn", &EncryptUtils::SDEn)
        .StaticMethod("SDDe", [](std::string_view text) { return EncryptUtils::SDDe(text); });
    lua::StaticClass(L, "GzipUtils")
        // A nil input is an empty one: the byte forms hand it back unchanged, the text forms give "".
        .StaticMethod("Compress",
                      [](std::optional<std::string_view> bytes) -> std::optional<std::string> {
                          if (!bytes) return std::nullopt;
                          return Text(GzipUtils::Compress(Bytes(*bytes)));
                      })
        .StaticMethod("Decompress",
                      [](std::optional<std::string_view> bytes) -> std::optional<std::string> {
                          if (!bytes) return std::nullopt;
                          return Text(GzipUtils::Decompress(Bytes(*bytes)));
                      })
        .StaticMethod("GZipCompressString",
                      [](std::optional<std::string_view> text) { return GzipUtils::GZipCompressString(text.value_or("")); })
        .StaticMethod("DecompressString",
                      [](std::optional<std::string_view> text) { return GzipUtils::DecompressString(text.value_or("")); })
        .StaticMethod("DecompressString", [](std::optional<std::string_view> text, int startIndex) {
            return GzipUtils::DecompressString(text.value_or(""), startIndex);
        });
    lua::StaticClass(L, "FileUtils")
        .StaticMethod("SaveLocalFile", &FileUtils::SaveLocalFile)
        .StaticMethod("ReadLocalFile", &FileUtils::ReadLocalFile);
    lua::StaticClass(L, "HotfixHelper")
        .StaticField("ForceUpdate", &HotfixHelper::ForceUpdate)
        .StaticField("HotFixUrl", &HotfixHelper::HotFixUrl)
        .StaticMethod("GetHotfixUrl", &HotfixHelper::GetHotfixUrl);
    // The states the update driver hands to the update screen.
    lua::Enum<Hotfixer::CheckState>(L, "Hotfixer.CheckState")
        .Value("None", Hotfixer::CheckState::None)
        .Value("Checking", Hotfixer::CheckState::Checking)
        .Value("CheckFail", Hotfixer::CheckState::CheckFail)
        .Value("Deprecated", Hotfixer::CheckState::Deprecated)
        .Value("NoUpdate", Hotfixer::CheckState::NoUpdate)
        .Value("NeedUpdate", Hotfixer::CheckState::NeedUpdate);
    lua::Enum<Hotfixer::UpdateState>(L, "Hotfixer.UpdateState")
        .Value("None", Hotfixer::UpdateState::None)
        .Value("Updating", Hotfixer::UpdateState::Updating)
        .Value("UpdateProgress", Hotfixer::UpdateState::UpdateProgress)
        .Value("UpdateFail", Hotfixer::UpdateState::UpdateFail)
        .Value("UpdateSuccess", Hotfixer::UpdateState::UpdateSuccess);
    lua::Enum<Hotfixer::MoveEventArg>(L, "Hotfixer.MoveEventArg")
        .Value("Begin", Hotfixer::MoveEventArg::Begin)
        .Value("Progress", Hotfixer::MoveEventArg::Progress)
        .Value("End", Hotfixer::MoveEventArg::End);
    lua::Enum<Hotfixer::CompletedEventArg>(L, "Hotfixer.CompletedEventArg")
        .Value("Success", Hotfixer::CompletedEventArg::Success)
        .Value("MoveFilesFail", Hotfixer::CompletedEventArg::MoveFilesFail)
        .Value("SaveVersionFail", Hotfixer::CompletedEventArg::SaveVersionFail);
}

} // namespace halvor
