#include "runtime/display_number.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "models/calculator_model.h"
#include "models/model_description.h"
#include "models/key_code.h"

namespace brambling::DisplayNumber {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The cells as text, "." after a cell whose point is lit; nothing when a cell
// holds anything but a digit, "-" or a blank.
std::optional<std::string> numberCharacters(const DisplayRow& cells) {
  std::string text;
  for (const auto& cell : cells) {
    if (cell.segments) return std::nullopt;
    const char32_t c = cell.ch;
    if (!(c == U' ' || c == U'-' || (c >= U'0' && c <= U'9'))) return std::nullopt;
    text += static_cast<char>(c);
    if (cell.point) text += '.';
  }
  return text;
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string withoutLeadingZeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

}  // namespace

std::optional<std::string> copyText(const DisplayRow& cells) {
  const auto characters = numberCharacters(cells);
  if (!characters) return std::nullopt;
  const std::string_view text = trimmed(*characters, " ");
  std::size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (negative) ++pos;

  const std::size_t mantissaStart = pos;
  while (pos < text.size() && (isDigit(text[pos]) || text[pos] == '.')) ++pos;
  const std::string_view mantissa = text.substr(mantissaStart, pos - mantissaStart);
  const auto points = std::count(mantissa.begin(), mantissa.end(), '.');
  if (points != 1 || mantissa.size() < 2) return std::nullopt;

  std::string exponentDigits;
  bool negativeExponent = false;
  if (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    negativeExponent = pos < text.size() && text[pos] == '-';
    if (negativeExponent) ++pos;
    const std::string_view rest = text.substr(pos);
    if (rest.size() != 2 || !isDigit(rest[0]) || !isDigit(rest[1])) return std::nullopt;
    exponentDigits = withoutLeadingZeros(rest);
  }

  std::string result = negative ? "-" : "";
  if (mantissa.front() == '.') result += '0';
  result += mantissa;
  if (result.back() == '.') result.pop_back();
  if (!exponentDigits.empty()) {
    result += 'e';
    if (negativeExponent) result += '-';
    result += exponentDigits;
  }
  return result;
}

bool showsError(const DisplayRow& cells) {
  std::string text;
  for (const auto& cell : cells) {
    if (cell.segments || cell.ch > 0x7F) return false;
    text += static_cast<char>(cell.ch);
  }
  return trimmed(text, " ") == "Error";
}

KeyboardTraits keyboardTraits(const CalculatorModel& model) {
  KeyboardTraits traits;
  // A model types an exponent where a key top reads EEX (the HP-22 has % there).
  const std::optional<int> eex = model.face ? model.face->keyOfWord("eex") : std::nullopt;
  const KeyDescription* key = eex ? model.face->key(*eex) : nullptr;
  traits.hasExponentKey = key && key->main.word() == "eex";
  return traits;
}

namespace {

struct ParsedNumber {
  bool negative = false;
  std::string digits;  // every digit of the mantissa, point removed
  long pointPosition = 0;  // digits before the decimal mark
  bool hasExponent = false;
  long exponent = 0;
};

bool parseSign(std::string_view text, std::size_t& pos, bool& negative) {
  static constexpr std::string_view unicodeMinus = "\u2212";
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
    return true;
  }
  if (text.substr(pos, unicodeMinus.size()) == unicodeMinus) {
    negative = true;
    pos += unicodeMinus.size();
    return true;
  }
  return false;
}

// Blanks that group digits besides the plain space: the no-break space, the
// thin space and the narrow no-break space, as UTF-8.
std::string withPlainSpaces(std::string_view text) {
  static constexpr std::string_view groupBlanks[]{"\u00A0", "\u2009", "\u202F"};
  std::string result;
  for (std::size_t pos = 0; pos < text.size();) {
    bool replaced = false;
    for (const std::string_view blank : groupBlanks) {
      if (text.substr(pos, blank.size()) == blank) {
        result += ' ';
        pos += blank.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) result += text[pos++];
  }
  return result;
}

bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), isDigit);
}

// Digits grouped in threes by `mark`: a first group of one to three digits
// that does not start with 0 (unless it is the only digit), then groups of
// exactly three, at least one mark.
bool isGrouped(std::string_view text, char mark) {
  std::size_t start = 0;
  int groups = 0;
  while (true) {
    const auto end = text.find(mark, start);
    const std::string_view group = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!allDigits(group)) return false;
    if (groups == 0) {
      if (group.empty() || group.size() > 3 || (group.front() == '0' && group.size() > 1)) return false;
      if (group == "0") return false;
    } else if (group.size() != 3) {
      return false;
    }
    ++groups;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return groups > 1;
}

std::string withoutMark(std::string_view text, char mark) {
  std::string result;
  for (const char c : text) {
    if (c != mark) result += c;
  }
  return result;
}

// The mantissa's digits with "." as the only mark; nothing for text that is
// no number in `conventions` (see pasteKeys).
std::optional<std::string> plainMantissa(std::string_view text, NumberConventions conventions) {
  const char decimal = conventions.decimalMark;
  const char group = conventions.groupMark;
  const auto marks = text.find_first_of(".,");
  const bool spaces = text.find(' ') != std::string_view::npos;
  const auto integerAndFraction = [&](std::size_t decimalAt,
                                      char integerGroups) -> std::optional<std::string> {
    const std::string_view integer = text.substr(0, decimalAt);
    const std::string_view fraction = text.substr(decimalAt + 1);
    if (!allDigits(fraction)) return std::nullopt;
    if (!allDigits(integer) && !isGrouped(integer, integerGroups)) return std::nullopt;
    return withoutMark(integer, integerGroups) + "." + std::string(fraction);
  };
  if (marks == std::string_view::npos) {
    if (allDigits(text)) return std::string(text);
    if (spaces && isGrouped(text, ' ')) return withoutMark(text, ' ');
    return std::nullopt;
  }
  const bool dots = text.find('.') != std::string_view::npos;
  const bool commas = text.find(',') != std::string_view::npos;
  const auto lastMark = text.find_last_of(".,");
  if (dots && commas) {
    // Groups and a decimal mark: only as the language writes them.
    if (spaces || text[lastMark] != decimal) return std::nullopt;
    return integerAndFraction(lastMark, group);
  }
  const char mark = text[marks];
  const bool single = marks == lastMark;
  if (spaces) {
    if (mark != decimal || !single) return std::nullopt;
    return integerAndFraction(marks, ' ');
  }
  if (mark == group && isGrouped(text, group)) return withoutMark(text, group);
  // One mark that groups nothing is the decimal mark, in either language's
  // way of writing it ("3,14" and "3.14").
  if (single) return integerAndFraction(marks, '\0');
  return std::nullopt;
}

std::optional<ParsedNumber> parse(std::string_view text, NumberConventions conventions) {
  ParsedNumber number;
  std::size_t pos = 0;
  parseSign(text, pos, number.negative);
  const std::size_t mantissaStart = pos;
  while (pos < text.size() &&
         (isDigit(text[pos]) || text[pos] == '.' || text[pos] == ',' || text[pos] == ' ')) {
    ++pos;
  }
  const auto mantissa = plainMantissa(text.substr(mantissaStart, pos - mantissaStart), conventions);
  if (!mantissa) return std::nullopt;
  const auto point = mantissa->find('.');
  number.digits = withoutMark(*mantissa, '.');
  number.pointPosition = static_cast<long>(point == std::string::npos ? mantissa->size() : point);
  if (number.digits.empty()) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    number.hasExponent = true;
    bool negativeExponent = false;
    parseSign(text, pos, negativeExponent);
    std::string exponent;
    while (pos < text.size() && isDigit(text[pos])) exponent += text[pos++];
    if (exponent.empty()) return std::nullopt;
    exponent = withoutLeadingZeros(exponent);
    // Far beyond any calculator's range; kept small so it cannot overflow.
    if (exponent.size() > 6) exponent = "999999";
    number.exponent = exponent.empty() ? 0 : std::stol(exponent);
    if (negativeExponent) number.exponent = -number.exponent;
  }
  if (pos != text.size()) return std::nullopt;
  return number;
}

// Rounds a digit string to `count` digits, halves up; a carry out of the
// first digit gives "1" and raises `scale`.
std::string rounded(std::string digits, std::size_t count, long& scale) {
  if (digits.size() <= count) return digits;
  const bool up = digits[count] >= '5';
  digits.resize(count);
  if (up) {
    auto i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.assign(1, '1');
      ++scale;
    } else {
      ++digits[i - 1];
    }
  }
  return digits;
}

void pressDigits(std::string_view digits, std::vector<int>& keys) {
  for (const char c : digits) keys.push_back(c - '0');
}

}  // namespace

NumberConventions numberConventions(Language language) {
  if (language == Language::german) return {',', '.'};
  return {'.', ','};
}

std::optional<std::vector<int>> pasteKeys(std::string_view text, const KeyboardTraits& traits,
                                          NumberConventions conventions) {
  const std::string spaced = withPlainSpaces(text);
  const auto number = parse(trimmed(spaced, " \t\r\n\v\f"), conventions);
  if (!number) return std::nullopt;

  // significant digits d1 d2 d3 ... and the scale p of d1.d2d3... x 10^p
  const auto firstNonZero = number->digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return std::vector<int>{0};
  std::string significant = number->digits.substr(firstNonZero);
  long scale = number->pointPosition - static_cast<long>(firstNonZero) - 1 + number->exponent;
  significant = rounded(std::move(significant), static_cast<std::size_t>(traits.mantissaDigits), scale);
  while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
  const auto length = static_cast<long>(significant.size());

  const bool plainFits =
      scale >= 0 ? std::max(scale + 1, length) <= traits.mantissaDigits
                 : -scale - 1 + length <= traits.mantissaDigits;
  long exponentLimit = 1;
  for (int i = 0; i < traits.exponentDigits; ++i) exponentLimit *= 10;
  const bool scientificFits = traits.hasExponentKey && std::abs(scale) < exponentLimit;
  const bool scientific = scientificFits && (!plainFits || (number->hasExponent && scale != 0));
  if (!scientific && !plainFits) return std::nullopt;

  std::vector<int> keys;
  if (scientific) {
    pressDigits(std::string_view(significant).substr(0, 1), keys);
    if (length > 1) {
      keys.push_back(KeyCode::point);
      pressDigits(std::string_view(significant).substr(1), keys);
    }
    if (number->negative) keys.push_back(KeyCode::chs);
    keys.push_back(KeyCode::eex);
    pressDigits(std::to_string(std::abs(scale)), keys);
    if (scale < 0) keys.push_back(KeyCode::chs);
    return keys;
  }
  if (scale >= 0) {
    const auto integerDigits = static_cast<std::size_t>(scale + 1);
    std::string integer = significant.substr(0, std::min(integerDigits, significant.size()));
    integer.resize(integerDigits, '0');
    pressDigits(integer, keys);
    if (significant.size() > integerDigits) {
      keys.push_back(KeyCode::point);
      pressDigits(std::string_view(significant).substr(integerDigits), keys);
    }
  } else {
    keys.push_back(KeyCode::point);
    pressDigits(std::string(static_cast<std::size_t>(-scale - 1), '0'), keys);
    pressDigits(significant, keys);
  }
  if (number->negative) keys.push_back(KeyCode::chs);
  return keys;
}

std::optional<std::vector<int>> pasteStrokes(std::string_view text, const CalculatorModel& model,
                                             const DisplayRow& cells, bool entryInProgress,
                                             Language lang) {
  auto keys = pasteKeys(text, keyboardTraits(model), numberConventions(lang));
  if (!keys) return std::nullopt;
  if (showsError(cells)) {
    keys->insert(keys->begin(), KeyCode::clx);
  } else if (entryInProgress) {
    keys->insert(keys->begin(), KeyCode::enter);
  }
  return keys;
}

namespace {

// The code points of UTF-8 text, each as its bytes.
std::vector<std::string_view> codePoints(std::string_view text) {
  std::vector<std::string_view> points;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    points.push_back(text.substr(i, n));
    i += n;
  }
  return points;
}

bool isBlank(std::string_view point) {
  static constexpr std::string_view blanks[] = {
      " ", "\t", "\n", "\r", "\v", "\f", "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001",
      "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
      "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
  return std::find(std::begin(blanks), std::end(blanks), point) != std::end(blanks);
}

}  // namespace

std::string quotedForRefusal(std::string_view text) {
  constexpr std::size_t longest = 24;
  std::vector<std::string_view> kept;
  bool blankPending = false;
  for (const std::string_view point : codePoints(text)) {
    if (isBlank(point)) {
      blankPending = !kept.empty();
      continue;
    }
    if (blankPending) kept.push_back(" ");
    blankPending = false;
    kept.push_back(point);
  }
  if (kept.size() > longest) {
    kept.resize(longest - 1);
    kept.push_back("\u2026");
  }
  std::string quoted;
  for (const std::string_view point : kept) quoted += point;
  return quoted;
}

}  // namespace brambling::DisplayNumber
