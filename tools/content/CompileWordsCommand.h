// `halvor-content compile-words LIST OUT`: compiles a word list into the word file "IllegalBit.iws".
#pragma once
#include <string>

namespace halvor {

// Returns the process exit code: 0 on success, 1 after printing why it failed.
int RunCompileWords(const std::string& list, const std::string& out);

} // namespace halvor
