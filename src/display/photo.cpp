#include "display/photo.h"

#include <cassert>
#include <cstddef>

#include "models/calculator_model.h"
#include "models/key_code.h"

namespace brambling {

namespace Photo {

RectF keyRect(int row, int column) {
  assert(row >= 0 && row < static_cast<int>(Keyboard::rows.size()));
  assert(column >= 0 && column < static_cast<int>(Keyboard::rows[static_cast<std::size_t>(row)].size()));
  const auto col = static_cast<std::size_t>(column);
  std::pair<double, double> edges;
  if (row <= 1) {
    edges = narrowColumns[col];
  } else if (row == 2) {
    edges = column == 0 ? enterColumn : narrowColumns[col + 1];
  } else {
    edges = wideColumns[col];
  }
  return {edges.first, rowTops[static_cast<std::size_t>(row)], edges.second - edges.first, keyHeight};
}

std::optional<int> keyRow(int keyCode) {
  for (std::size_t row = 0; row < Keyboard::rows.size(); ++row) {
    for (const int code : Keyboard::rows[row]) {
      if (code == keyCode) return static_cast<int>(row);
    }
  }
  return std::nullopt;
}

std::optional<RectF> keyRectForCode(int keyCode) {
  for (std::size_t row = 0; row < Keyboard::rows.size(); ++row) {
    const auto& keys = Keyboard::rows[row];
    for (std::size_t column = 0; column < keys.size(); ++column) {
      if (keys[column] == keyCode) return keyRect(static_cast<int>(row), static_cast<int>(column));
    }
  }
  return std::nullopt;
}

std::optional<int> keyCodeAt(PointF point) {
  for (std::size_t row = 0; row < Keyboard::rows.size(); ++row) {
    const auto& keys = Keyboard::rows[row];
    for (std::size_t column = 0; column < keys.size(); ++column) {
      if (keyRect(static_cast<int>(row), static_cast<int>(column)).contains(point)) return keys[column];
    }
  }
  return std::nullopt;
}

LEDLayout led(DisplayStyle style) {
  switch (style) {
    case DisplayStyle::original: return {{41, 42}, {9.5, 12.5}, 7.8, 0.12, true, true};
    case DisplayStyle::large: break;
  }
  return {{34, 37}, {16, 22}, 2, 0.15, false, false};
}

LEDPlacement ledPlacement(DisplayStyle style, int zoom) {
  const auto layout = led(style);
  const double s = scale(zoom);
  return {{(inset.x + layout.origin.x) * s, (inset.y + layout.origin.y) * s},
          layout.cell * s,
          layout.spacing * s,
          layout.thickness,
          layout.squareCorners,
          layout.triangularPoint};
}

RectF powerKnobRect(const CalculatorModel& model, bool on) {
  return knobRect(on ? model.powerKnobOn : model.powerKnobOff);
}

RectF modeKnobRect(const CalculatorModel& model, bool right) {
  return knobRect(right ? model.modeKnobRight : model.modeKnobLeft);
}

}  // namespace Photo

RectF BlueLabel::plate() const {
  const double h = 0.36 * keyRect.height;
  return {keyRect.x + 1, keyRect.y + keyRect.height - h - 0.5, 0.9 * (keyRect.width - 2), h};
}

Rgba BlueLabel::textColor() const {
  if (black) return {0, 0, 0, 1};
  return light ? Palette::blueLabelOnLight : Palette::blueLabel;
}

Rgba BlueLabel::plateColor() const {
  if (light) return Palette::lightLabelBackground;
  if (black) return Palette::oliveLabelBackground;
  return {0, 0, 0, 0.82};
}

BlueLabel blueLabelFor(const CalculatorModel& model, int keyCode) {
  BlueLabel label;
  const auto rect = Photo::keyRectForCode(keyCode);
  const auto it = model.blueLabels.find(keyCode);
  if (!rect || it == model.blueLabels.end()) return label;
  label.text = it->second;
  label.keyRect = *rect;
  label.light = Photo::keyRow(keyCode).value_or(0) > 2;
  label.black = model.blackLabels;
  return label;
}

bool blueLabelShows(const CalculatorModel& model, int keyCode, bool showKeyLabels, bool optionHeld,
                    bool hovered) {
  return showKeyLabels && model.blueLabels.contains(keyCode) && (optionHeld || hovered);
}

}  // namespace brambling
