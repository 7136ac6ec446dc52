#include "programs/program_name_filter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace brambling::ProgramNameFilter {

namespace {

constexpr char32_t invalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at `pos` and moves past it; an invalid byte
// gives `invalid` and moves one byte on.
char32_t decode(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos);
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    ++pos;
    return invalid;
  }
  if (pos + static_cast<std::size_t>(length) > text.size()) {
    ++pos;
    return invalid;
  }
  for (int i = 1; i < length; ++i) {
    const std::uint8_t next = byte(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return invalid;
    }
    c = (c << 6) | (next & 0x3F);
  }
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return invalid;
  }
  pos += static_cast<std::size_t>(length);
  return c;
}

bool inRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Code points that belong to the character before them: combining marks,
// variation selectors, skin tones and tag characters.
bool extendsPrevious(char32_t c) {
  return inRange(c, 0x0300, 0x036F) || inRange(c, 0x1AB0, 0x1AFF) || inRange(c, 0x1DC0, 0x1DFF) ||
         inRange(c, 0x20D0, 0x20FF) || inRange(c, 0xFE00, 0xFE0F) || inRange(c, 0xFE20, 0xFE2F) ||
         inRange(c, 0x1F3FB, 0x1F3FF) || inRange(c, 0xE0020, 0xE007F) ||
         inRange(c, 0xE0100, 0xE01EF) || c == 0x200D;
}

bool isRegionalIndicator(char32_t c) { return inRange(c, 0x1F1E6, 0x1F1FF); }

// Splits the text into user-perceived characters, each as its code points.
std::vector<std::vector<char32_t>> characters(std::string_view text) {
  std::vector<std::vector<char32_t>> result;
  bool joinNext = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = decode(text, pos);
    const bool attach = !result.empty() && c != invalid && result.back().front() != invalid &&
                        (joinNext || extendsPrevious(c) ||
                         (isRegionalIndicator(c) && result.back().size() == 1 &&
                          isRegionalIndicator(result.back().front())) ||
                         (c == U'\n' && result.back().size() == 1 && result.back().front() == U'\r'));
    if (attach) {
      result.back().push_back(c);
    } else {
      result.push_back({c});
    }
    joinNext = c == 0x200D;
  }
  return result;
}

}  // namespace

bool isAllowed(char32_t c) {
  return c == U' ' || inRange(c, U'0', U'9') || inRange(c, U'A', U'Z') || inRange(c, U'a', U'z') ||
         c == 0xAA || c == 0xB5 || c == 0xBA || inRange(c, 0xC0, 0xD6) || inRange(c, 0xD8, 0xF6) ||
         inRange(c, 0xF8, 0xFF);
}

Result filter(std::string_view utf8) {
  Result result;
  int kept = 0;
  for (const auto& character : characters(utf8)) {
    if (character.size() != 1 || !isAllowed(character.front()) || kept == maxLength) {
      ++result.removed;
      continue;
    }
    appendUtf8(result.text, character.front());
    ++kept;
  }
  return result;
}

std::optional<std::string> finalName(std::string_view text) {
  std::string name;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto end = std::min(text.find(' ', pos), text.size());
    if (end > pos) {
      if (!name.empty()) name += ' ';
      name.append(text.substr(pos, end - pos));
    }
    pos = end + 1;
  }
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace brambling::ProgramNameFilter
