#include "programs/program_notes.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"
#include "programs/listing_kind.h"
#include "programs/listing_tokens.h"
#include "programs/program_library.h"

namespace brambling::ProgramLibrary {

namespace {

// A raw line without its line break and trailing blanks.
std::string_view content(std::string_view line) {
  for (std::size_t pos = 0; pos < line.size(); ++pos) {
    if (listing_tokens::lineBreakLength(line, pos) > 0) {
      line = line.substr(0, pos);
      break;
    }
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

// The language tag of a comment line ("#[de] ..."): the German lines stand
// beside untagged English ones.
constexpr std::string_view germanTag = "[de]";

struct Comment {
  std::string text;
  bool german = false;
};

Comment commentText(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  bool german = false;
  if (line[start] == '#') {
    ++start;
    if (line.substr(start).starts_with(germanTag)) {
      german = true;
      start += germanTag.size();
    }
    if (start < line.size() && line[start] == ' ') ++start;
  }
  return {std::string(line.substr(start)), german};
}

std::string joined(const std::vector<std::string>& lines, bool skipHeader, Language lang) {
  // German readers get the German lines where there are any.
  bool wantGerman = false;
  if (lang == Language::german) {
    for (const std::string& raw : lines) wantGerman = wantGerman || commentText(content(raw)).german;
  }
  std::string text;
  bool blankPending = false;
  bool headerSkipped = !skipHeader;
  for (const std::string& raw : lines) {
    const std::string_view line = content(raw);
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
      blankPending = !text.empty();
      continue;
    }
    if (!headerSkipped) {
      headerSkipped = true;
      if (kindFromHeader(line)) continue;
    }
    const Comment comment = commentText(line);
    if (comment.german != wantGerman) continue;
    if (!text.empty()) text += blankPending ? "\n\n" : "\n";
    blankPending = false;
    text += comment.text;
  }
  return text;
}

// German lines keep their comment mark in notes of both languages, so a
// note that merely begins "[de]" stays an ordinary line.
constexpr std::string_view germanMark = "#[de]";

// The lines of `lines` that are a program's own: before the first program
// the listing's introduction (everything up to the last blank line) is left
// out where comment lines stand on both sides of a blank line.
std::vector<std::string> ownLines(const std::vector<std::string>& lines, bool first) {
  if (!first) return lines;
  std::size_t lastBlank = lines.size();
  bool commentAfter = false;
  bool commentBefore = false;
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::string_view line = content(lines[i]);
    const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
    if (blank && commentAfter && lastBlank == lines.size()) {
      lastBlank = i;
    } else if (!blank && !kindFromHeader(line)) {
      (lastBlank == lines.size() ? commentAfter : commentBefore) = true;
    }
  }
  if (lastBlank == lines.size() || !commentBefore) return lines;
  return {lines.begin() + static_cast<std::ptrdiff_t>(lastBlank) + 1, lines.end()};
}

// Notes in both languages: each line as joined() keeps it, German ones marked.
std::string bilingual(const std::vector<std::string>& lines) {
  std::string text;
  bool blankPending = false;
  for (const std::string& raw : lines) {
    const std::string_view line = content(raw);
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
      blankPending = !text.empty();
      continue;
    }
    if (kindFromHeader(line)) continue;
    const Comment comment = commentText(line);
    if (!text.empty()) text += blankPending ? "\n\n" : "\n";
    blankPending = false;
    if (comment.german) text += comment.text.empty() ? std::string(germanMark) : std::string(germanMark) + " " + comment.text;
    else text += comment.text;
  }
  return text;
}

}  // namespace

std::vector<std::string> ownNotes(std::string_view text, const ProgramMemory& memory) {
  const ListingDocument document = parseDocument(text, memory, nullptr);
  std::vector<std::string> result;
  result.reserve(document.blocks.size());
  for (std::size_t i = 0; i < document.blocks.size(); ++i) {
    result.push_back(bilingual(ownLines(document.blocks[i].leadingLines, i == 0)));
  }
  return result;
}

std::string shownNotes(std::string_view notes, Language lang) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= notes.size()) {
    const std::size_t end = std::min(notes.find('\n', start), notes.size());
    const std::string_view line = notes.substr(start, end - start);
    // Back into comment lines, so that one rule picks the reader's lines.
    if (line.starts_with(germanMark)) lines.push_back(std::string(line));
    else lines.push_back(line.empty() ? std::string() : "# " + std::string(line));
    start = end + 1;
  }
  return joined(lines, false, lang);
}

std::vector<std::string> notes(std::string_view text, const ProgramMemory& memory, Language lang) {
  const ListingDocument document = parseDocument(text, memory, nullptr);
  std::vector<std::string> result;
  result.reserve(document.blocks.size());
  for (std::size_t i = 0; i < document.blocks.size(); ++i) {
    result.push_back(joined(document.blocks[i].leadingLines, i == 0, lang));
  }
  return result;
}

std::string ownNotesInFile(const std::filesystem::path& file, const ProgramMemory& memory,
                           const CalculatorProgram& program) {
  const auto bytes = readFileBytes(file);
  if (!bytes) return {};
  const std::string text = latin1ToUtf8(*bytes);
  const auto programs = parse(text, memory, nullptr);
  const auto texts = ownNotes(text, memory);
  for (std::size_t i = 0; i < programs.size() && i < texts.size(); ++i) {
    if (programs[i] == program) return texts[i];
  }
  return {};
}

std::string notesInFile(const std::filesystem::path& file, const ProgramMemory& memory,
                        const CalculatorProgram& program, Language lang) {
  const auto bytes = readFileBytes(file);
  if (!bytes) return {};
  const std::string text = latin1ToUtf8(*bytes);
  const auto programs = parse(text, memory, nullptr);
  const auto texts = notes(text, memory, lang);
  for (std::size_t i = 0; i < programs.size() && i < texts.size(); ++i) {
    if (programs[i] == program) return texts[i];
  }
  return {};
}

}  // namespace brambling::ProgramLibrary
