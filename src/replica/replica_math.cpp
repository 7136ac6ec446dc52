#include "replica/replica_math.h"

#include "platform/number_text.h"
#include <cmath>
#include <numbers>

namespace brambling::replica {

namespace {

// Ten significant digits, printed and read back in decimal so that the
// result is the double nearest to that decimal number.
double tenDigits(double v) {
  return NumberText::parse(NumberText::scientific(v, 9)).value_or(v);
}

}  // namespace

double normalize(double v) {
  if (std::isnan(v)) return v;
  if (std::isinf(v)) return v > 0 ? maxValue : -maxValue;
  if (v == 0 || std::fabs(v) < 1e-99) return 0.0;
  const double rounded = tenDigits(v);
  if (std::fabs(rounded) > maxValue) return rounded > 0 ? maxValue : -maxValue;
  return rounded;
}

bool overflows(double v) {
  if (std::isnan(v)) return false;
  return std::isinf(v) || (std::fabs(v) > maxValue && std::fabs(tenDigits(v)) > maxValue);
}

std::pair<double, double> trig(double angle, AngleMode mode) {
  if (mode == AngleMode::rad) return {std::sin(angle), std::cos(angle)};
  const double quarter = mode == AngleMode::deg ? 90.0 : 100.0;
  const double q = angle / quarter;
  if (q == std::floor(q) && std::fabs(q) < 1e15) {
    switch (static_cast<long long>(q) & 3) {
      case 0: return {0.0, 1.0};
      case 1: return {1.0, 0.0};
      case 2: return {0.0, -1.0};
      default: return {-1.0, 0.0};
    }
  }
  const double radians = std::fmod(angle, 4 * quarter) * std::numbers::pi / (2 * quarter);
  return {std::sin(radians), std::cos(radians)};
}

double fromRadians(double radians, AngleMode mode) {
  switch (mode) {
    case AngleMode::deg: return radians * 180.0 / std::numbers::pi;
    case AngleMode::grd: return radians * 200.0 / std::numbers::pi;
    case AngleMode::rad: break;
  }
  return radians;
}

double toHMS(double hours) {
  const double a = std::fabs(hours);
  double h = std::floor(a);
  const double mf = (a - h) * 60;
  double m = std::floor(mf);
  double s = (mf - m) * 60;
  s = std::round(s * 1'000'000) / 1'000'000;
  if (s >= 60) {
    s -= 60;
    m += 1;
  }
  if (m >= 60) {
    m -= 60;
    h += 1;
  }
  const double result = (m / 100 + h) + s / 10'000;
  return hours < 0 ? -result : result;
}

double toHours(double hms) {
  const double a = std::fabs(hms);
  const double h = std::floor(a);
  const double mm = (a - h) * 100;
  const double m = std::floor(mm + 1e-9);
  const double s = (mm - m) * 100 / 3600;
  const double result = s + (h + m / 60);
  return hms < 0 ? -result : result;
}

}  // namespace brambling::replica
