#pragma once

#include "engine/display_cell.h"

namespace brambling {

// The character font of the seven-segment display.
namespace SegmentFont {
// The segments a character lights; a character outside the font, the space
// included, lights nothing.
SegmentSet lit(char32_t ch);

// What a cell lights: its explicit segments when present, else its
// character's entry in the font.
SegmentSet lit(const DisplayCell& cell);
}  // namespace SegmentFont

}  // namespace brambling
