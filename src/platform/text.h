#pragma once

#include <string>

namespace brambling {

// Appends the UTF-8 form of the code point `c` (one to four bytes). The code
// point is taken as it is: callers pass valid ones.
void appendUtf8(std::string& out, char32_t c);

}  // namespace brambling
