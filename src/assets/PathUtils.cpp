/*
 * Builds manifest names by lower-casing and adding the edition prefix where needed; paths also get
 * their separators flattened and a suffix. Both routes share the same prefix test, so a path and a
 * bundle name agree on what is common to the editions.
 */
#include "assets/PathUtils.h"

#include <algorithm>

#include "app/AppConst.h"

namespace halvor {
namespace {

std::string Lower(std::string s) {
    // Changes ASCII letters only, so the result does not depend on the locale.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return s;
}

bool Common(const std::string& lower) { return lower.starts_with("base") || lower.starts_with("assets"); }

} // namespace

const std::string& PathUtils::EditionPrefix() { return AppConst::IsMorva() ? MorvaPrefix : OnlinePrefix; }

std::string PathUtils::PathToBundleName(const std::string& filePath) {
    return PathToBundleName(filePath, EditionPrefix());
}

std::string PathUtils::PathToBundleName(const std::string& filePath, const std::string& editionPrefix) {
    if (filePath.empty()) return {};
    std::string name = Lower(filePath);
    // With "online_", "UI\Main/Shop" is now "online_ui\main/shop" and leaves as
    // "online_ui_main_shop" plus the suffix.
    if (!Common(name)) name = editionPrefix + name;
    std::replace(name.begin(), name.end(), '\\', '_');
    std::replace(name.begin(), name.end(), '/', '_');
    // Lowered again because a caller's prefix may hold capitals.
    return Lower(std::move(name)) + AppConst::AssetBundle_ExtName;
}

std::string PathUtils::ToChannelBundleName(const std::string& bundleName) {
    if (bundleName.empty()) return {};
    std::string name = Lower(bundleName);
    return Common(name) ? name : EditionPrefix() + name;
}

std::string PathUtils::GetAssetName(const std::string& filePath) {
    std::size_t slash = filePath.find_last_of("/\\");
    std::string file = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    // Searched after the folders are cut off, so "v1.2/Rock" stays "Rock".
    std::size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

} // namespace halvor
