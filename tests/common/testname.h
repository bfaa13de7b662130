#pragma once

#include <cctype>
#include <string>

// A test name from the words of a case: "a fmt chunk too short" becomes "AFmtChunkTooShort".
inline std::string TestName(const std::string& words) {
    std::string name;
    bool upper = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = c != '\'';
        }
    }
    return name;
}
