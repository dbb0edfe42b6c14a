// `halvor-content build`: turns a content source tree into the bundles, the manifest bundle and the
// index files of the application package's streaming folder. Same source, same bytes.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace halvor::content {

// A build or publish that cannot go on; the message says which file and why.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuildReport {
    int bundles = 0; // without the manifest bundle
    int assets = 0;
};

BuildReport BuildContent(const std::filesystem::path& src, const std::filesystem::path& out, int version);

// The file index of a folder: "name|md5|size" for every file below it but "files.txt" and
// "version.txt", sorted by name, "/" separators. Also used by the script and word-file steps.
std::string IndexFolder(const std::filesystem::path& out);

} // namespace halvor::content
