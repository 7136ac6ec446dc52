#include "display/text_paths.h"

#include <QFont>
#include <QPainter>
#include <QStringList>
#include <QTransform>
#include <algorithm>

namespace brambling::TextPaths {

namespace {

constexpr int basePixelSize = 64;

QFont baseFont(const TextStyle& style) {
  QFont font;
  if (style.rounded) {
    font.setFamilies({"SF Pro Rounded", "Arial Rounded MT Bold", "Helvetica Neue", "Helvetica",
                      "Nimbus Sans", "Arial", "DejaVu Sans"});
  } else {
    font.setFamilies({"Helvetica Neue", "Helvetica", "Nimbus Sans", "Arial", "Liberation Sans",
                      "DejaVu Sans"});
  }
  font.setPixelSize(basePixelSize);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  if (style.letterSpacing != 0) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * basePixelSize);
  }
  return font;
}

}  // namespace

QPainterPath outline(const QString& text, const TextStyle& style) {
  QPainterPath path;
  path.addText(0, 0, baseFont(style), text);
  const double k = style.size / basePixelSize;
  return QTransform::fromScale(k, k).map(path);
}

double capHeight(const TextStyle& style) {
  const QPainterPath h = outline(QStringLiteral("H"), style);
  return -h.boundingRect().top();
}

void draw(QPainter& painter, const QString& text, QPointF anchor, Align align,
          const TextStyle& style, const QColor& colour, double maxWidth, double minimumScale) {
  if (text.isEmpty()) return;
  QPainterPath path = outline(text, style);
  // Advance-based width keeps spaces and side bearings honest.
  const double width = std::max(path.boundingRect().right(), 0.0);
  double k = 1;
  if (maxWidth > 0 && width > maxWidth) k = std::max(minimumScale, maxWidth / width);
  double x = 0;
  switch (align) {
    case Align::left: x = 0; break;
    case Align::center: x = -(path.boundingRect().left() + path.boundingRect().right()) / 2 * k; break;
    case Align::right: x = -width * k; break;
  }
  QTransform t;
  t.translate(anchor.x() + x, anchor.y());
  t.scale(k, k);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(t.map(path));
  painter.restore();
}

void drawCentered(QPainter& painter, const QString& text, QPointF center, const TextStyle& style,
                  const QColor& colour, double maxWidth, double minimumScale) {
  if (text.isEmpty()) return;
  const QPainterPath path = outline(text, style);
  const double width = path.boundingRect().width();
  double k = 1;
  if (maxWidth > 0 && width > maxWidth) k = std::max(minimumScale, maxWidth / width);
  TextStyle scaled = style;
  scaled.size *= k;
  draw(painter, text, {center.x(), center.y() + capHeight(scaled) / 2}, Align::center, scaled,
       colour);
}

}  // namespace brambling::TextPaths
