#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brambling {

// The seven segments of one digit, in their conventional order.
enum class Segment : std::uint8_t { a, b, c, d, e, f, g };

inline constexpr std::array<Segment, 7> allSegments{
    Segment::a, Segment::b, Segment::c, Segment::d, Segment::e, Segment::f, Segment::g};

using SegmentSet = std::set<Segment>;

// One position of the calculator's display. When `segments` is present it
// alone decides what lights; an empty set lights nothing even for "8".
struct DisplayCell {
  char32_t ch = U' ';
  bool point = false;
  std::optional<SegmentSet> segments;

  DisplayCell() = default;
  DisplayCell(char32_t c, bool p = false, std::optional<SegmentSet> s = std::nullopt)
      : ch(c), point(p), segments(std::move(s)) {}

  friend bool operator==(const DisplayCell&, const DisplayCell&) = default;
};

inline constexpr int displayCellCount = 12;

using DisplayRow = std::vector<DisplayCell>;

inline DisplayRow blankDisplayRow() { return DisplayRow(displayCellCount); }

// The display as one line of text, as the command line prints it and the
// web page shows it to its tests: each cell's character (UTF-8), "." after
// a lit point, trailing blanks removed.
std::string displayLine(const DisplayRow& cells);

}  // namespace brambling
