#include "engine/display_cell.h"

#include "platform/text.h"

namespace brambling {

std::string displayLine(const DisplayRow& cells) {
  std::string line;
  for (const auto& cell : cells) {
    appendUtf8(line, cell.ch);
    if (cell.point) line += '.';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace brambling
