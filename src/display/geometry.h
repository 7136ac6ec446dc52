#pragma once

namespace brambling {

// Plain geometry in points, free of any toolkit so that layout can be
// computed and tested without a display.
struct PointF {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
  double width = 0;
  double height = 0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
  constexpr SizeF operator*(double k) const { return {width * k, height * k}; }
};

struct RectF {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const RectF&, const RectF&) = default;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool contains(PointF p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
};

}  // namespace brambling
