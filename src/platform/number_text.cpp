#include "platform/number_text.h"

#include <cstring>

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#else
#include <charconv>
#endif

namespace brambling::NumberText {

std::string scientific(double value, int fractionDigits) {
  char text[64];
#if defined(__EMSCRIPTEN__)
  const int n = std::snprintf(text, sizeof text, "%.*e", fractionDigits, value);
  if (n < 0 || n >= static_cast<int>(sizeof text)) return {};
  return std::string(text, static_cast<std::size_t>(n));
#else
  const auto printed =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, fractionDigits);
  if (printed.ec != std::errc()) return {};
  return std::string(text, printed.ptr);
#endif
}

std::optional<double> parse(std::string_view text) {
  // Plain decimal only: no blanks, no hexadecimal, no "inf" or "nan", which
  // the conversions below would take.
  if (text.empty() || text.front() == '+') return std::nullopt;
  for (const char c : text) {
    const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' ||
                         c == '+';
    if (!allowed) return std::nullopt;
  }
#if defined(__EMSCRIPTEN__)
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  if (errno == ERANGE) return std::nullopt;
  return value;
#else
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
#endif
}

std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double fromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace brambling::NumberText
