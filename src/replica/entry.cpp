#include "replica/entry.h"

#include <algorithm>
#include <cctype>
#include "platform/number_text.h"

namespace brambling {

int Entry::digitCount() const {
  return static_cast<int>(std::count_if(mantissa.begin(), mantissa.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; }));
}

int Entry::digitPlaces() const {
  return digitCount() + (!mantissa.empty() && mantissa.front() == '.' ? 1 : 0);
}

double Entry::value() const {
  std::string m = mantissa.empty() || mantissa == "." ? "0" : mantissa;
  if (m.front() == '.') m.insert(m.begin(), '0');
  if (m.back() == '.') m += '0';
  std::string text = (negative ? "-" : "") + m;
  if (inExponent) {
    text += 'e';
    if (negativeExponent) text += '-';
    text += exponent.empty() ? "0" : exponent;
  }
  const auto v = NumberText::parse(text);
  if (!v) return 0.0;
  return *v == 0 ? 0.0 : *v;
}

}  // namespace brambling
