#pragma once

namespace brambling {

// An sRGB colour with straight (not premultiplied) opacity, components 0...1.
struct Rgba {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The colours of the LED display and of the painted key labels.
namespace Palette {
inline constexpr Rgba ledOn{1.0, 0.16, 0.12, 1.0};
inline constexpr Rgba ledOff{0.45, 0.03, 0.03, 0.22};
inline constexpr Rgba blueLabel{0.33, 0.68, 1.0, 1.0};
inline constexpr Rgba blueLabelOnLight{0.05, 0.33, 0.85, 1.0};
inline constexpr Rgba lightLabelBackground{0.95, 0.93, 0.87, 1.0};
inline constexpr Rgba oliveLabelBackground{0.41, 0.39, 0.27, 1.0};
}  // namespace Palette

}  // namespace brambling
