#include "actasm/assembler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

#include "processor/act.h"

namespace brambling::actasm {

namespace {

constexpr int romWords = ACT::romSize;

// How a matched statement becomes words.
enum class Form {
  special,         // one word; %n/%v fill bits 6-9
  arithmetic,      // one word; needs a field select
  arithmeticTest,  // test word with field select, then the branch-target word
  specialTest,     // test word, then the branch-target word
  call,            // jsb
  jump,            // conditional jump
  gotoJump,        // the same word, refused after a carrying instruction
  computedJump,    // keys -> rom, a -> rom: use a pending delayed select
  delayedSelect,   // delayed rom N
};

struct Pattern {
  std::string_view text;  // tokens; %n 0-15, %v pointer value, %t tested value, %l target
  Form form;
  std::uint16_t word;  // the instruction with operand and field bits zero
};

constexpr std::uint16_t arith(int op) { return static_cast<std::uint16_t>(op << 5 | 2); }
constexpr std::uint16_t special(int group, int n = 0) {
  return static_cast<std::uint16_t>(n << 6 | group << 2);
}

constexpr Pattern patterns[] = {
    {"a = 0", Form::arithmetic, arith(0)},
    {"b = 0", Form::arithmetic, arith(1)},
    {"a exchange b", Form::arithmetic, arith(2)},
    {"b exchange a", Form::arithmetic, arith(2)},
    {"b = a", Form::arithmetic, arith(3)},
    {"a exchange c", Form::arithmetic, arith(4)},
    {"c exchange a", Form::arithmetic, arith(4)},
    {"a = c", Form::arithmetic, arith(5)},
    {"c = b", Form::arithmetic, arith(6)},
    {"b exchange c", Form::arithmetic, arith(7)},
    {"c exchange b", Form::arithmetic, arith(7)},
    {"c = 0", Form::arithmetic, arith(8)},
    {"a = a + b", Form::arithmetic, arith(9)},
    {"a = a + c", Form::arithmetic, arith(10)},
    {"c = c + c", Form::arithmetic, arith(11)},
    {"c = a + c", Form::arithmetic, arith(12)},
    {"a = a + 1", Form::arithmetic, arith(13)},
    {"shift left a", Form::arithmetic, arith(14)},
    {"c = c + 1", Form::arithmetic, arith(15)},
    {"a = a - b", Form::arithmetic, arith(16)},
    {"c = a - c", Form::arithmetic, arith(17)},
    {"a = a - 1", Form::arithmetic, arith(18)},
    {"c = c - 1", Form::arithmetic, arith(19)},
    {"c = 0 - c", Form::arithmetic, arith(20)},
    {"c = - c", Form::arithmetic, arith(20)},
    {"c = 0 - c - 1", Form::arithmetic, arith(21)},
    {"c = - c - 1", Form::arithmetic, arith(21)},
    {"if b = 0 goto %l", Form::arithmeticTest, arith(22)},
    {"if c = 0 goto %l", Form::arithmeticTest, arith(23)},
    {"if a >= c goto %l", Form::arithmeticTest, arith(24)},
    {"if a >= b goto %l", Form::arithmeticTest, arith(25)},
    {"if a != 0 goto %l", Form::arithmeticTest, arith(26)},
    {"if c != 0 goto %l", Form::arithmeticTest, arith(27)},
    {"a = a - c", Form::arithmetic, arith(28)},
    {"shift right a", Form::arithmetic, arith(29)},
    {"shift right b", Form::arithmetic, arith(30)},
    {"shift right c", Form::arithmetic, arith(31)},

    {"nop", Form::special, special(0)},
    {"s %n = 1", Form::special, special(1)},
    {"clear registers", Form::special, special(2, 0)},
    {"clear status", Form::special, special(2, 1)},
    {"display toggle", Form::special, special(2, 2)},
    {"display off", Form::special, special(2, 3)},
    {"m exchange c", Form::special, special(2, 4)},
    {"c exchange m", Form::special, special(2, 4)},
    {"m1 exchange c", Form::special, special(2, 4)},
    {"c = m", Form::special, special(2, 5)},
    {"m -> c", Form::special, special(2, 5)},
    {"m1 -> c", Form::special, special(2, 5)},
    {"n exchange c", Form::special, special(2, 6)},
    {"c exchange n", Form::special, special(2, 6)},
    {"m2 exchange c", Form::special, special(2, 6)},
    {"c = n", Form::special, special(2, 7)},
    {"n -> c", Form::special, special(2, 7)},
    {"m2 -> c", Form::special, special(2, 7)},
    {"stack -> a", Form::special, special(2, 8)},
    {"rotate down", Form::special, special(2, 9)},
    {"down rotate", Form::special, special(2, 9)},
    {"a = y", Form::special, special(2, 10)},
    {"y -> a", Form::special, special(2, 10)},
    {"push c", Form::special, special(2, 11)},
    {"c -> stack", Form::special, special(2, 11)},
    {"decimal", Form::special, special(2, 12)},
    {"f -> a", Form::special, special(2, 14)},
    {"f exchange a", Form::special, special(2, 15)},
    {"a exchange f", Form::special, special(2, 15)},
    {"s %n = 0", Form::special, special(3)},
    {"keys -> rom", Form::computedJump, special(4, 0)},
    {"keys -> a", Form::special, special(4, 1)},
    {"a -> rom", Form::computedJump, special(4, 2)},
    {"hexadecimal", Form::special, special(4, 4)},
    {"binary", Form::special, special(4, 4)},
    {"rotate left a", Form::special, special(4, 5)},
    {"p = p - 1", Form::special, special(4, 6)},
    {"p = p + 1", Form::special, special(4, 7)},
    {"return", Form::special, special(4, 8)},
    {"if s %n = 1 goto %l", Form::specialTest, special(5)},
    {"load constant %n", Form::special, special(6)},
    {"if s %n = 0 goto %l", Form::specialTest, special(7)},
    {"select rom %n", Form::special, special(8)},
    {"if p = %t goto %l", Form::specialTest, special(9)},
    {"c -> data register %n", Form::special, special(10)},
    {"if p != %t goto %l", Form::specialTest, special(11)},
    {"c -> data address", Form::special, special(12, 9)},
    {"clear data registers", Form::special, special(12, 10)},
    {"c -> data", Form::special, special(12, 11)},
    {"delayed rom %n", Form::delayedSelect, special(13)},
    {"data register %n -> c", Form::special, special(14)},
    {"data -> c", Form::special, special(14, 0)},
    {"p = %v", Form::special, special(15)},

    {"jsb %l", Form::call, 1},
    {"if nc goto %l", Form::jump, 3},
    {"goto %l", Form::gotoJump, 3},
};

struct FieldName {
  std::string_view name;
  int code;
};

constexpr FieldName fieldNames[] = {{"p", 0}, {"wp", 1}, {"xs", 2}, {"x", 3},
                                    {"s", 4}, {"m", 5},  {"w", 6},  {"ms", 7}};

// Arithmetic operations that leave a carry or borrow for the next word.
bool canCarry(std::uint16_t word) {
  if ((word & 3) != 2) return false;
  const int op = word >> 5;
  return (op >= 9 && op <= 13) || (op >= 15 && op <= 21) || op == 28;
}

bool sameIgnoringCase(std::string_view x, std::string_view y) {
  return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char u, char v) {
    return std::tolower(static_cast<unsigned char>(u)) ==
           std::tolower(static_cast<unsigned char>(v));
  });
}

bool isNameChar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '$';
}

bool isLabelName(std::string_view text) {
  return !text.empty() && !std::isdigit(static_cast<unsigned char>(text.front())) &&
         std::all_of(text.begin(), text.end(), isNameChar);
}

// Decimal, octal (leading 0 or 0o) or hexadecimal (0x).
std::optional<long> parseNumber(std::string_view text) {
  int radix = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'o' || text[1] == 'O')) {
    radix = 8;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    radix = 8;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char ch : text) {
    int digit;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else return std::nullopt;
    if (digit >= radix) return std::nullopt;
    value = std::min(value * radix + digit, 0x1000000L);
  }
  return value;
}

std::string octal(long value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0o%lo", static_cast<unsigned long>(value));
  return buffer;
}

struct Line {
  std::vector<std::string> tokens;
  std::optional<std::string> field;
  std::string error;
};

Line tokenize(std::string_view text) {
  Line line;
  std::size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == ';') break;
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '[') {
      const auto close = text.find(']', i);
      if (close == std::string_view::npos) {
        line.error = "missing ']'";
        return line;
      }
      if (line.field) {
        line.error = "more than one field select";
        return line;
      }
      std::string name;
      for (char c : text.substr(i + 1, close - i - 1))
        if (c != ' ' && c != '\t') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      line.field = name;
      i = close + 1;
      continue;
    }
    if (isNameChar(ch)) {
      std::size_t end = i;
      while (end < text.size() && isNameChar(text[end])) ++end;
      std::string word(text.substr(i, end - i));
      // "s3" is status bit 3, as "s 3".
      if (word.size() > 1 && (word[0] == 's' || word[0] == 'S') &&
          std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        line.tokens.emplace_back("s");
        line.tokens.push_back(word.substr(1));
      } else {
        line.tokens.push_back(std::move(word));
      }
      i = end;
      continue;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> operators{{
        {"<->", "exchange"}, {"->", "->"}, {">=", ">="}, {"!=", "!="}, {"#", "!="},
        {"=", "="}, {"+", "+"}, {"-", "-"}, {":", ":"},
    }};
    bool matched = false;
    for (const auto& [op, token] : operators) {
      if (text.substr(i, op.size()) == op) {
        line.tokens.emplace_back(token);
        i += op.size();
        matched = true;
        break;
      }
    }
    if (!matched) {
      line.error = std::string("unexpected character '") + ch + "'";
      return line;
    }
  }
  return line;
}

std::vector<std::string_view> splitPattern(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

template <std::size_t N>
std::optional<int> indexOf(const std::array<std::uint8_t, N>& table, long value) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == value) return static_cast<int>(i);
  return std::nullopt;
}

// One instruction or directive, placed at an address in the first pass and
// encoded in the second, when every label is known.
struct Statement {
  int line = 0;
  int address = 0;
  const Pattern* pattern = nullptr;  // null for .word
  int operand = 0;                   // bits 6-9 of a special
  int field = 0;
  std::string target;  // label or number of a jump, call, test or .word
  int size = 1;
};

// Fills `statement` from the tokens of a matching pattern; an empty text
// when the pattern does not match, an error text when it matches badly.
std::optional<std::string> match(const Pattern& pattern, const std::vector<std::string>& tokens,
                                 Statement& statement) {
  const auto parts = splitPattern(pattern.text);
  if (parts.size() != tokens.size()) return std::nullopt;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& token = tokens[i];
    if (parts[i] == "%l") {
      if (!isLabelName(token) && !parseNumber(token)) return std::nullopt;
      statement.target = token;
    } else if (parts[i] == "%n" || parts[i] == "%v" || parts[i] == "%t") {
      const auto value = parseNumber(token);
      if (!value) return std::nullopt;
      if (parts[i] == "%n") {
        if (*value > 15) return "operand " + token + " is out of range 0-15";
        statement.operand = static_cast<int>(*value);
      } else if (parts[i] == "%v") {
        const auto n = indexOf(ACT::pSetMap, *value);
        if (!n) return "the pointer can be set to 0-14 only, not " + token;
        statement.operand = *n;
      } else {
        const auto n = indexOf(ACT::pTestMap, *value);
        if (!n) return "the pointer can be compared with 0-13 only, not " + token;
        statement.operand = *n;
      }
    } else if (!sameIgnoringCase(parts[i], token)) {
      return std::nullopt;
    }
  }
  return std::string();
}

class Assembler {
 public:
  Assembly run(std::string_view source) {
    std::size_t start = 0;
    int lineNumber = 0;
    while (start <= source.size()) {
      auto end = source.find('\n', start);
      if (end == std::string_view::npos) end = source.size();
      firstPass(++lineNumber, source.substr(start, end - start));
      start = end + 1;
    }
    for (const auto& statement : statements_) secondPass(statement);
    std::stable_sort(result_.errors.begin(), result_.errors.end(),
                     [](const auto& x, const auto& y) { return x.line < y.line; });
    return std::move(result_);
  }

 private:
  void error(int line, std::string message) {
    result_.errors.push_back({line, std::move(message)});
  }

  void firstPass(int lineNumber, std::string_view text) {
    Line line = tokenize(text);
    if (!line.error.empty()) return error(lineNumber, line.error);
    auto& tokens = line.tokens;
    while (tokens.size() >= 2 && tokens[1] == ":") {
      if (!isLabelName(tokens[0])) return error(lineNumber, "bad label name '" + tokens[0] + "'");
      if (!result_.labels.emplace(tokens[0], location_).second)
        return error(lineNumber, "label '" + tokens[0] + "' is defined twice");
      tokens.erase(tokens.begin(), tokens.begin() + 2);
    }
    if (tokens.empty()) {
      if (line.field) error(lineNumber, "field select without an instruction");
      return;
    }
    if (sameIgnoringCase(tokens[0], ".org")) return org(lineNumber, line);
    if (sameIgnoringCase(tokens[0], ".word")) {
      if (tokens.size() != 2 || line.field) return error(lineNumber, "write '.word N' or '.word LABEL'");
      Statement word;
      word.target = tokens[1];
      return place(lineNumber, std::move(word));
    }
    if (tokens[0].front() == '.') return error(lineNumber, "unknown directive '" + tokens[0] + "'");

    for (const auto& pattern : patterns) {
      Statement statement;
      const auto problem = match(pattern, tokens, statement);
      if (!problem) continue;
      if (!problem->empty()) return error(lineNumber, *problem);
      const bool needsField =
          pattern.form == Form::arithmetic || pattern.form == Form::arithmeticTest;
      if (needsField && !line.field)
        return error(lineNumber, "missing field select, for example [w]");
      if (!needsField && line.field)
        return error(lineNumber, "this instruction takes no field select");
      if (line.field) {
        const auto known = std::find_if(std::begin(fieldNames), std::end(fieldNames),
                                        [&](const auto& f) { return f.name == *line.field; });
        if (known == std::end(fieldNames))
          return error(lineNumber, "unknown field select [" + *line.field + "]");
        statement.field = known->code;
      }
      statement.pattern = &pattern;
      statement.size =
          pattern.form == Form::arithmeticTest || pattern.form == Form::specialTest ? 2 : 1;
      return place(lineNumber, std::move(statement));
    }
    std::string text0;
    for (const auto& token : tokens) text0 += (text0.empty() ? "" : " ") + token;
    error(lineNumber, "unknown instruction '" + text0 + "'");
  }

  void org(int lineNumber, const Line& line) {
    const auto value = line.tokens.size() == 2 ? parseNumber(line.tokens[1]) : std::nullopt;
    if (!value || line.field) return error(lineNumber, "write '.org ADDRESS'");
    if (*value >= romWords) return error(lineNumber, "address " + line.tokens[1] + " is beyond the ROM");
    location_ = static_cast<int>(*value);
    Statement marker;
    marker.line = lineNumber;
    marker.address = location_;
    marker.size = 0;
    statements_.push_back(std::move(marker));
  }

  void place(int lineNumber, Statement statement) {
    statement.line = lineNumber;
    statement.address = location_;
    if (location_ + statement.size > romWords)
      return error(lineNumber, "the program runs past the end of the ROM");
    location_ += statement.size;
    statements_.push_back(std::move(statement));
  }

  std::optional<int> resolve(const Statement& statement, long limit = romWords - 1) {
    if (const auto number = parseNumber(statement.target)) {
      if (*number <= limit) return static_cast<int>(*number);
      error(statement.line, "value " + statement.target + " is out of range");
      return std::nullopt;
    }
    const auto found = result_.labels.find(statement.target);
    if (found == result_.labels.end()) {
      error(statement.line, "unknown label '" + statement.target + "'");
      return std::nullopt;
    }
    return found->second;
  }

  void emit(const Statement& statement, int address, std::uint16_t word) {
    if (used_[address]) error(statement.line, "address " + octal(address) + " is used twice");
    used_[address] = true;
    result_.rom[address] = word;
  }

  // Calls and jumps reach the page of the next word, or the page of a
  // pending delayed select.
  bool checkPage(const Statement& statement, int target) {
    const int page = delayedPage_ ? *delayedPage_ : ((statement.address + 1) >> 8) & 0xF;
    if (target >> 8 == page) return true;
    error(statement.line, "target '" + statement.target + "' is in page " +
                              std::to_string(target >> 8) + ", out of reach of page " +
                              std::to_string(page) + "; put 'delayed rom " +
                              std::to_string(target >> 8) + "' before the jump");
    return false;
  }

  void secondPass(const Statement& statement) {
    if (statement.size == 0) {  // .org: nothing falls through into it
      previousCanCarry_ = false;
      return;
    }
    const int at = statement.address;
    if (!statement.pattern) {
      if (const auto value = resolve(statement, 0xFFFF))
        emit(statement, at, static_cast<std::uint16_t>(*value));
      previousCanCarry_ = false;
      return;
    }
    const Pattern& pattern = *statement.pattern;
    std::uint16_t word = pattern.word;
    word = static_cast<std::uint16_t>(word | statement.operand << 6 | statement.field << 2);
    switch (pattern.form) {
      case Form::special:
      case Form::arithmetic:
        emit(statement, at, word);
        break;
      case Form::delayedSelect:
        emit(statement, at, word);
        delayedPage_ = statement.operand;
        break;
      case Form::computedJump:
        emit(statement, at, word);
        delayedPage_.reset();
        break;
      case Form::gotoJump:
        if (previousCanCarry_)
          error(statement.line,
                "'goto' right after an addition or subtraction depends on its carry; "
                "write 'if nc goto " + statement.target + "'");
        [[fallthrough]];
      case Form::call:
      case Form::jump: {
        const auto target = resolve(statement);
        if (target && checkPage(statement, *target))
          emit(statement, at, static_cast<std::uint16_t>((*target & 0xFF) << 2 | word));
        // A conditional jump that is not taken leaves the select pending.
        if (pattern.form != Form::jump) delayedPage_.reset();
        break;
      }
      case Form::arithmeticTest:
      case Form::specialTest: {
        emit(statement, at, word);
        const auto target = resolve(statement);
        if (!target) break;
        if ((*target >> 10) != ((at + 1) >> 10))
          error(statement.line, "branch target '" + statement.target +
                                    "' is outside the 1024-word quarter of the test");
        else
          emit(statement, at + 1, static_cast<std::uint16_t>(*target & 0x3FF));
        break;
      }
    }
    previousCanCarry_ = canCarry(word);
  }

  Assembly result_;
  std::vector<Statement> statements_;
  std::vector<bool> used_ = std::vector<bool>(romWords, false);
  int location_ = 0;
  std::optional<int> delayedPage_;
  bool previousCanCarry_ = false;
};

}  // namespace

Assembly assemble(std::string_view source) { return Assembler().run(source); }

std::string objectText(const std::vector<std::uint16_t>& rom) {
  std::string out;
  const std::size_t count = std::min<std::size_t>(rom.size(), romWords);
  for (std::size_t address = 0; address < count; ++address) {
    if (rom[address] == 0) continue;
    char line[32];
    std::snprintf(line, sizeof line, "%04o:%04o\n", static_cast<unsigned>(address),
                  static_cast<unsigned>(rom[address]));
    out += line;
  }
  return out;
}

}  // namespace brambling::actasm
