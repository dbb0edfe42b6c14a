// `halvor-content publish`: lays a built content folder out as a content server tree: every indexed
// file under its name with its digest inserted, plus "version.txt" and "files.txt".
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "hotupdate/HotfixIndex.h"

namespace halvor::content {

// The published name of a file: the client fetches it under this name (see hotupdate/HotfixIndex.h).
using halvor::NameWithDigest;

// Returns the number of content files published. Throws ContentError on a missing or altered file or a
// bad key, before the live tree is touched. With a signing key (a PEM file written by WriteKeyPair),
// "files.txt.sig" is written beside "files.txt" (see SignatureFileFor).
//
// The new tree is built beside the live one (".NAME.publishing" next to SERVERDIR) and switched in by
// renames, so a client reading the live tree at any moment finds the old or the new tree whole: the
// content files first (new names, as each carries its digest; old ones stay for clients still on the
// old index), then the signature file, then the index, the version last. `afterStep`, when given, is
// called once the new tree is staged (0) and after each of these renames with their count so far
// (tests stop the publisher there).
int PublishContent(const std::filesystem::path& out, const std::filesystem::path& serverDir,
                   const std::filesystem::path& signKey = {}, const std::function<void(int)>& afterStep = {});

} // namespace halvor::content
