#pragma once

#include <array>
#include <optional>

namespace brambling {

// Angle unit of trigonometric functions and polar conversion (grads: 400 to
// the circle).
enum class AngleMode { deg = 0, rad = 1, grd = 2 };

// Display format; its number of digits is kept beside it.
enum class NumberFormat { fix = 0, sci = 1, eng = 2 };

// The 47 functions reached through the f and g prefixes, in their canonical
// order (the numeric values are stable).
enum class ShiftedFunction {
  fix, sci, eng, mean, stdDev, sigmaMinus, pi, lastX,
  clearPrefix, clearStack, clearRegisters, clearProgram, deg, rad, grd,
  xLessY, xGreaterEqualY, xNotEqualY, xEqualY,
  xLess0, xGreaterEqual0, xNotEqual0, xEqual0,
  ln, exp, log, exp10, toRect, toPolar, sin, cos, tan, asin, acos, atan,
  intPart, fracPart, power, abs, sqrt, square, toHMS, toHours, percent, reciprocal,
  pause, nop,
};

inline constexpr int shiftedFunctionCount = 47;

// The HP-25 keyboard's shifted functions: which function each key carries
// under f and under g.
namespace NachbildungKeyboard {

struct Row {
  int key;
  std::optional<ShiftedFunction> f;
  std::optional<ShiftedFunction> g;
};

// The 26 keys that carry shifted functions, from the top left of the keyboard.
extern const std::array<Row, 26> table;

// The function of `key` under `prefix`: a prefix equal to the f key reads the
// f column, any other prefix the g column. Absent when the key has none.
std::optional<ShiftedFunction> function(int prefix, int key);

}  // namespace NachbildungKeyboard

}  // namespace brambling
