#pragma once

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/language.h"
#include "programs/calculator_program.h"
#include "models/program_memory.h"

// Reading and writing program listings: plain text with a header line, then
// per program a "PROGRAM n" line, a "NAME ..." line, numbered step lines
// ("05  23 51 03 STO + 3") and an "END" line. Text in memory is UTF-8; the
// files are ISO 8859-1 (the *File / *Bytes helpers convert at the boundary).
namespace brambling::ProgramLibrary {

// Reads every program of a listing, in file order. Never fails as a whole:
// unknown lines are skipped, a program without "END" is dropped, and a faulty
// program is returned with its first error and the steps read before it.
// A "PROGRAM" line with a negative number is refused: its program is
// skipped like one without a number. Each refused line ("line N: PROGRAM
// -5 ...") and each faulty program ("Program <title>") is reported as one
// line on `errors` (nothing when it is null), in `language`.
std::vector<CalculatorProgram> parse(std::string_view text, const ProgramMemory& memory,
                                     std::ostream* errors = &std::cerr,
                                     Language language = Language::english);

// The listing of `programs`: the memory's header line, an empty line, then
// each program (see formatProgram) followed by an empty line. Errors are not
// written. Line breaks inside a name are written as spaces.
std::string format(const std::vector<CalculatorProgram>& programs, const ProgramMemory& memory);

// The lines of one program as format writes them, from "PROGRAM n" through
// "END", each ending in a line feed.
std::string formatProgram(const CalculatorProgram& program, const ProgramMemory& memory);

// One step line as formatProgram writes it, without its line break:
// "05  23 51 03 STO + 3" (step number, key codes, mnemonic).
std::string stepLine(int number, StepCode code, const ProgramMemory& memory);

// The whole program memory as a program window lists it: "00", then a step
// line for every step, the steps beyond `steps` empty.
std::vector<std::string> memoryLines(const std::vector<StepCode>& steps, const ProgramMemory& memory);

// ---- Listing files (ISO 8859-1 on disk) ---------------------------------

// parse of a file's ISO 8859-1 bytes.
std::vector<CalculatorProgram> parseBytes(std::string_view latin1, const ProgramMemory& memory,
                                          std::ostream* errors = &std::cerr,
                                          Language language = Language::english);

// The largest listing file the reader takes: its lines are kept in memory
// while a file is rewritten.
inline constexpr int maxListingMegabytes = 16;
inline constexpr std::uintmax_t maxListingBytes = std::uintmax_t{maxListingMegabytes} << 20;

// The bytes of a listing file; none when it cannot be read or is larger
// than maxListingBytes (then `tooLarge`, when given, is set).
std::optional<std::string> readListingBytes(const std::filesystem::path& path,
                                            bool* tooLarge = nullptr);

// parse of a file; no programs when it cannot be read or is too large (which
// is reported on `errors`).
std::vector<CalculatorProgram> parseFile(const std::filesystem::path& path,
                                         const ProgramMemory& memory,
                                         std::ostream* errors = &std::cerr,
                                         Language language = Language::english);

// format as ISO 8859-1 bytes; no value when a name holds a character that
// ISO 8859-1 cannot write.
std::optional<std::string> formatBytes(const std::vector<CalculatorProgram>& programs,
                                       const ProgramMemory& memory);

// ---- Rewriting a file without losing what the reader skipped ------------
//
// parseDocument cuts a listing into the raw lines that belong to each program
// and the lines around them, so that a user file can be written back with
// one program changed and every other byte as it was:
//
//   text == concatenation, block by block, of leadingLines then programLines,
//           then trailingLines                      (see ListingDocument::text)
//
// Every line keeps its own line break ("\n", "\r\n" or "\r"; the last line
// of a file may have none). A run of blank lines is one entry (lineCount
// tells how many lines an entry holds), so that blank lines cost no memory
// per line. A block is one program the reader
// returns, faulty or not: programLines run from its "PROGRAM" line through
// its "END" line. leadingLines hold everything between the previous block and
// this one: the header, blank lines, comments, and programs the reader drops
// (a "PROGRAM" line without a readable number, or a program cut short by the
// next "PROGRAM" line). trailingLines hold everything after the last block,
// including a program without "END" at the end of the file.
//
// To replace a program, put formatProgram's lines into its block's
// programLines; to remove one, drop its programLines (and its leadingLines if
// they are only blank lines); to add one, append a block whose leadingLines
// are {"\n"} after the last block (moving trailingLines as the caller sees fit).
struct ListingBlock {
  std::vector<std::string> leadingLines;
  std::vector<std::string> programLines;
  CalculatorProgram program;
  // For a program with an error: the index in programLines of the line on
  // which the error was found (its "END" line for too many steps).
  std::size_t faultLine = 0;

  friend bool operator==(const ListingBlock&, const ListingBlock&) = default;
};

struct ListingDocument {
  std::vector<ListingBlock> blocks;
  std::vector<std::string> trailingLines;

  // The programs of the blocks, as parse returns them.
  std::vector<CalculatorProgram> programs() const;
  // All lines in order: the text the document was read from.
  std::string text() const;

  friend bool operator==(const ListingDocument&, const ListingDocument&) = default;
};

// parse, keeping the raw lines. Writes the same diagnostics as parse.
ListingDocument parseDocument(std::string_view text, const ProgramMemory& memory,
                              std::ostream* errors = &std::cerr,
                              Language language = Language::english);

// Splits a text into raw lines, each with its own line break; a run of
// blank lines is one entry.
std::vector<std::string> splitRawLines(std::string_view text);

// The number of lines in an entry of splitRawLines or of a ListingDocument.
std::size_t lineCount(std::string_view entry);

}  // namespace brambling::ProgramLibrary
