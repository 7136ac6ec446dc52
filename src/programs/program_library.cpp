#include "programs/program_library.h"

#include <cstdio>

#include "localization/strings.h"
#include "platform/files.h"
#include "programs/listing_tokens.h"
#include "programs/program_code_table.h"

namespace brambling::ProgramLibrary {

namespace {

using namespace listing_tokens;

// One program the reader returns, with the byte range of its lines: from the
// start of its "PROGRAM" line to the end of its "END" line's line break; and
// where the line starts on which its error was found.
struct ReadProgram {
  CalculatorProgram program;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t faultAt = 0;
};

// A "PROGRAM" line with a negative number: refused with its program.
struct RefusedNumber {
  int number = 0;
  int line = 0;
};

// The reader's state while it walks through the lines.
class Reader {
 public:
  explicit Reader(const ProgramMemory& memory) : memory_(memory) {}

  const std::vector<RefusedNumber>& refused() const { return refused_; }

  template <typename OnProgram>
  void read(std::string_view text, OnProgram&& onProgram) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t lineStart = pos;
      std::size_t contentEnd = text.size();
      std::size_t lineEnd = text.size();
      while (pos < text.size()) {
        const std::size_t lineBreak = lineBreakLength(text, pos);
        if (lineBreak > 0) {
          contentEnd = pos;
          lineEnd = pos + lineBreak;
          break;
        }
        ++pos;
      }
      pos = lineEnd;
      ++lineNumber_;
      splitTokens(text.substr(lineStart, contentEnd - lineStart), tokens_);
      if (!tokens_.empty() && readLine(lineStart)) {
        onProgram(ReadProgram{std::move(open_), openStart_, lineEnd, faultAt_});
        open_ = {};
      }
    }
  }

 private:
  // Returns true when the line ends the open program.
  bool readLine(std::size_t lineStart) {
    const std::string_view first = tokens_.front();
    if (equalsIgnoringAsciiCase(first, "PROGRAM")) {
      auto number = tokens_.size() > 1 ? parseInt(tokens_[1]) : std::nullopt;
      if (number && *number < 0) {
        refused_.push_back({*number, lineNumber_});
        number.reset();
      }
      isOpen_ = number.has_value();
      open_ = CalculatorProgram{number.value_or(0), {}, {}, std::nullopt};
      openStart_ = lineStart;
      faultAt_ = lineStart;
      return false;
    }
    if (equalsIgnoringAsciiCase(first, "NAME")) {
      open_.name = joinTokens(tokens_, 1);
      return false;
    }
    if (equalsIgnoringAsciiCase(first, "END")) {
      if (!isOpen_) return false;
      isOpen_ = false;
      if (!open_.error && open_.steps.size() > static_cast<std::size_t>(memory_.steps)) {
        open_.error = ProgramError::tooManySteps(memory_.steps);
        faultAt_ = lineStart;
      }
      return true;
    }
    if (isOpen_ && !open_.error && tokens_.size() > 1) {
      if (const auto step = parseInt(first)) {
        readStep(*step);
        if (open_.error) faultAt_ = lineStart;
      }
    }
    return false;
  }

  void readStep(int step) {
    const std::size_t expected = open_.steps.size() + 1;
    if (step < 0 || static_cast<std::size_t>(step) != expected) {
      open_.error = ProgramError::stepExpected(static_cast<int>(expected), step);
      return;
    }
    std::size_t mnemonicStart = 1;
    while (mnemonicStart < tokens_.size() &&
           ProgramCodeTable::isKeyCodeToken(tokens_[mnemonicStart])) {
      ++mnemonicStart;
    }
    const ProgramCodeTable* table = &ProgramCodeTable::of(memory_);
    if (mnemonicStart < tokens_.size()) {
      std::string mnemonic = joinTokens(tokens_, mnemonicStart);
      const auto code = table ? table->code(mnemonic) : std::nullopt;
      if (!code) {
        open_.error = ProgramError::unknownMnemonic(step, std::move(mnemonic));
        return;
      }
      open_.steps.push_back(*code);
      return;
    }
    keyCodes_.clear();
    for (std::size_t i = 1; i < tokens_.size(); ++i) {
      if (i > 1) keyCodes_ += ' ';
      keyCodes_ += tokens_[i];
    }
    const auto code = table ? table->codeForKeyCodes(keyCodes_) : std::nullopt;
    if (!code) {
      open_.error = ProgramError::unknownKeyCode(step, keyCodes_);
      return;
    }
    open_.steps.push_back(*code);
  }

  const ProgramMemory& memory_;
  std::vector<std::string_view> tokens_;
  std::string keyCodes_;
  CalculatorProgram open_;
  bool isOpen_ = false;
  int lineNumber_ = 0;
  std::vector<RefusedNumber> refused_;
  std::size_t openStart_ = 0;
  std::size_t faultAt_ = 0;
};

void reportFaults(const std::vector<CalculatorProgram>& programs,
                  const std::vector<RefusedNumber>& refused, std::ostream* errors,
                  Language language) {
  if (errors == nullptr) return;
  for (const RefusedNumber& line : refused) {
    *errors << Strings::negativeProgramNumber(line.number, line.line, language) << '\n';
  }
  for (const CalculatorProgram& program : programs) {
    if (program.error) {
      *errors << Strings::faultyProgramReport(program.title(language), language) << '\n';
    }
  }
}

bool isBlankLine(std::string_view line) {
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t blank = whitespaceLength(line, pos);
    if (blank == 0) return false;
    pos += blank;
  }
  return true;
}

// A name is written on one line.
std::string oneLine(std::string_view name) {
  std::string line;
  line.reserve(name.size());
  std::size_t pos = 0;
  while (pos < name.size()) {
    if (const std::size_t lineBreak = lineBreakLength(name, pos)) {
      line += ' ';
      pos += lineBreak;
    } else {
      line += name[pos++];
    }
  }
  return line;
}

void appendStepLine(std::string& out, int number, StepCode code, const ProgramCodeTable* table) {
  constexpr std::size_t keyCodeWidth = 9;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d  ", number);
  out += prefix;
  const std::string_view keyCodes = table ? table->keyCodeText(code) : std::string_view{};
  out += keyCodes;
  out.append(keyCodes.size() < keyCodeWidth ? keyCodeWidth - keyCodes.size() : 1, ' ');
  if (table) {
    out += table->mnemonic(code);
  } else {
    char hex[4];
    std::snprintf(hex, sizeof hex, "#%02X", code);
    out += hex;
  }
  out += '\n';
}

// Appends the lines of `text`; a run of blank lines becomes one entry, so
// that a file of blank lines costs no more than one of a few.
void appendRawLines(std::string_view text, std::vector<std::string>& lines) {
  std::size_t pos = 0;
  std::size_t lineStart = 0;
  bool previousBlank = false;
  const auto add = [&](std::string_view line) {
    const bool blank = isBlankLine(line);
    if (blank && previousBlank) {
      lines.back() += line;
    } else {
      lines.emplace_back(line);
    }
    previousBlank = blank;
  };
  while (pos < text.size()) {
    if (const std::size_t lineBreak = lineBreakLength(text, pos)) {
      pos += lineBreak;
      add(text.substr(lineStart, pos - lineStart));
      lineStart = pos;
    } else {
      ++pos;
    }
  }
  if (lineStart < text.size()) add(text.substr(lineStart));
}

}  // namespace

std::vector<CalculatorProgram> parse(std::string_view text, const ProgramMemory& memory,
                                     std::ostream* errors, Language language) {
  std::vector<CalculatorProgram> programs;
  Reader reader(memory);
  reader.read(text, [&](ReadProgram read) { programs.push_back(std::move(read.program)); });
  reportFaults(programs, reader.refused(), errors, language);
  return programs;
}

ListingDocument parseDocument(std::string_view text, const ProgramMemory& memory,
                              std::ostream* errors, Language language) {
  ListingDocument document;
  std::size_t previousEnd = 0;
  Reader reader(memory);
  reader.read(text, [&](ReadProgram read) {
    ListingBlock block;
    appendRawLines(text.substr(previousEnd, read.begin - previousEnd), block.leadingLines);
    appendRawLines(text.substr(read.begin, read.end - read.begin), block.programLines);
    if (read.program.error) {
      std::size_t lineStart = read.begin;
      while (block.faultLine + 1 < block.programLines.size() &&
             lineStart + block.programLines[block.faultLine].size() <= read.faultAt) {
        lineStart += block.programLines[block.faultLine].size();
        ++block.faultLine;
      }
    }
    block.program = std::move(read.program);
    document.blocks.push_back(std::move(block));
    previousEnd = read.end;
  });
  appendRawLines(text.substr(previousEnd), document.trailingLines);
  reportFaults(document.programs(), reader.refused(), errors, language);
  return document;
}

std::vector<CalculatorProgram> ListingDocument::programs() const {
  std::vector<CalculatorProgram> result;
  result.reserve(blocks.size());
  for (const ListingBlock& block : blocks) result.push_back(block.program);
  return result;
}

std::string ListingDocument::text() const {
  std::string joined;
  const auto append = [&](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) joined += line;
  };
  for (const ListingBlock& block : blocks) {
    append(block.leadingLines);
    append(block.programLines);
  }
  append(trailingLines);
  return joined;
}

std::size_t lineCount(std::string_view entry) {
  std::size_t count = 0;
  std::size_t pos = 0;
  bool open = false;
  while (pos < entry.size()) {
    if (const std::size_t lineBreak = lineBreakLength(entry, pos)) {
      ++count;
      pos += lineBreak;
      open = false;
    } else {
      ++pos;
      open = true;
    }
  }
  return count + (open ? 1 : 0);
}

std::optional<std::string> readListingBytes(const std::filesystem::path& path, bool* tooLarge) {
  bool over = false;
  auto bytes = readFileBytes(path, maxListingBytes, &over);
  if (tooLarge) *tooLarge = over;
  return bytes;
}

std::vector<std::string> splitRawLines(std::string_view text) {
  std::vector<std::string> lines;
  appendRawLines(text, lines);
  return lines;
}

std::string stepLine(int number, StepCode code, const ProgramMemory& memory) {
  std::string line;
  appendStepLine(line, number, code, &ProgramCodeTable::of(memory));
  line.pop_back();
  return line;
}

std::vector<std::string> memoryLines(const std::vector<StepCode>& steps, const ProgramMemory& memory) {
  std::vector<std::string> lines{"00"};
  for (int step = 1; step <= memory.steps; ++step) {
    const auto index = static_cast<std::size_t>(step - 1);
    lines.push_back(stepLine(step, index < steps.size() ? steps[index] : StepCode{0}, memory));
  }
  return lines;
}

std::string formatProgram(const CalculatorProgram& program, const ProgramMemory& memory) {
  std::string out =
      "PROGRAM " + std::to_string(program.number) + "\nNAME " + oneLine(program.name) + "\n\n";
  int number = 1;
  for (const StepCode code : program.steps) appendStepLine(out, number++, code, &ProgramCodeTable::of(memory));
  out += "\nEND\n";
  return out;
}

std::string format(const std::vector<CalculatorProgram>& programs, const ProgramMemory& memory) {
  std::string out = oneLine(memory.header) + "\n";
  for (const CalculatorProgram& program : programs) {
    out += '\n';
    out += formatProgram(program, memory);
  }
  return out;
}

std::vector<CalculatorProgram> parseBytes(std::string_view latin1, const ProgramMemory& memory,
                                          std::ostream* errors, Language language) {
  return parse(latin1ToUtf8(latin1), memory, errors, language);
}

std::vector<CalculatorProgram> parseFile(const std::filesystem::path& path,
                                         const ProgramMemory& memory, std::ostream* errors,
                                         Language language) {
  bool tooLarge = false;
  const auto bytes = readListingBytes(path, &tooLarge);
  if (!bytes) {
    if (tooLarge && errors) {
      *errors << Strings::listingTooLarge(path.string(), maxListingMegabytes, language) << '\n';
    }
    return {};
  }
  return parseBytes(*bytes, memory, errors, language);
}

std::optional<std::string> formatBytes(const std::vector<CalculatorProgram>& programs,
                                       const ProgramMemory& memory) {
  return utf8ToLatin1(format(programs, memory));
}

}  // namespace brambling::ProgramLibrary
