#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "display/faceplate.h"
#include "display/led_display.h"
#include "display/photo.h"
#include "display/photo_assets.h"
#include "display/photo_painting.h"
#include "engine/segment_font.h"
#include "models/calculator_model.h"
#include "models/key_code.h"

using namespace brambling;

namespace {

QImage blankImage(QSize size, double density = 1) {
  QImage image(size * density, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(density);
  image.fill(Qt::transparent);
  return image;
}

// A digit drawn large into its own frame at the image's corner.
QImage drawDigit(const SevenSegmentDigit& digit, QSizeF frame) {
  QImage image = blankImage(frame.toSize() + QSize(20, 20));
  QPainter p(&image);
  digit.paint(p, QRectF(QPointF(10, 10), frame));
  return image;
}

// The middle of a segment's outline, in the digit's frame.
QPoint middleOf(const QPolygonF& polygon, QPointF offset) {
  return (polygon.boundingRect().center() + offset).toPoint();
}

bool isLitRed(QRgb pixel) {
  return qAlpha(pixel) == 255 && qRed(pixel) == 255 && qAbs(qGreen(pixel) - 41) <= 2 &&
         qAbs(qBlue(pixel) - 31) <= 2;
}

bool isFaint(QRgb pixel) {
  // ledOff: opacity 0.22, a dark red.
  return qAbs(qAlpha(pixel) - 56) <= 3 && qRed(pixel) > 3 * qGreen(pixel) && qRed(pixel) <= 30;
}

// The centroid of a triangle, in the digit's frame.
QPoint centroid(const QPolygonF& triangle, QPointF offset) {
  return ((triangle[0] + triangle[1] + triangle[2]) / 3 + offset).toPoint();
}

}  // namespace

class RenderingTest : public QObject {
  Q_OBJECT

 private slots:
  void font() {
    using enum Segment;
    QCOMPARE(SegmentFont::lit(U'8'), (SegmentSet{a, b, c, d, e, f, g}));
    QCOMPARE(SegmentFont::lit(U'4'), (SegmentSet{b, c, f, g}));
    QCOMPARE(SegmentFont::lit(U'r'), (SegmentSet{e, g}));
    QCOMPARE(SegmentFont::lit(U'P'), (SegmentSet{a, b, e, f, g}));
    for (const char32_t ch : {U' ', U'A', U'x', U'R', U'e'}) QVERIFY(SegmentFont::lit(ch).empty());
    QVERIFY(SegmentFont::lit(DisplayCell(U'8', false, SegmentSet{})).empty());
    QCOMPARE(SegmentFont::lit(DisplayCell(U' ', false, SegmentSet{g})), SegmentSet{g});
  }

  void litAndUnlitSegments_data() {
    QTest::addColumn<bool>("squareCorners");
    QTest::addColumn<bool>("triangularPoint");
    QTest::newRow("large") << false << false;
    QTest::newRow("original") << true << true;
  }

  void litAndUnlitSegments() {
    QFETCH(bool, squareCorners);
    QFETCH(bool, triangularPoint);
    const QSizeF frame(80, triangularPoint ? 110 + 0.12 * 80 : 110);
    const double ratio = triangularPoint ? 0.12 : 0.15;
    const SevenSegmentDigit lit{DisplayCell(U'8', true), ratio, squareCorners, false, triangularPoint};
    const SevenSegmentDigit dark{DisplayCell(U' ', false), ratio, squareCorners, false, triangularPoint};
    const SevenSegmentDigit emptied{DisplayCell(U'8', true, SegmentSet{}), ratio, squareCorners, false,
                                    triangularPoint};
    const QImage litImage = drawDigit(lit, frame);
    const QImage darkImage = drawDigit(dark, frame);
    const QImage emptiedImage = drawDigit(emptied, frame);
    const auto shapes = lit.segmentPolygons(frame);
    for (const auto& shape : shapes) {
      const QPoint at = middleOf(shape, {10, 10});
      QVERIFY2(isLitRed(litImage.pixel(at)), "a lit segment is ledOn red");
      QVERIFY2(isFaint(darkImage.pixel(at)), "an unlit segment is faint");
      QVERIFY2(isFaint(emptiedImage.pixel(at)), "explicit empty segments light nothing");
    }
    const QPoint point = triangularPoint
                             ? centroid(lit.triangle(frame), {10, 10})
                             : (lit.circleCenter(frame) + QPointF(10, 10)).toPoint();
    QVERIFY(isLitRed(litImage.pixel(point)));
    QVERIFY(isFaint(darkImage.pixel(point)));
    QVERIFY(isLitRed(emptiedImage.pixel(point)));
  }

  void triangularPoint_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("body");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("cornerX");
    QTest::addColumn<double>("cornerY");
    // The original style at 100 %: the corner is held at the frame's right edge.
    QTest::newRow("original at 100 %") << 9.5 * 1.3 << 12.5 * 1.3 << 0.12 << 9.5 * 1.3
                                      << 12.5 * 1.3 - 0.7 * 0.12 * 9.5 * 1.3 + 0.06 * 9.5 * 1.3 +
                                             0.85 * 0.12 * 9.5 * 1.3;
    // Thin segments leave the corner short of the right edge.
    QTest::newRow("thin") << 40.0 << 52.0 << 0.05 << 0.7 * 40 + 1 + 0.8 + 3.4 << 52.0 - 1.4 + 1 + 1.7;
  }

  void triangularPoint() {
    QFETCH(double, width);
    QFETCH(double, body);
    QFETCH(double, ratio);
    QFETCH(double, cornerX);
    QFETCH(double, cornerY);
    const double t = ratio * width;
    const QSizeF frame(width, body + t);
    const SevenSegmentDigit digit{DisplayCell(U'8', true), ratio, true, false, true};
    const QPolygonF triangle = digit.triangle(frame);
    const double q = 1.7 * t;
    const auto slanted = [&](double x, double y) { return QPointF(x + 0.12 * (body - y), y); };
    QCOMPARE(triangle.size(), 3);
    QVERIFY(qFuzzyCompare(triangle[0].x(), slanted(cornerX, cornerY).x()));
    QVERIFY(qFuzzyCompare(triangle[0].y(), cornerY));
    QVERIFY(qFuzzyCompare(triangle[1].x(), slanted(cornerX - q, cornerY).x()));
    QVERIFY(qFuzzyCompare(triangle[2].x(), slanted(cornerX, cornerY - q).x()));
    QVERIFY(qFuzzyCompare(triangle[2].y(), cornerY - q));
    // Below the digit's base line the slant leans left: the lower corners stay in the frame.
    QVERIFY(triangle[0].x() <= frame.width() + 1e-9);
    QVERIFY(triangle[0].y() <= frame.height() + 1e-9);
  }

  void digitDrawsOnlyInsideItsFrame() {
    const QSizeF frame(60, 90);
    for (const bool square : {false, true}) {
      const QImage image = drawDigit({DisplayCell(U'8', true), 0.15, square, false, square}, frame);
      // The slant leans the point's upper tip a little past the right edge.
      const SevenSegmentDigit digit{DisplayCell(U'8', true), 0.15, square, false, square};
      const double tip = square ? std::max(0.0, digit.triangle(frame).boundingRect().right() - frame.width()) : 0;
      const QRect inside =
          QRect(QPoint(10, 10), frame.toSize()).adjusted(-1, -1, 1 + static_cast<int>(std::ceil(tip)), 1);
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (!inside.contains(x, y)) QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        }
      }
    }
  }

  void segmentEndsStopShortOfTheirNominalEnds() {
    const SevenSegmentDigit pointed{DisplayCell(U'8'), 0.15, false, false, false};
    const QSizeF frame(100, 140);
    // Segment f without square corners starts at its tip (x, yTop + 1).
    const QPolygonF f = pointed.segmentPolygons(frame)[static_cast<std::size_t>(Segment::f)];
    const double t = 15;
    const double d = 140;
    QCOMPARE(f.first(), QPointF(0.7 * t + 0.12 * (d - (0.7 * t + 1)), 0.7 * t + 1));
    const SevenSegmentDigit square{DisplayCell(U'8'), 0.15, true, false, false};
    const QPolygonF e = square.segmentPolygons(frame)[static_cast<std::size_t>(Segment::e)];
    const double yMid = d / 2;
    QCOMPARE(e.first(), QPointF(0.7 * t + 0.12 * (d - (yMid + 0.2 * t)), yMid + 0.2 * t));
  }

  void rowLayout() {
    LEDDisplay display;
    display.cells = std::vector<DisplayCell>(12);
    display.cellSize = QSizeF(9.5 * 1.3, 12.5 * 1.3);
    display.spacing = 7.8 * 1.3;
    display.thickness = 0.12;
    display.triangularPoint = true;
    const QRectF second = display.cellFrame(1);
    QCOMPARE(second.left(), (9.5 + 7.8) * 1.3);
    QCOMPARE(second.top(), 0.0);
    QCOMPARE(second.height(), 12.5 * 1.3 + 0.12 * 9.5 * 1.3);
    QCOMPARE(display.size().width(), (12 * 9.5 + 11 * 7.8) * 1.3);
    display.triangularPoint = false;
    QCOMPARE(display.cellFrame(3).height(), 12.5 * 1.3);
  }

  void glowSurroundsTheDigits() {
    const auto placement = Photo::ledPlacement(DisplayStyle::large, 100);
    const LEDDisplay display =
        LEDDisplay::placed(std::vector<DisplayCell>(12, DisplayCell(U'8', true)), placement);
    const double margin = display.glowMargin();
    QImage image = blankImage((display.size() + QSizeF(2 * margin, 2 * margin)).toSize() + QSize(2, 2));
    QPainter p(&image);
    display.paint(p, QPointF(margin, margin));
    p.end();
    // Just above the first digit's top bar there is no segment, only glow.
    const QRgb above = image.pixel(QPointF(margin + display.cellSize.width() / 2, margin - 1).toPoint());
    QVERIFY(qAlpha(above) > 0);
    QVERIFY(qRed(above) > qGreen(above));
  }

  void emptyRowDrawsNothing() {
    LEDDisplay display;
    display.cellSize = QSizeF(20, 28);
    display.spacing = 2;
    QImage image = blankImage(QSize(50, 50));
    QPainter p(&image);
    display.paint(p, QPointF(10, 10));
    p.end();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
  }

  void crispAtHighDensity() {
    // At two pixels per point the segment edges are drawn at device pixels:
    // a lit pixel sits half a point inside the edge of segment a.
    const SevenSegmentDigit digit{DisplayCell(U'8'), 0.15, false, false, false};
    const QSizeF frame(20, 28);
    QImage image = blankImage(QSize(40, 40), 2);
    QPainter p(&image);
    digit.paint(p, QRectF(QPointF(0, 0), frame));
    p.end();
    const QPolygonF a = digit.segmentPolygons(frame)[static_cast<std::size_t>(Segment::a)];
    const QPointF centre = a.boundingRect().center();
    QVERIFY(isLitRed(image.pixel((centre * 2).toPoint())));
  }

  void labelsOnlyOnKeysThatHaveThem() {
    const double s = Photo::scale(100);
    const auto size = Photo::windowSize(100);
    for (const auto* model : {&CalculatorModel::hp25(), &CalculatorModel::hp22(), &CalculatorModel::hp27()}) {
      QImage image = blankImage(QSizeF(size.width, size.height).toSize());
      QPainter p(&image);
      PhotoPainting::paintBlueLabels(p, *model, true, true, std::nullopt, s);
      p.end();
      for (const auto& row : Keyboard::rows) {
        for (const int code : row) {
          const BlueLabel label = blueLabelFor(*model, code);
          const RectF plate = Photo::placed(BlueLabel{"", *Photo::keyRectForCode(code)}.plate(), s);
          const QPoint corner(static_cast<int>(plate.x + 3), static_cast<int>(plate.y + 3));
          const bool painted = qAlpha(image.pixel(corner)) > 0;
          QCOMPARE(painted, model->blueLabels.contains(code));
          if (painted) {
            const QColor expected =
                toQColor(label.plateColor()).toRgb();
            QVERIFY(qAbs(qAlpha(image.pixel(corner)) - expected.alpha()) <= 2);
          }
        }
      }
    }
  }

  void labelsFollowTheSetting() {
    const double s = Photo::scale(50);
    QImage image = blankImage(QSize(200, 370));
    QPainter p(&image);
    PhotoPainting::paintBlueLabels(p, CalculatorModel::hp25(), false, true, 2, s);
    PhotoPainting::paintBlueLabels(p, CalculatorModel::hp25(), true, false, std::nullopt, s);
    p.end();
    QCOMPARE(image, blankImage(QSize(200, 370)));
  }

  void drawnFaceplateWhenNoPhotograph() {
    QTemporaryDir empty;
    PhotoAssets assets(ResourceLocator({empty.path().toStdString()}));
    const QImage& face = assets.image("hp25");
    QCOMPARE(face.size(), QSize(576, 1112));
    QCOMPARE(face.devicePixelRatio(), 2.0);
    QVERIFY(!assets.isPhotograph("hp25"));
    QCOMPARE(qAlpha(face.pixel(0, 0)), 0);  // outside the rounded body
    QCOMPARE(qAlpha(face.pixel(288, 556)), 255);
    const QImage& knob = assets.image("knob25c");
    QCOMPARE(knob.size(), QSize(46, 26));
  }

  // Every model has a drawn face and knob, and its nameplate carries the
  // model's own designation: "25C" for the HP-25C, "RA-25 VU" for the RA-25 VU.
  void everyModelHasItsOwnNameplate() {
    for (const CalculatorModel& model : CalculatorModel::all()) {
      const FaceplateDesign* design = Faceplate::design(model.image);
      QVERIFY2(design, model.id.c_str());
      QVERIFY(Faceplate::drawsKnob(model.knob));
      std::string expected = model.name;
      if (expected.starts_with("HP-")) expected.erase(0, 3);
      QCOMPARE(design->modelNumber, expected);
    }
  }

  void unknownAssetIsATransparentPixelLookedUpOnce() {
    QTemporaryDir dir;
    PhotoAssets assets(ResourceLocator({dir.path().toStdString()}));
    const QImage& missing = assets.image("hp99");
    QCOMPARE(missing.size(), QSize(1, 1));
    QCOMPARE(missing.devicePixelRatio(), 2.0);
    QCOMPARE(qAlpha(missing.pixel(0, 0)), 0);
    // A file appearing later is not seen: the answer is cached.
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(QDir(dir.path()).filePath("hp99.png")));
    QCOMPARE(assets.image("hp99").size(), QSize(1, 1));
  }

  void photographFileWins() {
    QTemporaryDir dir;
    QImage photo(576, 1112, QImage::Format_ARGB32);
    photo.fill(Qt::green);
    QVERIFY(photo.save(QDir(dir.path()).filePath("hp21.png")));
    PhotoAssets assets(ResourceLocator({dir.path().toStdString()}));
    QVERIFY(assets.isPhotograph("hp21"));
    const QImage& image = assets.image("hp21");
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(image.pixel(10, 10), QColor(Qt::green).rgba());
  }

  void drawnAssetsRenderAtDevicePixels() {
    QTemporaryDir empty;
    PhotoAssets assets(ResourceLocator({empty.path().toStdString()}));
    const double s = Photo::scale(100);
    const auto size = Photo::windowSize(100);
    QImage image = blankImage(QSizeF(size.width, size.height).toSize(), 2);
    QPainter p(&image);
    PhotoPainting::paintPhotograph(p, assets, "hp29c", s);
    p.end();
    // Drawn for 749 x 1446 device pixels, not a 576-pixel image scaled up.
    QCOMPARE(qAlpha(image.pixel(374, 723)), 255);
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
  }

  void pressedKeyShowsSunkFace() {
    QTemporaryDir empty;
    PhotoAssets assets(ResourceLocator({empty.path().toStdString()}));
    const double s = Photo::scale(100);
    const RectF key = *Photo::keyRectForCode(KeyCode::enter);
    const RectF frame = Photo::placed(key, s);
    QImage image = blankImage(QSize(400, 730));
    QPainter p(&image);
    PhotoPainting::paintKeyFace(p, assets, {key, "hp25", false}, s);
    QCOMPARE(image, blankImage(QSize(400, 730)));
    PhotoPainting::paintKeyFace(p, assets, {key, "hp25", true}, s);
    p.end();
    const QRgb top = image.pixel(static_cast<int>(frame.x + frame.width / 2), static_cast<int>(frame.y) + 1);
    QCOMPARE(qAlpha(top), 255);
    QVERIFY(qRed(top) < 40);  // the shadow along the upper edge
    QCOMPARE(qAlpha(image.pixel(static_cast<int>(frame.x) - 2, static_cast<int>(frame.y) - 2)), 0);
  }

  void widgetPlacesTheRowOnItsParent() {
    QWidget parent;
    parent.resize(400, 200);
    parent.setAttribute(Qt::WA_TranslucentBackground);
    auto* widget = new LEDDisplayWidget(&parent);
    const auto placement = Photo::ledPlacement(DisplayStyle::large, 100);
    widget->setDisplay(LEDDisplay::placed(std::vector<DisplayCell>(12), placement));
    widget->placeAt(QPointF(placement.topLeft.x, placement.topLeft.y));
    widget->setCells(std::vector<DisplayCell>(12, DisplayCell(U'8')));
    QVERIFY(widget->geometry().contains(QPoint(49, 59)));
    QImage image = blankImage(parent.size());
    parent.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The middle of segment g of the first digit, in the parent's points.
    const SevenSegmentDigit digit{DisplayCell(U'8'), 0.15};
    const QSizeF frame(placement.cellSize.width, placement.cellSize.height);
    const QPointF g = digit.segmentPolygons(frame)[static_cast<std::size_t>(Segment::g)].boundingRect().center();
    QVERIFY(isLitRed(image.pixel((g + QPointF(placement.topLeft.x, placement.topLeft.y)).toPoint())));
  }

  void everyModelHasADesign() {
    for (const auto& model : CalculatorModel::all()) {
      const FaceplateDesign* design = Faceplate::design(model.image);
      QVERIFY(design != nullptr);
      QVERIFY(Faceplate::drawsKnob(model.knob));
      QCOMPARE(design->hasModeSwitch, model.hasModeSwitch());
      for (const auto& row : Keyboard::rows) {
        for (const int code : row) QVERIFY(design->key(code) != nullptr);
      }
      QCOMPARE(design->keys.size(), std::size_t{30});
      if (model.modeSwitchLabels) {
        QCOMPARE(design->modeLeft, model.modeSwitchLabels->left);
        QCOMPARE(design->modeRight, model.modeSwitchLabels->right);
      }
    }
  }
};

QTEST_MAIN(RenderingTest)
#include "rendering_test.moc"
