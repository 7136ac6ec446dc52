#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "programs/calculator_program.h"
#include "models/program_memory.h"

// Writing a program's instructions back into a listing as the comment lines
// that notes() reads: what the program window copies and what the user
// store writes above a saved program.
namespace brambling::ProgramLibrary {

// The comment lines of `notes` (UTF-8), one per line of the text and
// without line breaks: "# " and the line, "#" alone for an empty line, so
// that the instructions stay one run of comment lines; a German line of
// notes in both languages ("#[de] …", see ownNotes) stays as it is. Trailing blanks and
// blank lines at both ends are dropped, as notes() drops them; no lines for
// empty notes. notes() reads them back as the same text.
std::vector<std::string> commentLines(std::string_view notes);

// A listing of `program` alone, as format() writes it, with `notes` as
// comment lines between the header line and the "PROGRAM" line.
std::string formatWithNotes(const CalculatorProgram& program, std::string_view notes,
                            const ProgramMemory& memory);

}  // namespace brambling::ProgramLibrary
