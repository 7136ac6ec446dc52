#include "programs/program_code_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "models/key_code.h"
#include "programs/listing_tokens.h"

namespace brambling {

namespace {

using namespace listing_tokens;

// A step that is not part of a generated family. `keyCodes` is empty for a
// code that can only be written by its mnemonic. `keys` names the keys
// pressed where the key codes leave one out: the i of an indirect operation
// is written "22" but keyed with g before it.
struct FixedRow {
  StepCode code;
  const char* keyCodes;
  const char* mnemonic;
  const char* keys = nullptr;
};

// How the operand of a generated family is written.
enum class Operand {
  digit,       // mnemonic "3", key token "03"
  stepNumber,  // two digits in both; code = first + 16 * tens + ones
  register29,  // mnemonic "3" or ".3", key token "03" or ".3"
};

// A run of codes whose mnemonic is `mnemonicPrefix` + operand and whose key
// codes are `keyPrefix` + operand token.
struct Family {
  int first;
  int stride;
  int count;
  Operand operand;
  const char* mnemonicPrefix;
  const char* keyPrefix;
};

constexpr std::array hp25Families{
    Family{0x00, 0, 50, Operand::stepNumber, "GTO ", "13 "},
    Family{0x0A, 16, 8, Operand::digit, "STO ", "23 "},
    Family{0x0B, 16, 8, Operand::digit, "RCL ", "24 "},
    Family{0x0C, 16, 8, Operand::digit, "STO - ", "23 41 "},
    Family{0x0D, 16, 8, Operand::digit, "STO + ", "23 51 "},
    Family{0x0E, 16, 8, Operand::digit, "STO * ", "23 61 "},
    Family{0x0F, 16, 8, Operand::digit, "STO / ", "23 71 "},
    Family{0x50, 1, 10, Operand::digit, "FIX ", "14 11 "},
    Family{0x60, 1, 10, Operand::digit, "SCI ", "14 12 "},
    Family{0x70, 1, 10, Operand::digit, "ENG ", "14 13 "},
    Family{0xC0, 1, 10, Operand::digit, "", ""},
};

constexpr std::array hp25Fixed{
    FixedRow{0xA0, "14 00", "->H.MS"},
    FixedRow{0xA1, "14 01", "INT"},
    FixedRow{0xA2, "14 02", "SQRT"},
    FixedRow{0xA3, "14 03", "Y^X"},
    FixedRow{0xA4, "14 04", "SIN"},
    FixedRow{0xA5, "14 05", "COS"},
    FixedRow{0xA6, "14 06", "TAN"},
    FixedRow{0xA7, "14 07", "LN"},
    FixedRow{0xA8, "14 08", "LOG"},
    FixedRow{0xA9, "14 09", "->R"},
    FixedRow{0xB0, "15 00", "->H"},
    FixedRow{0xB1, "15 01", "FRAC"},
    FixedRow{0xB2, "15 02", "x^2"},
    FixedRow{0xB3, "15 03", "ABS"},
    FixedRow{0xB4, "15 04", "SIN-1"},
    FixedRow{0xB5, "15 05", "COS-1"},
    FixedRow{0xB6, "15 06", "TAN-1"},
    FixedRow{0xB7, "15 07", "e^x"},
    FixedRow{0xB8, "15 08", "10^x"},
    FixedRow{0xB9, "15 09", "->P"},
    FixedRow{0xD0, "14 41", "x<y"},
    FixedRow{0xD1, "14 51", "x>=y"},
    FixedRow{0xD2, "14 61", "x!=y"},
    FixedRow{0xD3, "14 71", "x=y"},
    FixedRow{0xD4, "14 73", "LASTX"},
    FixedRow{0xD5, "14 74", "PAUSE"},
    FixedRow{0xD8, "14 33", "CLREG"},
    FixedRow{0xD9, "14 34", "CLSTK"},
    FixedRow{0xDA, "14 21", "/x"},
    FixedRow{0xDB, "14 22", "s"},
    FixedRow{0xDC, "14 25", "E-"},
    FixedRow{0xE0, "15 41", "x<0"},
    FixedRow{0xE1, "15 51", "x>=0"},
    FixedRow{0xE2, "15 61", "x!=0"},
    FixedRow{0xE3, "15 71", "x=0"},
    FixedRow{0xE4, "15 73", "PI"},
    FixedRow{0xE5, "15 74", "NOP"},
    FixedRow{0xE7, "15 32", "DEG"},
    FixedRow{0xE8, "15 33", "RAD"},
    FixedRow{0xE9, "15 34", "GRD"},
    FixedRow{0xEA, "15 21", "%"},
    FixedRow{0xEB, "15 22", "1/x"},
    FixedRow{0xEC, "15 25", "g E+"},
    FixedRow{0xF0, "41", "-"},
    FixedRow{0xF1, "51", "+"},
    FixedRow{0xF2, "61", "*"},
    FixedRow{0xF3, "71", "/"},
    FixedRow{0xF4, "73", "."},
    FixedRow{0xF5, "74", "R/S"},
    FixedRow{0xF6, "31", "ENTER"},
    FixedRow{0xF7, "32", "CHS"},
    FixedRow{0xF8, "33", "EEX"},
    FixedRow{0xF9, "34", "CLX"},
    FixedRow{0xFA, "21", "X<>Y"},
    FixedRow{0xFB, "22", "ROLL"},
    FixedRow{0xFC, "25", "E+"},
};

constexpr std::array hp29Families{
    Family{0x90, 1, 16, Operand::register29, "RCL ", "24 "},
    Family{0xA0, 1, 16, Operand::register29, "STO ", "23 "},
    Family{0xB0, 1, 16, Operand::register29, "STO - ", "23 41 "},
    Family{0xC0, 1, 16, Operand::register29, "STO + ", "23 51 "},
    Family{0xD0, 1, 16, Operand::register29, "STO * ", "23 61 "},
    Family{0xE0, 1, 16, Operand::register29, "STO / ", "23 71 "},
    Family{0x10, 1, 10, Operand::digit, "", ""},
    Family{0x40, 1, 10, Operand::digit, "FIX ", "14 11 "},
    Family{0x50, 1, 10, Operand::digit, "SCI ", "14 12 "},
    Family{0x60, 1, 10, Operand::digit, "ENG ", "14 13 "},
    Family{0x70, 1, 10, Operand::digit, "GSB ", "12 "},
    Family{0x80, 1, 10, Operand::digit, "GTO ", "13 "},
    Family{0xF0, 1, 10, Operand::digit, "LBL ", "15 13 "},
};

constexpr std::array hp29Fixed{
    FixedRow{0x00, "74", "R/S"},
    FixedRow{0x01, "31", "ENTER"},
    FixedRow{0x02, "32", "CHS"},
    FixedRow{0x03, "33", "EEX"},
    FixedRow{0x04, "34", "CLX"},
    FixedRow{0x05, "14 33", "CLREG"},
    FixedRow{0x06, "14 34", "CLE"},
    FixedRow{0x07, "12 22", "GSB i", "12 15 22"},
    FixedRow{0x08, "13 22", "GTO i", "13 15 22"},
    FixedRow{0x09, "24 22", "RCL i", "24 15 22"},
    FixedRow{0x0A, "23 22", "STO i", "23 15 22"},
    FixedRow{0x0B, "23 41 22", "STO - i", "23 41 15 22"},
    FixedRow{0x0C, "23 51 22", "STO + i", "23 51 15 22"},
    FixedRow{0x0D, "23 61 22", "STO * i", "23 61 15 22"},
    FixedRow{0x0E, "23 71 22", "STO / i", "23 71 15 22"},
    FixedRow{0x0F, "24 25", "RCL E+"},
    FixedRow{0x1A, "73", "."},
    FixedRow{0x1B, "41", "-"},
    FixedRow{0x1C, "51", "+"},
    FixedRow{0x1D, "61", "*"},
    FixedRow{0x1E, "71", "/"},
    FixedRow{0x1F, "", "PRX"},
    FixedRow{0x20, "14 72", "->H.MS"},
    FixedRow{0x21, "14 62", "INT"},
    FixedRow{0x22, "14 63", "SQRT"},
    FixedRow{0x23, "14 64", "Y^X"},
    FixedRow{0x24, "14 52", "SIN"},
    FixedRow{0x25, "14 53", "COS"},
    FixedRow{0x26, "14 54", "TAN"},
    FixedRow{0x27, "14 42", "LN"},
    FixedRow{0x28, "14 43", "LOG"},
    FixedRow{0x29, "14 44", "->R"},
    FixedRow{0x2A, "14 73", "LASTX"},
    FixedRow{0x2B, "14 41", "x<=y"},
    FixedRow{0x2C, "14 51", "x>y"},
    FixedRow{0x2D, "14 61", "x!=y"},
    FixedRow{0x2E, "14 71", "x=y"},
    FixedRow{0x2F, "", "PRSTK"},
    FixedRow{0x30, "15 72", "->H"},
    FixedRow{0x31, "15 62", "FRAC"},
    FixedRow{0x32, "15 63", "x^2"},
    FixedRow{0x33, "15 64", "ABS"},
    FixedRow{0x34, "15 52", "SIN-1"},
    FixedRow{0x35, "15 53", "COS-1"},
    FixedRow{0x36, "15 54", "TAN-1"},
    FixedRow{0x37, "15 42", "e^x"},
    FixedRow{0x38, "15 43", "10^x"},
    FixedRow{0x39, "15 44", "->P"},
    FixedRow{0x3A, "15 73", "PI"},
    FixedRow{0x3B, "15 41", "x<0"},
    FixedRow{0x3C, "15 51", "x>0"},
    FixedRow{0x3D, "15 61", "x!=0"},
    FixedRow{0x3E, "15 71", "x=0"},
    FixedRow{0x3F, "", "PRSPC"},
    FixedRow{0x4A, "21", "X<>Y"},
    FixedRow{0x4B, "22", "ROLL"},
    FixedRow{0x4C, "", "PRE+"},
    FixedRow{0x4D, "", "PRREG"},
    FixedRow{0x4E, "25", "E+"},
    FixedRow{0x4F, "15 34", "DEG"},
    FixedRow{0x5A, "14 21", "/x"},
    FixedRow{0x5B, "14 22", "s"},
    FixedRow{0x5C, "14 74", "PAUSE"},
    FixedRow{0x5E, "14 25", "E-"},
    FixedRow{0x5F, "15 33", "RAD"},
    FixedRow{0x6A, "15 21", "%"},
    FixedRow{0x6B, "15 74", "1/x"},
    FixedRow{0x6C, "15 23", "DSZ"},
    FixedRow{0x6D, "15 24", "ISZ"},
    FixedRow{0x6E, "15 12", "RTN"},
    FixedRow{0x6F, "15 32", "GRD"},
};

// The sixteen HP-29C registers by position: name in mnemonics, key token.
constexpr std::array<const char*, 16> hp29RegisterNames{
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".0", ".1", ".2", ".3", ".4", ".5"};
constexpr std::array<const char*, 16> hp29RegisterTokens{
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09", ".0", ".1", ".2", ".3", ".4", ".5"};

struct FixedAlias {
  const char* alias;
  StepCode code;
};

constexpr std::array hp29FixedAliases{
    FixedAlias{"x", 0x1D},
    FixedAlias{":", 0x1E},
    FixedAlias{"ENT", 0x01},
    FixedAlias{"LSTX", 0x2A},
    FixedAlias{"CLRG", 0x05},
    FixedAlias{"FRC", 0x31},
    FixedAlias{"PSE", 0x5C},
    FixedAlias{"->HMS", 0x20},
    FixedAlias{"x<=y?", 0x2B},
    FixedAlias{"x>y?", 0x2C},
    FixedAlias{"x!=y?", 0x2D},
    FixedAlias{"x=y?", 0x2E},
    FixedAlias{"x<0?", 0x3B},
    FixedAlias{"x>0?", 0x3C},
    FixedAlias{"x!=0?", 0x3D},
    FixedAlias{"x=0?", 0x3E},
    FixedAlias{"STO x i", 0x0D},
    FixedAlias{"STO : i", 0x0E},
};

std::string twoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

struct TableRows {
  std::map<StepCode, std::string> mnemonics;
  std::map<StepCode, std::string> keyCodes;
  std::map<StepCode, std::vector<int>> keys;
};

// The key a key-code token names: "07" the digit key 7, any other token the
// key at that row and column ("62" the key of 1, "23" STO). None for a
// token that names no key.
std::optional<int> keyOfToken(std::string_view token) {
  if (!ProgramCodeTable::isKeyCodeToken(token) || token[0] == '.') return std::nullopt;
  const int number = (token[0] - '0') * 10 + (token[1] - '0');
  if (number < 10) return number;
  const auto row = static_cast<std::size_t>(number / 10 - 1);
  const auto column = static_cast<std::size_t>(number % 10 - 1);
  if (row >= Keyboard::rows.size() || column >= Keyboard::rows[row].size()) return std::nullopt;
  return Keyboard::rows[row][column];
}

// The keys of a text of key-code tokens separated by spaces.
std::vector<int> keysOfTokens(std::string_view text) {
  std::vector<int> keys;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    if (const auto key = keyOfToken(text.substr(pos, end - pos))) keys.push_back(*key);
    pos = end + 1;
  }
  return keys;
}

// The keys that enter the operand of a family's `index`-th code.
std::vector<int> operandKeys(Operand operand, int index) {
  switch (operand) {
    case Operand::digit: return {index};
    case Operand::stepNumber: return {index / 10, index % 10};
    case Operand::register29:
      if (index < 10) return {index};
      return {KeyCode::point, index - 10};
  }
  return {};
}

template <typename Families, typename Fixed>
TableRows collectRows(const Families& families, const Fixed& fixed) {
  TableRows rows;
  for (const Family& family : families) {
    for (int i = 0; i < family.count; ++i) {
      int code = family.first + family.stride * i;
      std::string name;
      std::string token;
      switch (family.operand) {
        case Operand::digit:
          name = std::to_string(i);
          token = twoDigits(i);
          break;
        case Operand::stepNumber:
          code = family.first + 16 * (i / 10) + i % 10;
          name = twoDigits(i);
          token = name;
          break;
        case Operand::register29:
          name = hp29RegisterNames[static_cast<std::size_t>(i)];
          token = hp29RegisterTokens[static_cast<std::size_t>(i)];
          break;
      }
      const auto step = static_cast<StepCode>(code);
      rows.mnemonics[step] = family.mnemonicPrefix + name;
      rows.keyCodes[step] = family.keyPrefix + token;
      std::vector<int> keys = keysOfTokens(family.keyPrefix);
      const std::vector<int> operand = operandKeys(family.operand, i);
      keys.insert(keys.end(), operand.begin(), operand.end());
      rows.keys[step] = std::move(keys);
    }
  }
  for (const FixedRow& row : fixed) {
    rows.mnemonics[row.code] = row.mnemonic;
    if (*row.keyCodes != '\0') {
      rows.keyCodes[row.code] = row.keyCodes;
      rows.keys[row.code] = keysOfTokens(row.keys != nullptr ? row.keys : row.keyCodes);
    }
  }
  return rows;
}

// The key-code table text: "HH keys" pieces in code order, six to a line.
std::string keyCodeTableText(const std::map<StepCode, std::string>& keyCodes) {
  std::string text;
  int piece = 0;
  for (const auto& [code, keys] : keyCodes) {
    if (piece > 0) {
      text += piece % 6 == 0 ? "\n" : "; ";
    }
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", code);
    text += hex;
    text += ' ';
    text += keys;
    ++piece;
  }
  return text;
}

const TableRows& hp25Rows() {
  static const TableRows rows = collectRows(hp25Families, hp25Fixed);
  return rows;
}

const TableRows& hp29Rows() {
  static const TableRows rows = collectRows(hp29Families, hp29Fixed);
  return rows;
}

std::string upperCased(std::string_view text) {
  std::string upper(text);
  toUpperAscii(upper);
  return upper;
}

}  // namespace

ProgramCodeTable::ProgramCodeTable(std::map<StepCode, std::string> mnemonicMap,
                                   const std::map<std::string, StepCode>& aliases,
                                   std::string_view keyCodeTable,
                                   std::map<StepCode, std::vector<int>> keyMap)
    : mnemonics(std::move(mnemonicMap)), keys(std::move(keyMap)) {
  for (const auto& [code, mnemonic] : mnemonics) {
    codes[upperCased(mnemonic)] = code;
  }
  for (const auto& [alias, code] : aliases) {
    codes.emplace(upperCased(alias), code);  // a mnemonic spelt the same wins
  }

  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (start <= keyCodeTable.size()) {
    std::size_t end = start;
    std::size_t separator = 0;
    while (end < keyCodeTable.size()) {
      separator = keyCodeTable[end] == ';' ? 1 : lineBreakLength(keyCodeTable, end);
      if (separator > 0) {
        break;
      }
      ++end;
    }
    // Pieces are cut at spaces only; other blanks stay inside tokens.
    tokens.clear();
    const std::string_view piece = keyCodeTable.substr(start, end - start);
    std::size_t pos = 0;
    while (pos < piece.size()) {
      const std::size_t next = std::min(piece.find(' ', pos), piece.size());
      if (next > pos) {
        tokens.push_back(piece.substr(pos, next - pos));
      }
      pos = next + 1;
    }
    if (tokens.size() >= 2) {
      if (const auto code = parseHexByte(tokens[0])) {
        keyCodes[*code] = joinTokens(tokens, 1);
      }
    }
    if (end >= keyCodeTable.size()) {
      break;
    }
    start = end + separator;
  }
  for (const auto& [code, text] : keyCodes) {
    codesByKeyCode[text] = code;
  }
  for (const auto& [code, pressed] : keys) {
    codesByKeys[pressed] = code;
  }
}

std::optional<StepCode> ProgramCodeTable::code(std::string_view mnemonic) const {
  std::string normalised = singleSpaced(mnemonic);
  toUpperAscii(normalised);
  if (!normalised.empty() && normalised.front() == '#') {
    return parseHexByte(std::string_view(normalised).substr(1));
  }
  const auto found = codes.find(normalised);
  if (found == codes.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::optional<StepCode> ProgramCodeTable::codeForKeyCodes(std::string_view keyCodeText) const {
  const auto found = codesByKeyCode.find(keyCodeText);
  if (found == codesByKeyCode.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::string ProgramCodeTable::mnemonic(StepCode code) const {
  const auto found = mnemonics.find(code);
  if (found != mnemonics.end()) {
    return found->second;
  }
  char text[4];
  std::snprintf(text, sizeof text, "#%02X", code);
  return text;
}

std::optional<StepCode> ProgramCodeTable::codeForKeys(const std::vector<int>& pressed) const {
  const auto found = codesByKeys.find(pressed);
  if (found == codesByKeys.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::string_view ProgramCodeTable::keyCodeText(StepCode code) const {
  const auto found = keyCodes.find(code);
  if (found == keyCodes.end()) {
    return {};
  }
  return found->second;
}

bool ProgramCodeTable::isKeyCodeToken(std::string_view token) {
  return token.size() == 2 && ((token[0] >= '0' && token[0] <= '9') || token[0] == '.') &&
         token[1] >= '0' && token[1] <= '9';
}

const std::string& ProgramCodeTable::hp25KeyCodeTable() {
  static const std::string text = keyCodeTableText(hp25Rows().keyCodes);
  return text;
}

const std::string& ProgramCodeTable::hp29KeyCodeTable() {
  static const std::string text = keyCodeTableText(hp29Rows().keyCodes);
  return text;
}

const std::map<std::string, StepCode>& ProgramCodeTable::hp29Aliases() {
  static const std::map<std::string, StepCode> aliases = [] {
    std::map<std::string, StepCode> built;
    for (const FixedAlias& entry : hp29FixedAliases) {
      built.emplace(entry.alias, entry.code);
    }
    for (std::size_t p = 0; p < hp29RegisterNames.size(); ++p) {
      const std::string name = hp29RegisterNames[p];
      built.emplace("STO x " + name, static_cast<StepCode>(0xD0 + p));
      built.emplace("STO : " + name, static_cast<StepCode>(0xE0 + p));
    }
    return built;
  }();
  return aliases;
}

const ProgramCodeTable& ProgramCodeTable::hp25() {
  static const ProgramCodeTable table(hp25Rows().mnemonics, {}, hp25KeyCodeTable(), hp25Rows().keys);
  return table;
}

const ProgramCodeTable& ProgramCodeTable::of(const ProgramMemory& memory) {
  return memory.kind == ProgramMemory::Kind::hp29 ? hp29() : hp25();
}

const ProgramCodeTable& ProgramCodeTable::hp29() {
  static const ProgramCodeTable table(hp29Rows().mnemonics, hp29Aliases(), hp29KeyCodeTable(),
                                      hp29Rows().keys);
  return table;
}

}  // namespace brambling
