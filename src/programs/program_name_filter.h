#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brambling::ProgramNameFilter {

// The longest name a saved program may have, in characters.
inline constexpr int maxLength = 48;

// What the name field keeps of a text.
struct Result {
  std::string text;  // UTF-8
  int removed = 0;   // characters dropped or cut off
  friend bool operator==(const Result&, const Result&) = default;
};

// Keeps, in order, the characters that are letters, the digits 0 to 9 or a
// space and that can be written in ISO 8859-1 (a character with a combining
// mark outside that range is dropped whole), then cuts the result to
// maxLength characters. Bytes that are not valid UTF-8 are dropped as
// characters of their own.
Result filter(std::string_view utf8);

// True for a code point the name may hold on its own.
bool isAllowed(char32_t c);

// The name as saved: cut at spaces, empty pieces dropped, the rest joined
// with single spaces. Nothing when no piece is left (the dialog asks again).
std::optional<std::string> finalName(std::string_view text);

}  // namespace brambling::ProgramNameFilter
