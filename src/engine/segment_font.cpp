#include "engine/segment_font.h"

namespace brambling::SegmentFont {

SegmentSet lit(char32_t ch) {
  using enum Segment;
  switch (ch) {
    case U'0': return {a, b, c, d, e, f};
    case U'1': return {b, c};
    case U'2': return {a, b, d, e, g};
    case U'3': return {a, b, c, d, g};
    case U'4': return {b, c, f, g};
    case U'5': return {a, c, d, f, g};
    case U'6': return {a, c, d, e, f, g};
    case U'7': return {a, b, c};
    case U'8': return {a, b, c, d, e, f, g};
    case U'9': return {a, b, c, d, f, g};
    case U'-': return {g};
    case U'E': return {a, d, e, f, g};
    case U'r': return {e, g};
    case U'o': return {c, d, e, g};
    case U'F': return {a, e, f, g};
    case U'P': return {a, b, e, f, g};
    default: return {};
  }
}

SegmentSet lit(const DisplayCell& cell) { return cell.segments ? *cell.segments : lit(cell.ch); }

}  // namespace brambling::SegmentFont
