#include "display/led_display.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "display/photo_painting.h"
#include "engine/segment_font.h"

namespace brambling {

namespace {

// The digit's measures in a frame of W x H.
struct DigitMetrics {
  double w, hgt;  // frame
  double t, h, i, d, xr, yTop, yMid, yBot;

  DigitMetrics(const SevenSegmentDigit& digit, QSizeF frame)
      : w(frame.width()), hgt(frame.height()) {
    t = digit.thicknessRatio * w;
    h = t / 2;
    i = 0.7 * t;
    d = digit.triangularPoint ? hgt - t : hgt;
    xr = 0.7 * w;
    yTop = i;
    yMid = d / 2;
    yBot = d - i;
  }

  // The digit leans right, with no shift on its bottom line.
  QPointF slanted(double x, double y) const { return {x + 0.12 * (d - y), y}; }
};

QPolygonF horizontalSegment(const DigitMetrics& m, double y) {
  return QPolygonF{{m.slanted(m.i + 1, y), m.slanted(m.i + 1 + m.h, y - m.h),
                    m.slanted(m.xr - 1 - m.h, y - m.h), m.slanted(m.xr - 1, y),
                    m.slanted(m.xr - 1 - m.h, y + m.h), m.slanted(m.i + 1 + m.h, y + m.h)}};
}

QPolygonF verticalSegment(const DigitMetrics& m, double x, double y0, double y1, bool flatTop,
                          bool flatBottom, bool squareCorners) {
  const double k = squareCorners ? 0.2 * m.t : 1.0;
  const double h = m.h;
  QPolygonF polygon;
  if (flatTop) {
    polygon << m.slanted(x - h, y0 - h) << m.slanted(x + h, y0 - h);
  } else {
    polygon << m.slanted(x, y0 + k) << m.slanted(x + h, y0 + k + h);
  }
  if (flatBottom) {
    polygon << m.slanted(x + h, y1 + h) << m.slanted(x - h, y1 + h);
  } else {
    polygon << m.slanted(x + h, y1 - k - h) << m.slanted(x, y1 - k) << m.slanted(x - h, y1 - k - h);
  }
  if (!flatTop) polygon << m.slanted(x - h, y0 + k + h);
  return polygon;
}

// Triple box blur of an alpha buffer, close to a Gaussian of `sigma` pixels.
void blurAlpha(std::vector<float>& alpha, int width, int height, double sigma) {
  if (sigma < 0.3) return;
  // Box sizes for three passes (Kovesi's construction).
  const double ideal = std::sqrt(12.0 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
  const int lowerCount = static_cast<int>(std::lround(m));
  std::vector<float> line;
  auto pass = [&](int radius, bool horizontal) {
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    line.resize(static_cast<std::size_t>(length));
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int p) -> float& {
        const int index = horizontal ? l * width + p : p * width + l;
        return alpha[static_cast<std::size_t>(index)];
      };
      for (int p = 0; p < length; ++p) line[static_cast<std::size_t>(p)] = at(p);
      float sum = 0;
      for (int p = -radius; p <= radius; ++p) {
        if (p >= 0 && p < length) sum += line[static_cast<std::size_t>(p)];
      }
      for (int p = 0; p < length; ++p) {
        at(p) = sum * norm;
        const int out = p - radius;
        const int in = p + radius + 1;
        if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
        if (in < length) sum += line[static_cast<std::size_t>(in)];
      }
    }
  };
  for (int n = 0; n < 3; ++n) {
    const int box = n < lowerCount ? lower : upper;
    pass(box / 2, true);
    pass(box / 2, false);
  }
}

// The glow's Gaussian spread for a blur radius (radius taken as two sigma).
double glowSigma(double radius) { return radius / 2; }

}  // namespace

std::array<QPolygonF, 7> SevenSegmentDigit::segmentPolygons(QSizeF frame) const {
  const DigitMetrics m(*this, frame);
  const bool sq = squareCorners;
  std::array<QPolygonF, 7> shapes;
  shapes[static_cast<std::size_t>(Segment::a)] = horizontalSegment(m, m.yTop);
  shapes[static_cast<std::size_t>(Segment::g)] = horizontalSegment(m, m.yMid);
  shapes[static_cast<std::size_t>(Segment::d)] = horizontalSegment(m, m.yBot);
  shapes[static_cast<std::size_t>(Segment::f)] = verticalSegment(m, m.i, m.yTop, m.yMid, sq, false, sq);
  shapes[static_cast<std::size_t>(Segment::e)] = verticalSegment(m, m.i, m.yMid, m.yBot, false, sq, sq);
  shapes[static_cast<std::size_t>(Segment::b)] = verticalSegment(m, m.xr, m.yTop, m.yMid, sq, false, sq);
  shapes[static_cast<std::size_t>(Segment::c)] = verticalSegment(m, m.xr, m.yMid, m.yBot, false, sq, sq);
  return shapes;
}

QPolygonF SevenSegmentDigit::triangle(QSizeF frame) const {
  const DigitMetrics m(*this, frame);
  const double q = 1.7 * m.t;
  // The right-angle corner is kept inside the frame before the slant, which
  // then leans the upper tip a little further right like every segment.
  const double x = std::min(m.w, m.xr + m.h + 0.4 * m.t + q);
  const double y = std::min(m.hgt, m.yBot + m.h + 0.85 * m.t);
  return QPolygonF{{m.slanted(x, y), m.slanted(x - q, y), m.slanted(x, y - q)}};
}

QPointF SevenSegmentDigit::circleCenter(QSizeF frame) const {
  const DigitMetrics m(*this, frame);
  const double cx = centeredPoint ? (m.xr + m.i) / 2 : m.xr + 1.3 * m.t;
  return {cx + 0.12 * (m.d - m.yBot), m.yBot};
}

double SevenSegmentDigit::circleRadius(QSizeF frame) const {
  return 0.6 * thicknessRatio * frame.width();
}

void SevenSegmentDigit::paint(QPainter& painter, const QRectF& frame) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.translate(frame.topLeft());
  const QColor on = toQColor(Palette::ledOn);
  const QColor off = toQColor(Palette::ledOff);
  const auto lit = SegmentFont::lit(cell);
  const auto shapes = segmentPolygons(frame.size());
  using enum Segment;
  for (const Segment segment : {a, g, d, f, e, b, c}) {
    painter.setBrush(lit.contains(segment) ? on : off);
    painter.drawPolygon(shapes[static_cast<std::size_t>(segment)], Qt::WindingFill);
  }
  painter.setBrush(cell.point ? on : off);
  if (triangularPoint) {
    painter.drawPolygon(triangle(frame.size()), Qt::WindingFill);
  } else {
    const double r = circleRadius(frame.size());
    painter.drawEllipse(circleCenter(frame.size()), r, r);
  }
  painter.restore();
}

LEDDisplay LEDDisplay::placed(std::vector<DisplayCell> cells, const LEDPlacement& placement) {
  LEDDisplay display;
  display.cells = std::move(cells);
  display.cellSize = QSizeF(placement.cellSize.width, placement.cellSize.height);
  display.spacing = placement.spacing;
  display.thickness = placement.thickness;
  display.squareCorners = placement.squareCorners;
  display.triangularPoint = placement.triangularPoint;
  return display;
}

QRectF LEDDisplay::cellFrame(int index) const {
  const double extra = triangularPoint ? thickness * cellSize.width() : 0;
  return {index * (cellSize.width() + spacing), 0, cellSize.width(), cellSize.height() + extra};
}

QSizeF LEDDisplay::size() const {
  if (cells.empty()) return {};
  const QRectF last = cellFrame(static_cast<int>(cells.size()) - 1);
  return {last.right(), last.height()};
}

double LEDDisplay::glowMargin() const { return std::ceil(3 * glowSigma(glowRadius()) + 1); }

void LEDDisplay::paintDigits(QPainter& painter, QPointF topLeft) const {
  for (std::size_t n = 0; n < cells.size(); ++n) {
    const SevenSegmentDigit digit{cells[n], thickness, squareCorners, centeredPoint, triangularPoint};
    digit.paint(painter, cellFrame(static_cast<int>(n)).translated(topLeft));
  }
}

void LEDDisplay::paint(QPainter& painter, QPointF topLeft) const {
  if (cells.empty()) return;
  const double density = devicePixelsPerPoint(painter);
  const double margin = glowMargin();
  const QSizeF area = size() + QSizeF(2 * margin, 2 * margin);
  const int width = static_cast<int>(std::ceil(area.width() * density));
  const int height = static_cast<int>(std::ceil(area.height() * density));
  if (width <= 0 || height <= 0) return;

  QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.scale(density, density);
    paintDigits(p, QPointF(margin, margin));
  }
  std::vector<float> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      alpha[static_cast<std::size_t>(y * width + x)] = static_cast<float>(qAlpha(row[x])) / 255.0f;
    }
  }
  blurAlpha(alpha, width, height, glowSigma(glowRadius()) * density);
  const QColor glow = toQColor(Palette::ledOn);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const float a = std::clamp(alpha[static_cast<std::size_t>(y * width + x)], 0.0f, 1.0f);
      const auto scaled = [a](int c) { return static_cast<int>(std::lround(c * a)); };
      row[x] = qRgba(scaled(glow.red()), scaled(glow.green()), scaled(glow.blue()),
                     static_cast<int>(std::lround(255 * a)));
    }
  }
  layer.setDevicePixelRatio(density);

  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.setOpacity(painter.opacity() * 0.75);
  painter.drawImage(topLeft - QPointF(margin, margin), layer);
  painter.restore();
  paintDigits(painter, topLeft);
}

LEDDisplayWidget::LEDDisplayWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LEDDisplayWidget::setDisplay(LEDDisplay display) {
  display_ = std::move(display);
  updateGeometry();
  update();
}

void LEDDisplayWidget::setCells(std::vector<DisplayCell> cells) {
  if (cells == display_.cells) return;
  display_.cells = std::move(cells);
  update();
}

QSize LEDDisplayWidget::sizeHint() const {
  const double margin = display_.glowMargin();
  const QSizeF size = display_.size() + QSizeF(2 * margin, 2 * margin);
  return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

void LEDDisplayWidget::placeAt(QPointF topLeft) {
  // The widget sits on whole points; the fraction moves into the painting.
  const double margin = display_.glowMargin();
  const QPointF corner = topLeft - QPointF(margin, margin);
  const QPoint whole(static_cast<int>(std::floor(corner.x())), static_cast<int>(std::floor(corner.y())));
  rowOffset_ = topLeft - QPointF(whole);
  setGeometry(QRect(whole, sizeHint() + QSize(1, 1)));
  update();
}

void LEDDisplayWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (rowOffset_.isNull()) {
    const double margin = display_.glowMargin();
    rowOffset_ = QPointF(margin, margin);
  }
  display_.paint(painter, rowOffset_);
}

}  // namespace brambling
