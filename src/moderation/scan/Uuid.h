// Random (version 4) UUIDs in the 36-character lower-case hyphenated form, for nonces and item ids.
#pragma once
#include <string>

namespace halvor::ScanCore {

std::string NewUuid();

} // namespace halvor::ScanCore
