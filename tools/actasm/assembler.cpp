#include "actasm/assembler.h"

namespace brambling::actasm {

Assembly assemble(std::string_view) { return {}; }

std::string objectText(const std::vector<std::uint16_t>&) { return {}; }

}  // namespace brambling::actasm
