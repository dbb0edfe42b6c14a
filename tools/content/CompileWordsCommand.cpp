/*
 * Runs the word-list compiler and turns a std::exception from it into a message on stderr and exit
 * code 1.
 */
#include "CompileWordsCommand.h"

#include <exception>
#include <iostream>

#include "moderation/SensitiveWordUtils.h"

namespace halvor {

int RunCompileWords(const std::string& list, const std::string& out) {
    try {
        SensitiveWordUtils::UpdateSensitveWordBitFile(list, out);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "compile-words: " << e.what() << '\n';
        return 1;
    }
}

} // namespace halvor
