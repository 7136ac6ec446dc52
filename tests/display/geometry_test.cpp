#include <QTest>

#include "display/photo.h"
#include "models/calculator_model.h"
#include "models/key_code.h"

using namespace brambling;

Q_DECLARE_METATYPE(brambling::RectF)

class GeometryTest : public QObject {
  Q_OBJECT

 private slots:
  void keyRects_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<RectF>("expected");
    QTest::newRow("11") << 11 << RectF{28, 135, 33, 30};
    QTest::newRow("14 narrow") << 14 << RectF{172, 135, 32, 30};
    QTest::newRow("25") << 25 << RectF{220, 188, 33, 30};
    QTest::newRow("ENTER") << KeyCode::enter << RectF{28, 243, 82, 30};
    QTest::newRow("32 after ENTER") << 32 << RectF{124, 243, 33, 30};
    QTest::newRow("34") << 34 << RectF{220, 243, 33, 30};
    QTest::newRow("minus") << KeyCode::minus << RectF{28, 297, 34, 30};
    QTest::newRow("5") << 5 << RectF{151, 350, 38, 30};
    QTest::newRow("2") << 2 << RectF{151, 404, 38, 30};
    QTest::newRow("0") << 0 << RectF{88, 458, 38, 30};
    QTest::newRow("R/S") << KeyCode::runStop << RectF{214, 458, 39, 30};
  }

  void keyRects() {
    QFETCH(int, code);
    QFETCH(RectF, expected);
    const auto rect = Photo::keyRectForCode(code);
    QVERIFY(rect.has_value());
    QCOMPARE(*rect, expected);
  }

  void everyKeyHasARectThatHitsItself() {
    for (std::size_t row = 0; row < Keyboard::rows.size(); ++row) {
      for (std::size_t column = 0; column < Keyboard::rows[row].size(); ++column) {
        const RectF r = Photo::keyRect(static_cast<int>(row), static_cast<int>(column));
        QCOMPARE(r.height, Photo::keyHeight);
        QCOMPARE(Photo::keyCodeAt({r.x + r.width / 2, r.y + r.height / 2}),
                 std::optional<int>(Keyboard::rows[row][column]));
      }
    }
    QVERIFY(!Photo::keyRectForCode(99).has_value());
    QVERIFY(!Photo::keyCodeAt({10, 10}).has_value());
  }

  void windowSizes() {
    QCOMPARE(Photo::windowSize(100).width, 374.4);
    QCOMPARE(Photo::windowSize(100).height, 722.8);
    QCOMPARE(Photo::windowSize(50).width, 187.2);
    QCOMPARE(Photo::windowSize(50).height, 361.4);
    QCOMPARE(Photo::windowButtonCenter(100).x, 39.0);
    QCOMPARE(Photo::windowButtonCenter(100).y, 27.95);
  }

  void largeLedPlacementAtFullZoom() {
    const auto p = Photo::ledPlacement(DisplayStyle::large, 100);
    QCOMPARE(p.topLeft.x, 48.1);
    QCOMPARE(p.topLeft.y, 58.5);
    QCOMPARE(p.cellSize.width, 20.8);
    QCOMPARE(p.cellSize.height, 28.6);
    QCOMPARE(p.spacing, 2.6);
    QCOMPARE(p.thickness, 0.15);
    QVERIFY(!p.squareCorners);
    QVERIFY(!p.triangularPoint);
  }

  void originalLedPlacementAtHalfZoom() {
    const auto p = Photo::ledPlacement(DisplayStyle::original, 50);
    QCOMPARE(p.topLeft.x, (3 + 41) * 0.65);
    QCOMPARE(p.topLeft.y, (8 + 42) * 0.65);
    QCOMPARE(p.cellSize.width, 9.5 * 0.65);
    QCOMPARE(p.cellSize.height, 12.5 * 0.65);
    QCOMPARE(p.spacing, 7.8 * 0.65);
    QCOMPARE(p.thickness, 0.12);
    QVERIFY(p.squareCorners);
    QVERIFY(p.triangularPoint);
  }

  void placedRect() {
    QCOMPARE(Photo::placed(RectF{28, 243, 82, 30}, 1.3), (RectF{31 * 1.3, 251 * 1.3, 82 * 1.3, 30 * 1.3}));
    const PointF back = Photo::faceplatePoint({31 * 1.3, 251 * 1.3}, 1.3);
    QVERIFY(qFuzzyCompare(back.x, 28.0));
    QVERIFY(qFuzzyCompare(back.y, 243.0));
  }

  void knobs() {
    const auto& hp25 = CalculatorModel::hp25();
    QCOMPARE(Photo::powerKnobRect(hp25, false), (RectF{67, 90, 23, 13}));
    QCOMPARE(Photo::powerKnobRect(hp25, true), (RectF{80, 90, 23, 13}));
    QCOMPARE(Photo::modeKnobRect(hp25, false), (RectF{178, 90, 23, 13}));
    QCOMPARE(Photo::modeKnobRect(hp25, true), (RectF{190, 90, 23, 13}));
  }

  void labelPlate() {
    const BlueLabel label{"x²", RectF{151, 404, 38, 30}, true, false};
    const RectF plate = label.plate();
    QCOMPARE(plate.x, 152.0);
    QCOMPARE(plate.width, 0.9 * 36);
    QCOMPARE(plate.height, 0.36 * 30);
    QCOMPARE(plate.y, 404 + 30 - 0.36 * 30 - 0.5);
  }

  void labelColours() {
    QCOMPARE((BlueLabel{"", {}, false, false}.textColor()), Palette::blueLabel);
    QCOMPARE((BlueLabel{"", {}, true, false}.textColor()), Palette::blueLabelOnLight);
    QCOMPARE((BlueLabel{"", {}, true, true}.textColor()), (Rgba{0, 0, 0, 1}));
    QCOMPARE((BlueLabel{"", {}, true, true}.plateColor()), Palette::lightLabelBackground);
    QCOMPARE((BlueLabel{"", {}, false, true}.plateColor()), Palette::oliveLabelBackground);
    QCOMPARE((BlueLabel{"", {}, false, false}.plateColor()), (Rgba{0, 0, 0, 0.82}));
  }

  void labelsFollowTheModel() {
    const auto& hp27 = CalculatorModel::hp27();
    const BlueLabel upper = blueLabelFor(hp27, 11);
    QCOMPARE(upper.text, std::string("L.R."));
    QVERIFY(upper.black);
    QVERIFY(!upper.light);
    const BlueLabel lower = blueLabelFor(hp27, 2);
    QVERIFY(lower.light);
    QVERIFY(lower.black);

    const auto& hp22 = CalculatorModel::hp22();
    for (const auto& row : Keyboard::rows) {
      for (const int code : row) QVERIFY(!blueLabelShows(hp22, code, true, true, true));
    }
    const auto& hp25 = CalculatorModel::hp25();
    QVERIFY(blueLabelShows(hp25, 2, true, true, false));
    QVERIFY(blueLabelShows(hp25, 2, true, false, true));
    QVERIFY(!blueLabelShows(hp25, 2, true, false, false));
    QVERIFY(!blueLabelShows(hp25, 2, false, true, true));
    QVERIFY(!blueLabelShows(hp25, 11, true, true, true));
  }
};

QTEST_APPLESS_MAIN(GeometryTest)
#include "geometry_test.moc"
