// libFuzzer harness for the ROM object parser: any bytes must parse without
// a crash, and a parsed image always has the full ROM size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "processor/act.h"
#include "processor/rom_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto image = brambling::ROMLoader::parse(bytes);
  if (image && image->size() != static_cast<std::size_t>(brambling::ACT::romSize)) std::abort();
  if (image) {
    // Whatever the file held, the chip can run it.
    brambling::ACT chip(*image);
    for (int i = 0; i < 64; ++i) chip.executeCycle();
  }
  return 0;
}
