#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/program_memory.h"

namespace brambling {

// One program step as the calculator stores it: a byte.
using StepCode = std::uint8_t;

// Translates among the forms of a program step of one program memory kind:
// the step code, the mnemonic written into listings ("STO + 3"), the key
// codes the calculator shows for it ("23 51 03") and the keys pressed to
// enter it (models/key_code.h: STO, +, 3). The key codes write a step number
// as one token ("13 12" for GTO 12: GTO, 1, 2), a shifted digit key by its
// row and column on the HP-29C ("14 62" for INT: f, 1) and its indirect i
// without the g that reaches it ("23 22" for STO i: STO, g, R↓).
struct ProgramCodeTable {
  // code -> mnemonic, in the form written into listings.
  std::map<StepCode, std::string> mnemonics;
  // Upper-case mnemonic or alias -> code.
  std::map<std::string, StepCode, std::less<>> codes;
  // code -> key-code text, for the codes that can be keyed in.
  std::map<StepCode, std::string> keyCodes;
  // Inverse of keyCodes.
  std::map<std::string, StepCode, std::less<>> codesByKeyCode;
  // code -> the keys pressed to enter it, for the codes that can be keyed in.
  std::map<StepCode, std::vector<int>> keys;
  // Inverse of keys.
  std::map<std::vector<int>, StepCode> codesByKeys;

  // Builds the maps. `keyCodeTable` is a text of pieces separated by
  // ";" or line breaks, each piece "HH token token ...": a code in
  // hexadecimal and its key-code tokens. Pieces of another shape are ignored.
  // An alias never replaces a mnemonic spelt the same (ignoring case).
  ProgramCodeTable(std::map<StepCode, std::string> mnemonics,
                   const std::map<std::string, StepCode>& aliases, std::string_view keyCodeTable,
                   std::map<StepCode, std::vector<int>> keys = {});

  // The code of a mnemonic. Whitespace runs count as one space, case is
  // ignored, and "#" followed by one to any number of hexadecimal digits
  // (value 0 to 255) names any code directly.
  std::optional<StepCode> code(std::string_view mnemonic) const;

  // The code of a key-code text; tokens must be separated by single spaces.
  std::optional<StepCode> codeForKeyCodes(std::string_view keyCodeText) const;

  // The code the keys enter, prefixes first; none when they enter no step.
  std::optional<StepCode> codeForKeys(const std::vector<int>& keys) const;

  // The mnemonic of a code, or "#" and two upper-case hexadecimal digits for
  // a code that has none; code() reads either form back.
  std::string mnemonic(StepCode code) const;

  // The key-code text of a code; empty for a code that cannot be keyed in.
  std::string_view keyCodeText(StepCode code) const;

  // Whether a token has the form of a key-code token: two characters, the
  // first a digit or ".", the second a digit.
  static bool isKeyCodeToken(std::string_view token);

  // The built-in tables, built once on first use.
  static const ProgramCodeTable& hp25();
  static const ProgramCodeTable& hp29();
  // The table naming the steps of a kind of program memory.
  static const ProgramCodeTable& of(const ProgramMemory& memory);
  // Extra spellings the HP-29C table accepts when reading.
  static const std::map<std::string, StepCode>& hp29Aliases();

  // The key-code table texts the built-in tables are built from: one piece
  // per code with key codes, ascending, six pieces to a line.
  static const std::string& hp25KeyCodeTable();
  static const std::string& hp29KeyCodeTable();
};

}  // namespace brambling
