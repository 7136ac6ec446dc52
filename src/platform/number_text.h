#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers to and from text the same way on every standard library the core
// is built with: the native build's std::to_chars/from_chars, and the C
// library's correctly rounded printf/strtod where the C++ library lacks the
// floating-point forms (the WebAssembly build, whose locale is always "C").
namespace brambling::NumberText {

// `value` (finite) in scientific form with `fractionDigits` digits after the
// point: "1.234500000e+02" for 123.45 and 9.
std::string scientific(double value, int fractionDigits);

// The double nearest to the whole of `text`: plain decimal with an optional
// minus sign and exponent, no blanks; nothing for any other text and for a
// number too large for a double.
std::optional<double> parse(std::string_view text);

// The bits of a double and back, for stored images.
std::uint64_t bitsOf(double value);
double fromBits(std::uint64_t bits);

}  // namespace brambling::NumberText
