// `halvor-content publish`: lays a built content folder out as a content server tree: every indexed
// file under its name with its digest inserted, plus "version.txt" and "files.txt".
#pragma once
#include <filesystem>
#include <string>

namespace halvor::content {

// "asset/ui_main.content" with digest abc -> "asset/ui_main.abc.content"; "asset/asset" -> "asset/asset.abc".
std::string NameWithDigest(const std::string& name, const std::string& md5);

// Returns the number of content files published. Throws ContentError on a missing or altered file.
int PublishContent(const std::filesystem::path& out, const std::filesystem::path& serverDir);

} // namespace halvor::content
