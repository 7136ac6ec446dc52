#include "replica/display_format.h"

#include <algorithm>
#include "platform/number_text.h"
#include <cmath>
#include <cstdio>

#include "replica/replica_math.h"

namespace brambling::replica {

namespace {

// |v| as ten significant decimal digits d0.d1...d9 × 10^exponent. Every value
// the calculator holds has at most ten significant digits, so these are its
// exact decimal digits.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal decimalOf(double v) {
  const double a = std::fabs(v);
  if (a == 0 || !std::isfinite(a)) return {std::string(10, '0'), 0};
  const std::string s = NumberText::scientific(a, 9);
  const auto e = s.find('e');
  Decimal d;
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  d.exponent = std::stoi(s.substr(e + 1));
  return d;
}

// The first `keep` digits, rounded half up on the next digit. A carry out of
// the first digit gives a leading "1" and sets `carried`.
std::string roundDigits(const std::string& digits, int keep, bool& carried) {
  carried = false;
  if (keep >= static_cast<int>(digits.size())) return digits;
  if (keep < 0) return {};
  std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
  if (digits[static_cast<std::size_t>(keep)] < '5') return kept;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return kept;
    }
    *it = '0';
  }
  carried = true;
  return "1" + kept;
}

// |v| rounded to `count` significant digits: exactly `count` digits and the
// decimal exponent of the first.
Decimal significant(double v, int count) {
  Decimal d = decimalOf(v);
  if (v == 0) return {std::string(static_cast<std::size_t>(count), '0'), 0};
  bool carried = false;
  std::string digits = roundDigits(d.digits, count, carried);
  if (carried) {
    ++d.exponent;
    digits.resize(static_cast<std::size_t>(count));
  }
  digits.resize(static_cast<std::size_t>(count), '0');
  return {digits, d.exponent};
}

// |v| with `decimals` decimals, as printf's "%.nf" would lay it out, rounded
// half up in decimal.
std::string fixedDigits(double v, int decimals) {
  const Decimal d = decimalOf(v);
  const int shift = d.exponent - 9 + decimals;  // |v| × 10^decimals = digits × 10^shift
  std::string whole;
  if (shift >= 0) {
    whole = d.digits + std::string(static_cast<std::size_t>(shift), '0');
  } else {
    bool carried = false;
    whole = roundDigits(d.digits, 10 + shift, carried);
  }
  const auto first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "0" : whole.substr(first);
  if (static_cast<int>(whole.size()) < decimals + 1) {
    whole.insert(0, static_cast<std::size_t>(decimals + 1) - whole.size(), '0');
  }
  if (decimals > 0) whole.insert(whole.size() - static_cast<std::size_t>(decimals), ".");
  return whole;
}

int shownDecimals(int decimals) { return std::clamp(decimals, 0, 7); }

// The decimal exponent of v as scientific display with `decimals` shows it.
int displayedExponent(double v, int decimals) {
  return significant(v, shownDecimals(decimals) + 1).exponent;
}

std::string layout(bool negative, const std::string& digits, int k, int exponent) {
  std::string text = negative ? "-" : " ";
  text += digits.substr(0, static_cast<std::size_t>(k));
  text += '.';
  text += digits.substr(static_cast<std::size_t>(k));
  const int gap = 8 - static_cast<int>(digits.size());
  if (gap > 0) text.append(static_cast<std::size_t>(gap), ' ');
  text += exponent < 0 ? '-' : ' ';
  char e[16];
  std::snprintf(e, sizeof e, "%02d", std::abs(exponent));
  return text + e;
}

}  // namespace

std::string exponentText(double v, int decimals, bool engineering, int engineeringAdded) {
  // SCI n shows n + 1 significant digits, ENG n shows n + engineeringAdded;
  // both at most the eight the display has room for.
  constexpr int mantissaDigits = 8;
  const int count = engineering ? std::clamp(decimals + engineeringAdded, 1, mantissaDigits)
                                : shownDecimals(decimals) + 1;
  // A magnitude the display cannot reach shows all the 9's it has room for,
  // with the sign, in every format.
  const std::string allNines(mantissaDigits, '9');
  if (std::isinf(v)) return layout(v < 0, allNines, 1, 99);
  Decimal d = significant(std::isnan(v) ? 0.0 : v, count);
  const bool negative = v < 0;
  if (d.exponent >= 100) return layout(negative, allNines, 1, 99);
  if (d.exponent <= -100) d = significant(0.0, count);
  int k = 1;
  if (engineering) {
    const int g = ((d.exponent % 3) + 3) % 3;
    d.exponent -= g;
    k = g + 1;
    if (static_cast<int>(d.digits.size()) < k) d.digits.resize(static_cast<std::size_t>(k), '0');
  }
  return layout(negative, d.digits, k, d.exponent);
}

std::string numberText(double v, NumberFormat format, int digits, int engineeringAdded) {
  if (std::isnan(v)) v = 0;
  if (v != 0 && std::isfinite(v) && displayedExponent(v, digits) <= -100) v = 0;
  switch (format) {
    case NumberFormat::sci: return exponentText(v, digits, false);
    case NumberFormat::eng: return exponentText(v, digits, true, engineeringAdded);
    case NumberFormat::fix: break;
  }
  if (v == 0) return " 0." + std::string(static_cast<std::size_t>(std::max(digits, 0)), '0');
  if (!std::isfinite(v)) return exponentText(v, digits, false);
  const int e = decimalOf(v).exponent;
  if (e >= 10) return exponentText(v, digits, false);
  const int d = std::max(0, std::min(9 - std::max(e, 0), digits));
  std::string s = fixedDigits(v, d);
  const bool roundsToZero = s.find_first_not_of("0.") == std::string::npos;
  const auto digitCount = std::count_if(s.begin(), s.end(), [](char c) { return c != '.'; });
  if (roundsToZero || digitCount > 10) return exponentText(v, digits, false);
  if (d == 0) s += '.';
  return (v < 0 ? "-" : " ") + s;
}

DisplayRow entryCells(const Entry& entry) {
  std::string m = entry.mantissa.empty() ? "0" : entry.mantissa;
  if (m.front() == '.') m.insert(m.begin(), '0');
  if (m.find('.') == std::string::npos) m += '.';
  DisplayRow cells = rawCells((entry.negative ? "-" : " ") + m);
  if (!entry.inExponent) return padded(std::move(cells));
  cells.resize(9);
  std::string exponent = entry.exponent;
  if (exponent.size() < 2) exponent.insert(0, 2 - exponent.size(), '0');
  const DisplayRow tail = rawCells((entry.negativeExponent ? "-" : " ") + exponent);
  cells.insert(cells.end(), tail.begin(), tail.end());
  return padded(std::move(cells));
}

std::string programText(int pc, const std::vector<int>& pendingKeys, std::string_view stepKeys) {
  std::string lead = "   ";
  if (pendingKeys.empty()) {
    char number[16];
    std::snprintf(number, sizeof number, " %02d", pc);
    lead = number;
    if (pc == 0) return lead;
  }
  std::string codes(stepKeys);
  if (!pendingKeys.empty()) {
    codes.clear();
    for (const int key : pendingKeys) {
      char token[16];
      std::snprintf(token, sizeof token, "%02d", key);
      if (!codes.empty()) codes += ' ';
      codes += token;
    }
  }
  const int gap = std::max(1, 12 - static_cast<int>(lead.size()) - static_cast<int>(codes.size()));
  return lead + std::string(static_cast<std::size_t>(gap), ' ') + codes;
}

DisplayRow rawCells(std::string_view text) {
  DisplayRow cells;
  for (const char c : text) {
    if (c == '.') {
      if (cells.empty()) cells.emplace_back(U' ');
      cells.back().point = true;
    } else {
      cells.emplace_back(static_cast<char32_t>(static_cast<unsigned char>(c)));
    }
  }
  return cells;
}

DisplayRow padded(DisplayRow cells) {
  cells.resize(displayCellCount);
  return cells;
}

std::string cellsText(const DisplayRow& cells) {
  std::string text;
  for (const auto& cell : cells) {
    text += cell.ch < 0x80 ? static_cast<char>(cell.ch) : '?';
    if (cell.point) text += '.';
  }
  return text;
}

}  // namespace brambling::replica
