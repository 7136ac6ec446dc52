#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display_cell.h"
#include "localization/language.h"

namespace brambling {

struct CalculatorModel;

// Copy and paste of the number on a calculator's display.
namespace DisplayNumber {

// The number the display shows, as text a person or another program reads:
// the mantissa as shown with its sign ("12345.68", "-0.50", "7"), followed,
// when an exponent other than zero is shown, by "e" and the exponent without
// leading zeros ("-1.23e-5", "123e3"). Nothing when the display shows no
// number: blank, "Error" and other letters, explicit segments (the RA-25 VU
// texts), program steps, and a mantissa without a lit decimal point (a
// number being typed whose end is hidden behind the exponent).
std::optional<std::string> copyText(const DisplayRow& cells);

// What a keyboard offers for typing numbers.
struct KeyboardTraits {
  bool hasExponentKey = true;  // EEX; the HP-22 has % in its place
  int mantissaDigits = 10;     // digits kept while typing a mantissa
  int exponentDigits = 2;
};

KeyboardTraits keyboardTraits(const CalculatorModel& model);

// How a language writes numbers: English 1,234.5, German 1.234,5.
struct NumberConventions {
  char decimalMark = '.';
  char groupMark = ',';
};

NumberConventions numberConventions(Language language);

// Whether the display shows "Error" (with or without a blank in front).
bool showsError(const DisplayRow& cells);

// The calculator keys (models/key_code.h) a person presses to enter the
// number in `text`: blanks around it, an optional sign, digits with a decimal
// mark (at least one digit), and an optional exponent of "e" or "E", an
// optional sign and digits. Digits may be grouped in threes: by the
// language's group mark ("1,000" in English, "1.000" in German) or by blanks
// (space, no-break and thin spaces); with groups the decimal mark must be
// the language's. A single "." or "," that groups nothing is the decimal
// mark ("3,14" and "3.14" alike). Anything else — groups of other sizes, a
// mark used both ways, groups in the other language's way — is refused:
// a grouped number is read whole or not at all, never as another number.
// The number is entered as typed
// when it fits the keyboard, rounded to the mantissa's digits otherwise, and
// in scientific form (digit, point, digits, EEX, exponent) when the text has
// an exponent or the plain form does not fit. CHS follows the mantissa's
// digits and, for a negative exponent, the exponent's digits. Nothing for any
// other text, for a number whose exponent the keyboard cannot hold, and for
// one that needs EEX on a keyboard without it.
std::optional<std::vector<int>> pasteKeys(std::string_view text, const KeyboardTraits& traits = {},
                                          NumberConventions conventions = {});

// Every key a paste of `text` presses on `model`, whose display shows
// `cells`: CLx first over "Error", ENTER first while a number is being typed
// (so the pasted number does not join it), then pasteKeys(). Nothing when
// the text is refused.
std::optional<std::vector<int>> pasteStrokes(std::string_view text, const CalculatorModel& model,
                                             const DisplayRow& cells, bool entryInProgress,
                                             Language lang);

// The pasted text as a refusal quotes it: blanks and line breaks collapsed
// to single spaces, at most 24 characters (the last of a longer text an
// ellipsis).
std::string quotedForRefusal(std::string_view text);

}  // namespace DisplayNumber
}  // namespace brambling
