#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QPainter;

namespace brambling::TextPaths {

enum class Align { left, center, right };

struct TextStyle {
  double size = 8;  // em size in the painter's units
  bool bold = false;
  bool italic = false;
  bool rounded = false;  // prefer a rounded face (painted key labels)
  double letterSpacing = 0;  // extra space between letters, in ems
};

// The outline of a text with its baseline at y = 0 and its left edge at x = 0.
// Outlines scale cleanly with the painter, unlike hinted glyphs.
QPainterPath outline(const QString& text, const TextStyle& style);

// Height of capital letters for a style, to centre text on a line.
double capHeight(const TextStyle& style);

// Fills a text whose baseline passes through `anchor`, aligned on its x. A
// positive `maxWidth` shrinks the text (down to `minimumScale`) to fit.
void draw(QPainter& painter, const QString& text, QPointF anchor, Align align,
          const TextStyle& style, const QColor& colour, double maxWidth = 0,
          double minimumScale = 0.5);

// Like draw(), with the capitals centred vertically on `center.y()`.
void drawCentered(QPainter& painter, const QString& text, QPointF center, const TextStyle& style,
                  const QColor& colour, double maxWidth = 0, double minimumScale = 0.5);

}  // namespace brambling::TextPaths
