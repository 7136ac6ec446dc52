#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/program_library.h"
#include "programs/program_memory.h"

// `brambling-cli listing check` and `listing format`.
namespace brambling::cli {

// The kind a listing names in its header line: the first line that is not
// blank, "HP25" or "HP29" (any letter case, surrounding blanks ignored).
const ProgramMemory* kindFromHeader(std::string_view text);

// The faults of one listing, each as one line without "FILE: ": the title
// of every faulty program ("3  Name  (fault)"), and "line N: ..." for every
// program the reader skips (a "PROGRAM" line without a readable number, or a
// program cut short by the next "PROGRAM" line or the end of the file).
std::vector<std::string> listingFaults(const ProgramLibrary::ListingDocument& document);

// The standard layout of a listing that has no faults: the header line, an
// empty line, then each program as the writer writes it, followed by an
// empty line; the comment lines before a program (and any inside it) stand
// right above its "PROGRAM" line, those after the last program at the end.
// UTF-8 in, UTF-8 out.
std::string formatWithComments(const ProgramLibrary::ListingDocument& document,
                               const ProgramMemory& memory);

int runListingCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runListingFormat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brambling::cli
