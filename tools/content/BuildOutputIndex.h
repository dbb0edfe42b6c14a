// Points the shell's resource file index at a content build's output folder as it stands, every file
// loaded from there: how the tests and benchmarks run the shell on a fresh build without installing it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace halvor::content {

// Reads the build's "files.txt" and replaces the index with it; the load paths of the files it lists.
std::vector<std::string> IndexBuildOutput(const std::filesystem::path& out);

} // namespace halvor::content
