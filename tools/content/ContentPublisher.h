// `halvor-content publish`: lays a built content folder out as a content server tree: every indexed
// file under its name with its digest inserted, plus "version.txt" and "files.txt".
#pragma once
#include <filesystem>
#include <string>

#include "hotupdate/HotfixIndex.h"

namespace halvor::content {

// The published name of a file: the client fetches it under this name (see hotupdate/HotfixIndex.h).
using halvor::NameWithDigest;

// Returns the number of content files published. Throws ContentError on a missing or altered file.
// With a signing key (a PEM file written by WriteKeyPair), "files.txt.sig" is written beside
// "files.txt": the Base64 Ed25519 signature of its exact bytes.
int PublishContent(const std::filesystem::path& out, const std::filesystem::path& serverDir,
                   const std::filesystem::path& signKey = {});

} // namespace halvor::content
