// Feeds arbitrary bytes to the listing reader, both as UTF-8 text and as an
// ISO 8859-1 file, for both program memory kinds, and checks what must hold
// for any input: the line-keeping form gives back the input byte for byte,
// agrees with the plain reader, and every sound program survives a write and
// a read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files.h"
#include "programs/program_library.h"

using namespace brambling;

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void exercise(std::string_view text, const ProgramMemory& memory) {
  const auto document = ProgramLibrary::parseDocument(text, memory, nullptr);
  check(document.text() == text);
  const auto programs = ProgramLibrary::parse(text, memory, nullptr);
  check(programs == document.programs());

  std::vector<CalculatorProgram> sound;
  for (const CalculatorProgram& program : programs) {
    if (!program.error) sound.push_back(program);
  }
  check(ProgramLibrary::parse(ProgramLibrary::format(sound, memory), memory, nullptr) == sound);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const ProgramMemory* memory : {&ProgramMemory::hp25(), &ProgramMemory::hp29()}) {
    exercise(bytes, *memory);
    exercise(latin1ToUtf8(bytes), *memory);
  }
  return 0;
}
