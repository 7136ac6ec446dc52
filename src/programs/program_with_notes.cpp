#include "programs/program_with_notes.h"

#include <algorithm>

#include "programs/program_library.h"

namespace brambling::ProgramLibrary {

namespace {

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view withoutTrailingBlanks(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

}  // namespace

std::vector<std::string> commentLines(std::string_view notes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= notes.size()) {
    const std::size_t end = std::min(notes.find('\n', start), notes.size());
    lines.push_back(withoutTrailingBlanks(notes.substr(start, end - start)));
    start = end + 1;
  }
  while (!lines.empty() && isBlank(lines.back())) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && isBlank(lines[first])) ++first;

  std::vector<std::string> result;
  bool previousBlank = false;
  for (std::size_t i = first; i < lines.size(); ++i) {
    // A run of empty lines reads back as one.
    if (isBlank(lines[i])) {
      if (!previousBlank) result.emplace_back("#");
      previousBlank = true;
      continue;
    }
    previousBlank = false;
    // A German line of notes in both languages stands as it stood.
    if (lines[i].starts_with("#[de]")) result.push_back(std::string(lines[i]));
    else result.push_back("# " + std::string(lines[i]));
  }
  return result;
}

std::string formatWithNotes(const CalculatorProgram& program, std::string_view notes,
                            const ProgramMemory& memory) {
  const std::string plain = format({program}, memory);
  // format writes the header line and an empty line before the program.
  const std::size_t programStart = plain.find("\n\n");
  if (programStart == std::string::npos) return plain;
  std::string out = plain.substr(0, programStart + 2);
  for (const std::string& line : commentLines(notes)) out += line + "\n";
  out += plain.substr(programStart + 2);
  return out;
}

}  // namespace brambling::ProgramLibrary
