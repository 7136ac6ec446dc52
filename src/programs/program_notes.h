#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "programs/calculator_program.h"
#include "localization/language.h"
#include "models/program_memory.h"

namespace brambling::ProgramLibrary {

// The instructions of each program of a listing: the comment lines that
// stand before it, one text per program parse() returns, in order. They are
// the lines after the previous program's END (for the first program: after
// the header line, so the listing's own introduction comes with it) up to
// its PROGRAM line, with a leading "#" and one blank after it removed,
// blank lines at both ends dropped and runs of blank lines inside kept as
// one empty line. UTF-8 text in and out.
//
// A comment line may be German ("#[de] Zinseszins"): where a program's lines
// include German ones, a German reader gets those alone and everyone else
// the untagged lines; where there are none, everyone gets the untagged ones.
std::vector<std::string> notes(std::string_view text, const ProgramMemory& memory,
                               Language lang = Language::english);

// Each program's own instructions in both languages, as a program keeps
// them: the comment lines before it as notes() takes them, German ones
// as they stand in the listing ("#[de] Zinseszins", an empty one "#[de]"). A listing's
// introduction stays with the listing: before the first program, only the
// last run of comment lines (after the last blank line) is the program's
// own where there are several. UTF-8 text in and out.
std::vector<std::string> ownNotes(std::string_view text, const ProgramMemory& memory);

// What a reader in `lang` is shown of notes ownNotes() gives: the German
// lines (without their mark) where there are any and the reader is German,
// else the unmarked ones.
std::string shownNotes(std::string_view notes, Language lang);

// The instructions of `program` in a listing file (ISO 8859-1): those of the
// first program parse() reads from it that equals `program`. Empty when the
// file cannot be read or holds no such program.
std::string notesInFile(const std::filesystem::path& file, const ProgramMemory& memory,
                        const CalculatorProgram& program, Language lang = Language::english);
// The same as ownNotes() gives them.
std::string ownNotesInFile(const std::filesystem::path& file, const ProgramMemory& memory,
                           const CalculatorProgram& program);

}  // namespace brambling::ProgramLibrary
