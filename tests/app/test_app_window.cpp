#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QtTest>

#include "app/app_context.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "runtime/engine_settings.h"
#include "window_fixture.h"
#include "replica/hp25/instruction_set.h"
#include "display/display_settings.h"
#include "localization/localization.h"
#include "menus/rom_files_dialog.h"
#include "menus/window_sizes.h"
#include "display/photo.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "replica/hp25/calculator.h"
#include "runtime/app_settings.h"
#include "microcode/microcode_bank.h"
#include "microcode/microcode_calculator.h"

using namespace brambling;
using apptest::Harness;

namespace {

// The display text without the blank cells at its end.
QString shown(const CalculatorView& view) {
  QString text = QString::fromStdString(view.displayText());
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

void sendKey(QWidget& target, QEvent::Type type, int key, const QString& text,
             bool autoRepeat = false, Qt::KeyboardModifiers modifiers = {},
             quint64 timestamp = 0) {
  QKeyEvent event(type, key, modifiers, text, autoRepeat);
  event.setTimestamp(timestamp);
  QApplication::sendEvent(&target, &event);
}

}  // namespace

class WindowTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private:
  MicrocodeCalculator& calculator(const CalculatorModel& m) { return context().bank()[m]; }
  HP25Calculator& replica(const CalculatorModel& m) { return harness_->hp25Replica(m); }

 private slots:
  void cleanup() { harness_.reset(); }

  void clickingKeysCalculatesOnTheReplicaWithoutROM() {
    start();
    QVERIFY(!view().usingMicrocode());
    QCOMPARE(harness_->activeCalculator(), nullptr);
    click("2 enter 3 +");
    QCOMPARE(shown(view()), QStringLiteral(" 5.00"));
  }

  void typingCalculatesAndIgnoresAutoRepeat() {
    start();
    sendKey(view(), QEvent::KeyPress, Qt::Key_2, QStringLiteral("2"));
    QCOMPARE(view().keyboardKey(), std::optional<int>(2));
    for (int i = 0; i < 3; ++i) {
      sendKey(view(), QEvent::KeyRelease, Qt::Key_2, QStringLiteral("2"), true);
      sendKey(view(), QEvent::KeyPress, Qt::Key_2, QStringLiteral("2"), true);
    }
    QCOMPARE(view().keyboardKey(), std::optional<int>(2));
    sendKey(view(), QEvent::KeyRelease, Qt::Key_2, QStringLiteral("2"));
    QTRY_COMPARE(view().keyboardKey(), std::nullopt);
    QTest::keyClick(&view(), Qt::Key_Return);
    QTest::keyClick(&view(), Qt::Key_3);
    QTest::keyClick(&view(), Qt::Key_Plus);
    QCOMPARE(shown(view()), QStringLiteral(" 5.00"));
  }

  // Under X11 Qt does not always flag a repeat (it looks for the press only
  // among the events already read); the repeats of a held key then arrive as
  // unflagged release/press pairs, each pair sharing one timestamp.
  void unflaggedRepeatsOfAHeldKeyPressNothingAgain() {
    start();
    const QString seven = QStringLiteral("7");
    sendKey(view(), QEvent::KeyPress, Qt::Key_7, seven, false, {}, 1000);
    for (quint64 t = 1660; t < 2500; t += 40) {
      sendKey(view(), QEvent::KeyRelease, Qt::Key_7, seven, false, {}, t);
      sendKey(view(), QEvent::KeyPress, Qt::Key_7, seven, false, {}, t);
    }
    // Shown held, also once the time a release waits for its repeat is over.
    QTest::qWait(2 * CalculatorView::keyReleaseGraceMilliseconds);
    QCOMPARE(view().keyboardKey(), std::optional<int>(7));
    sendKey(view(), QEvent::KeyRelease, Qt::Key_7, seven, false, {}, 2530);
    QTRY_COMPARE(view().keyboardKey(), std::nullopt);
    QCOMPARE(shown(view()), QStringLiteral(" 7."));

    // Two quick strokes of their own are two keys, also within that time,
    // and so are strokes without timestamps.
    sendKey(view(), QEvent::KeyPress, Qt::Key_7, seven, false, {}, 3000);
    sendKey(view(), QEvent::KeyRelease, Qt::Key_7, seven, false, {}, 3010);
    sendKey(view(), QEvent::KeyPress, Qt::Key_7, seven, false, {}, 3020);
    sendKey(view(), QEvent::KeyRelease, Qt::Key_7, seven, false, {}, 3030);
    QTest::keyClick(&view(), Qt::Key_7);
    QTest::keyClick(&view(), Qt::Key_7);
    QTRY_COMPARE(view().keyboardKey(), std::nullopt);
    QCOMPARE(shown(view()), QStringLiteral(" 77777."));

    // A flagged press after an unflagged release continues the hold too.
    const QString eight = QStringLiteral("8");
    sendKey(view(), QEvent::KeyPress, Qt::Key_8, eight, false, {}, 4000);
    sendKey(view(), QEvent::KeyRelease, Qt::Key_8, eight, false, {}, 4660);
    sendKey(view(), QEvent::KeyPress, Qt::Key_8, eight, true, {}, 4661);
    QTest::qWait(2 * CalculatorView::keyReleaseGraceMilliseconds);
    QCOMPARE(view().keyboardKey(), std::optional<int>(8));
    sendKey(view(), QEvent::KeyRelease, Qt::Key_8, eight, false, {}, 4700);
    QTRY_COMPARE(view().keyboardKey(), std::nullopt);
    QCOMPARE(shown(view()), QStringLiteral(" 777778."));
  }

  void keysWithCommandModifiersPassOn_data() {
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl") << int(Qt::ControlModifier);
    QTest::newRow("Alt") << int(Qt::AltModifier);
    QTest::newRow("Meta") << int(Qt::MetaModifier);
  }
  void keysWithCommandModifiersPassOn() {
    QFETCH(int, modifiers);
    start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::KeyboardModifiers(modifiers),
                    QStringLiteral("7"));
    QApplication::sendEvent(&view(), &press);
    QVERIFY(!press.isAccepted());
    QCOMPARE(view().keyboardKey(), std::nullopt);
    QCOMPARE(shown(view()), QStringLiteral(" 0.00"));
  }

  void backspaceClearsAndShiftedLettersPassOn() {
    start();
    QTest::keyClick(&view(), Qt::Key_8);
    QTest::keyClick(&view(), Qt::Key_Backspace);
    QCOMPARE(shown(view()), QStringLiteral(" 0.00"));
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_C, Qt::ShiftModifier, QStringLiteral("C"));
    QApplication::sendEvent(&view(), &shifted);
    QVERIFY(!shifted.isAccepted());
  }

  void keyUpReleasesOnlyTheRememberedKey() {
    start();
    sendKey(view(), QEvent::KeyPress, Qt::Key_5, QStringLiteral("5"));
    sendKey(view(), QEvent::KeyRelease, Qt::Key_6, QStringLiteral("6"));
    QCOMPARE(view().keyboardKey(), std::optional<int>(5));
    // Released with Shift now held: still the same physical key.
    sendKey(view(), QEvent::KeyRelease, Qt::Key_5, QStringLiteral("5"), false,
            Qt::ShiftModifier);
    QTRY_COMPARE(view().keyboardKey(), std::nullopt);
  }

  void microcodeServesWhenItsROMIsThere() {
    start({.roms = Harness::ROMs::firmware});
    QVERIFY(view().usingMicrocode());
    QCOMPARE(harness_->activeCalculator(), &calculator(CalculatorModel::hp25()));
    const QString before = shown(view());
    // A key held long enough for the firmware to read it changes the display.
    QTest::mousePress(&view(), Qt::LeftButton, {}, view().keyCenter(5).toPoint());
    QTRY_VERIFY(shown(view()) != before);
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, view().keyCenter(5).toPoint());

    context().engineSettings().setUseMicrocode(false);
    QVERIFY(!view().usingMicrocode());
    QCOMPARE(harness_->activeCalculator(), nullptr);
    // Every model has a simulation, so the choice holds for each: the HP-22
    // runs its simulation and no microcode calculator ticks.
    context().appSettings().setModelID("hp22");
    QVERIFY(!view().usingMicrocode());
    QCOMPARE(harness_->servingReplica(), context().replicas()[CalculatorModel::hp22()]);
    QCOMPARE(harness_->activeCalculator(), nullptr);
    for (const auto& [id, calc] : context().bank().calculators()) QVERIFY(!calc->isActive());
  }

  // No HP-21 ROM: the HP-21 is lit and calculates on its replica, with its
  // own keys, letters and DEG/RAD switch; no microcode calculator ticks.
  void theHP21IsLitOnItsReplicaWithoutROM() {
    start();
    context().appSettings().setModelID("hp21");
    const CalculatorModel& hp21 = CalculatorModel::hp21();
    QVERIFY(!view().usingMicrocode());
    QCOMPARE(harness_->servingReplica(), context().replicas()[hp21]);
    QCOMPARE(harness_->activeCalculator(), nullptr);
    QVERIFY(!view().isTicking());
    QCOMPARE(shown(view()), QStringLiteral(" 0.00"));
    // 3 ENTER↑ 4, blue →P: the hypotenuse.
    click("3 enter 4 g ->p");
    QCOMPARE(shown(view()), QStringLiteral(" 5.00"));
    // Typed: 7, "s" is STO (key 24), Backspace CLx, "r" RCL (key 25).
    for (const auto& [key, text] : std::vector<std::pair<Qt::Key, QString>>{
             {Qt::Key_7, "7"}, {Qt::Key_S, "s"}, {Qt::Key_Backspace, ""}, {Qt::Key_R, "r"}}) {
      sendKey(view(), QEvent::KeyPress, key, text);
      sendKey(view(), QEvent::KeyRelease, key, text);
    }
    QCOMPARE(shown(view()), QStringLiteral(" 7.00"));
    // The switch to RAD: blue TAN⁻¹ of 1 gives π/4.
    QVERIFY(!harness_->servingReplica()->modeSwitchRight());
    click(view().modeSwitchCenter());
    QVERIFY(harness_->servingReplica()->modeSwitchRight());
    QVERIFY(calculator(hp21).modeSwitchRight());
    click("1 g atan");
    QCOMPARE(shown(view()), QStringLiteral(" 0.79"));
    // The power switch blanks it; switched on again it starts afresh.
    click(view().powerSwitchCenter());
    QCOMPARE(shown(view()), QString());
    click(view().powerSwitchCenter());
    QCOMPARE(shown(view()), QStringLiteral(" 0.00"));
  }

  // A key pressed while a replica program runs stops the program at once
  // and does nothing else: it is neither typed nor carried out; the display
  // shows X again and the run timer stays quiet.
  void aKeyStopsARunningReplicaProgram() {
    start();
    HP25Calculator& hp25 = replica(CalculatorModel::hp25());
    QCOMPARE(hp25.setProgram({*HP25InstructionSet::step({1}), *HP25InstructionSet::step({KeyCode::plus}),
                              *HP25InstructionSet::step({KeyCode::gto, 1})}),
             std::nullopt);
    click(KeyCode::runStop);
    QVERIFY(hp25.isRunning());
    QCOMPARE(shown(view()), QString());
    QTRY_VERIFY(hp25.x() >= 2);
    click(5);
    QVERIFY(!hp25.isRunning());
    const double stoppedAt = hp25.x();
    QCOMPARE(shown(view()), QStringLiteral(" %1.00").arg(stoppedAt));
    QTest::qWait(300);
    QCOMPARE(hp25.x(), stoppedAt);
    // Typed keys stop it the same way.
    click(KeyCode::runStop);
    QTRY_VERIFY(hp25.x() >= stoppedAt + 2);
    sendKey(view(), QEvent::KeyPress, Qt::Key_7, QStringLiteral("7"));
    sendKey(view(), QEvent::KeyRelease, Qt::Key_7, QStringLiteral("7"));
    QVERIFY(!hp25.isRunning());
    QCOMPARE(shown(view()), QStringLiteral(" %1.00").arg(hp25.x()));
    // The next key is the calculator's again.
    click(7);
    QCOMPARE(shown(view()), QStringLiteral(" 7."));
  }

  void powerSwitchTurnsBothEnginesOff() {
    start();
    context().appSettings().setModelID("hp25c");
    click(view().powerSwitchCenter());
    QVERIFY(!calculator(CalculatorModel::hp25c()).isOn());
    QVERIFY(!replica(CalculatorModel::hp25c()).isOn());
    QCOMPARE(shown(view()), QString());
    // The knob slides to the off position.
    QTRY_COMPARE(view().powerKnobX(CalculatorModel::hp25c()),
                 CalculatorModel::hp25c().powerKnobOff);
    click(view().powerSwitchCenter());
    QVERIFY(calculator(CalculatorModel::hp25c()).isOn());
    QVERIFY(replica(CalculatorModel::hp25c()).isOn());
  }

  void modeSwitchFeedsBothEngines() {
    start();
    const CalculatorModel& hp25 = CalculatorModel::hp25();
    const bool wasRight = calculator(hp25).modeSwitchRight();
    click(view().modeSwitchCenter());
    QCOMPARE(calculator(hp25).modeSwitchRight(), !wasRight);
    QCOMPARE(replica(hp25).modeSwitchRight(), !wasRight);
  }

  // The HP-25 and HP-25C have a replica each: moving a switch of one leaves
  // the other as it was, and each follows its own model's knobs.
  void eachModelKeepsItsOwnReplicaSwitches_data() {
    QTest::addColumn<bool>("power");
    QTest::newRow("power switch") << true;
    QTest::newRow("mode switch") << false;
  }
  void eachModelKeepsItsOwnReplicaSwitches() {
    QFETCH(bool, power);
    start();
    click(power ? view().powerSwitchCenter() : view().modeSwitchCenter());
    const CalculatorModel& hp25 = CalculatorModel::hp25();
    const CalculatorModel& hp25c = CalculatorModel::hp25c();
    QCOMPARE(replica(hp25).isOn(), !power);
    QCOMPARE(replica(hp25).modeSwitchRight(), power);
    context().appSettings().setModelID("hp25c");
    QVERIFY(replica(hp25c).isOn());
    QVERIFY(replica(hp25c).modeSwitchRight());
    for (const CalculatorModel* m : {&hp25, &hp25c}) {
      QCOMPARE(replica(*m).isOn(), calculator(*m).isOn());
      QCOMPARE(replica(*m).modeSwitchRight(), calculator(*m).modeSwitchRight());
    }
  }

  // Each model's replica and microcode calculator keep their own state while
  // the engine or the model changes back and forth.
  void switchingEngineOrModelLosesNothing() {
    start({.roms = Harness::ROMs::firmware});
    context().engineSettings().setUseMicrocode(false);
    click(7);
    QCOMPARE(shown(view()), QStringLiteral(" 7."));
    context().appSettings().setModelID("hp25c");
    click(3);
    QCOMPARE(shown(view()), QStringLiteral(" 3."));
    context().engineSettings().setUseMicrocode(true);
    QVERIFY(view().usingMicrocode());
    context().engineSettings().setUseMicrocode(false);
    QCOMPARE(shown(view()), QStringLiteral(" 3."));
    context().appSettings().setModelID("hp25");
    QCOMPARE(shown(view()), QStringLiteral(" 7."));
    QCOMPARE(replica(CalculatorModel::hp25()).x(), 7.0);
    QCOMPARE(replica(CalculatorModel::hp25c()).x(), 3.0);
  }

  void theHP27ModeSwitchAreaDoesNothing() {
    start();
    context().appSettings().setModelID("hp27");
    const CalculatorModel& hp27 = CalculatorModel::hp27();
    const bool right = calculator(hp27).modeSwitchRight();
    const QPoint position = calculatorWindow().pos();
    click(view().modeSwitchCenter());
    QCOMPARE(calculator(hp27).modeSwitchRight(), right);
    QCOMPARE(calculatorWindow().pos(), position);
  }

  void twoModelChangesWithinTheHandOverEndOnTheSecond() {
    start({.roms = Harness::ROMs::firmware});
    context().appSettings().setModelID("hp21");
    QCOMPARE(view().incomingModelID(), std::optional<std::string>("hp21"));
    QTest::qWait(100);
    context().appSettings().setModelID("hp29c");
    QTRY_VERIFY_WITH_TIMEOUT(!view().incomingModelID().has_value(), 5000);
    QCOMPARE(view().shownModelID(), std::string("hp29c"));
    // Keys and display serve the new model at once, also during the fade.
    QCOMPARE(harness_->activeCalculator(), &calculator(CalculatorModel::hp29c()));
    QCOMPARE(harness_->servingReplica(), nullptr);
  }

  // On the first start the window takes the largest offered size its screen
  // has room for; a stored size too large for the screen steps down.
  void theWindowFitsItsScreen_data() {
    QTest::addColumn<int>("stored");
    QTest::newRow("first start") << 0;
    QTest::newRow("stored 200") << 200;
    QTest::newRow("stored 100") << 100;
    QTest::newRow("stored 75, not offered") << 75;
  }

  void theWindowFitsItsScreen() {
    QFETCH(int, stored);
    start({.preset = [stored](SettingsStore& store) {
      if (stored) store.setInteger("zoom", stored);
    }});
    const QRect available = calculatorWindow().screen()->availableGeometry();
    const int expected =
        fittingWindowSize(available.width(), available.height(), stored ? stored : windowSizes.back());
    QCOMPARE(context().displaySettings().zoom(), expected);
    QCOMPARE(calculatorWindow().size(), CalculatorWindow::sizeFor(expected));
    QVERIFY(calculatorWindow().height() <= available.height());
    QVERIFY(available.contains(calculatorWindow().geometry()));
    QCOMPARE(harness_->store->getInteger("zoom"), std::optional<std::int64_t>(expected));
    // Sizes too large for the screen are offered disabled.
    QVERIFY(calculatorWindow().fitsScreen(expected));
    QVERIFY(!calculatorWindow().fitsScreen(windowSizes.back()) || expected == windowSizes.back());
  }

  // The buttons show while the pointer is anywhere in the case's upper-left
  // corner above the display, not only right by them.
  void theWholeCornerShowsTheWindowButtons() {
    start();
    WindowButtons& buttons = calculatorWindow().buttons();
    const double displayTop = Photo::placed(Photo::displayWindow, view().scale()).y;
    for (const QPoint corner : {QPoint(3, 3), QPoint(calculatorWindow().width() / 2 - 4, 4),
                                QPoint(4, int(displayTop) - 2)}) {
      QTest::mouseMove(&view(), QPoint(200, 400));
      QTRY_VERIFY(buttons.buttonsHidden());
      QTest::mouseMove(&view(), corner);
      QVERIFY2(buttons.pointerInside(), qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    }
    QTest::mouseMove(&view(), QPoint(calculatorWindow().width() - 10, 6));
    QVERIFY(!buttons.pointerInside());
  }

  // Each key's tooltip names it and the computer keys that press it.
  void keyTooltipsTellTheComputerKeys() {
    start();
    QCOMPARE(view().keyToolTip(view().keyCenter(KeyCode::sto)), QString("STO\nKey: s"));
    QCOMPARE(view().keyToolTip(view().keyCenter(KeyCode::chs)), QString("CHS\nKey: c"));
    QCOMPARE(view().keyToolTip(QPointF(3, 3)), QString());
    context().localization().setLanguage(Language::german);
    QCOMPARE(view().keyToolTip(view().keyCenter(KeyCode::runStop)), QString("R/S\nTaste: Leertaste"));
  }

  void theWindowStartsCentredAtTheStoredZoom() {
    start({.preset = [](SettingsStore& store) { store.setInteger("zoom", 60); }});
    QCOMPARE(calculatorWindow().size(), CalculatorWindow::sizeFor(60));
    const QRect available = calculatorWindow().screen()->availableGeometry();
    QVERIFY(qAbs(calculatorWindow().geometry().center().x() - available.center().x()) <= 1);
    QVERIFY(calculatorWindow().geometry().top() >= available.top());
    QVERIFY(calculatorWindow().testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(calculatorWindow().windowFlags() & Qt::FramelessWindowHint);
  }

  // No ROM files: the HP-22 and HP-27 are lit and calculate on their
  // simulations, with their own keys and letters; solving for i runs from
  // the ticks without holding the window, and an idle calculator costs no
  // time: no microcode calculator is active and nothing wants ticks.
  void theHP22AndHP27AreLitOnTheirReplicasWithoutROM() {
    start();
    context().appSettings().setModelID("hp22");
    const CalculatorModel& hp22 = CalculatorModel::hp22();
    QVERIFY(!view().usingMicrocode());
    QCOMPARE(harness_->servingReplica(), context().replicas()[hp22]);
    QVERIFY(view().romHintRect().isEmpty());
    QCOMPARE(view().powerKnobX(hp22), hp22.powerKnobOn);
    QVERIFY(!view().isTicking());
    QCOMPARE(shown(view()), QStringLiteral(" 0.00"));
    // 36 n, 332.14 PMT, 10000 PV, i: 1 % a month, found step by step.
    click("3 6 n 3 3 2 . 1 4 pmt 1 0 0 0 0 pv i");
    QVERIFY(harness_->servingReplica()->isRunning());
    QCOMPARE(shown(view()), QString());
    QVERIFY(view().isTicking());
    QTRY_VERIFY_WITH_TIMEOUT(!harness_->servingReplica()->isRunning(), 20000);
    QCOMPARE(shown(view()), QStringLiteral(" 1.00"));
    QTRY_VERIFY(!view().isTicking());
    // Typed: 2, "f" the gold key (25), "*": the gold × is √x.
    for (const auto& [key, text] : std::vector<std::pair<Qt::Key, QString>>{
             {Qt::Key_2, "2"}, {Qt::Key_F, "f"}, {Qt::Key_Asterisk, "*"}}) {
      sendKey(view(), QEvent::KeyPress, key, text);
      sendKey(view(), QEvent::KeyRelease, key, text);
    }
    QCOMPARE(shown(view()), QStringLiteral(" 1.41"));

    context().appSettings().setModelID("hp27");
    const CalculatorModel& hp27 = CalculatorModel::hp27();
    QVERIFY(!view().usingMicrocode());
    QCOMPARE(harness_->servingReplica(), context().replicas()[hp27]);
    QVERIFY(view().romHintRect().isEmpty());
    QCOMPARE(view().powerKnobX(hp27), hp27.powerKnobOn);
    // 2, f, 2: √2.
    click("2 f sqrt");
    QCOMPARE(shown(view()), QStringLiteral(" 1.41"));
    QCOMPARE(harness_->activeCalculator(), nullptr);
    QVERIFY(!view().isTicking());
  }

  // Every model has a simulation: without any ROM file none is dark, none
  // shows the ROM hint, every power switch stands at ON.
  void withoutROMFilesNoModelIsDark() {
    start();
    for (const CalculatorModel& m : CalculatorModel::all()) {
      context().appSettings().setModelID(m.id);
      QVERIFY2(view().canRun(m), m.id.c_str());
      QVERIFY2(view().romHintRect().isEmpty(), m.id.c_str());
      QTRY_COMPARE(view().powerKnobX(m), m.powerKnobOn);
      QVERIFY2(!shown(view()).isEmpty(), m.id.c_str());
    }
  }

  void modelsThatRunShowNoHint() {
    start({.roms = Harness::ROMs::firmware});
    for (const CalculatorModel& m : CalculatorModel::all()) {
      context().appSettings().setModelID(m.id);
      QVERIFY2(view().canRun(m), m.id.c_str());
      QVERIFY2(view().romHintRect().isEmpty(), m.id.c_str());
      QCOMPARE(view().powerKnobX(m), m.powerKnobOn);
    }
  }

  void zoomResizesKeepingTheTopLeftCorner() {
    start();
    context().displaySettings().setZoom(100);
    calculatorWindow().move(40, 60);
    QCOMPARE(calculatorWindow().size(), CalculatorWindow::sizeFor(100));
    QCOMPARE(calculatorWindow().size(), QSize(375, 723));
    context().displaySettings().setZoom(50);
    QCOMPARE(calculatorWindow().size(), QSize(188, 362));
    QCOMPARE(calculatorWindow().pos(), QPoint(40, 60));
    QCOMPARE(view().size(), calculatorWindow().size());
  }

  void windowButtonsSitAtTheCornerAndFade() {
    start();
    context().displaySettings().setZoom(100);
    WindowButtons& buttons = calculatorWindow().buttons();
    QCOMPARE(buttons.center(WindowButtons::Button::close), QPointF(39, 27.95));
    QCOMPARE(buttons.center(WindowButtons::Button::minimize), QPointF(59, 27.95));
    QVERIFY(buttons.buttonsHidden());
    QVERIFY(!buttons.buttonAt(QPointF(39, 28)));

    QTest::mouseMove(&view(), QPoint(45, 28));
    QVERIFY(buttons.pointerInside());
    QTRY_COMPARE(buttons.buttonOpacity(), 1.0);
    QCOMPARE(buttons.buttonAt(QPointF(39, 28)), WindowButtons::Button::close);
    QCOMPARE(buttons.buttonAt(QPointF(59, 28)), WindowButtons::Button::minimize);

    QTest::mouseMove(&view(), QPoint(200, 400));
    QVERIFY(!buttons.pointerInside());
    QTest::mouseMove(&view(), QPoint(45, 28));  // back during the fade-out
    QTest::qWait(2 * WindowButtons::fadeMilliseconds);
    QVERIFY(!buttons.buttonsHidden());
    QTest::mouseMove(&view(), QPoint(200, 400));
    QTRY_VERIFY(buttons.buttonsHidden());

    context().displaySettings().setZoom(50);
    QCOMPARE(buttons.center(WindowButtons::Button::close), QPointF(19.5, 13.975));
    QCOMPARE(buttons.center(WindowButtons::Button::minimize), QPointF(39.5, 13.975));
  }

  void minimizeButtonMinimizes() {
    start();
    const QPoint button = calculatorWindow().buttons().center(WindowButtons::Button::minimize).toPoint();
    QTest::mouseMove(&view(), button);
    QTRY_COMPARE(calculatorWindow().buttons().buttonOpacity(), 1.0);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, button);
    QTRY_VERIFY(calculatorWindow().isMinimized());
  }

  void contextMenuListsTheModels() {
    start();
    QMenu menu;
    view().fillContextMenu(menu);
    const auto actions = menu.actions();
    const qsizetype models = qsizetype(CalculatorModel::all().size());
    QVERIFY(actions.size() > models);  // the menus' items follow
    for (qsizetype i = 0; i < models; ++i) {
      const CalculatorModel& m = CalculatorModel::all()[std::size_t(i)];
      QCOMPARE(actions[i]->text(), QString::fromStdString(m.name));
      QCOMPARE(actions[i]->isChecked(), m.id == "hp25");
      // Radio items: one exclusive group.
      QVERIFY(actions[i]->actionGroup() && actions[i]->actionGroup()->isExclusive());
      QCOMPARE(actions[i]->actionGroup(), actions[0]->actionGroup());
    }
    actions[models - 1]->trigger();
    QCOMPARE(context().appSettings().modelID(), CalculatorModel::all().back().id);

    bool extended = false;
    view().setMenuExtension([&](QMenu& m) {
      extended = m.actions().size() == models;
      m.addSeparator();
    });
    QMenu again;
    view().fillContextMenu(again);
    QVERIFY(extended);
    QCOMPARE(again.actions()[models - 1]->isChecked(), true);
  }

  // The context menu takes the mouse: a key held by the left button is let
  // go, so it neither stays held nor swallows the next click.
  void aContextMenuLetsGoOfAKeyHeldByTheMouse() {
    start();
    QTest::mousePress(&view(), Qt::LeftButton, {}, view().keyCenter(2).toPoint());
    QTimer::singleShot(0, this, [] {
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    QTest::mousePress(&view(), Qt::RightButton, {}, view().keyCenter(2).toPoint());
    click(3);
    const QString entered = shown(view());
    QVERIFY2(entered.startsWith(QStringLiteral(" 23")), qPrintable(entered));
    // The late releases change nothing.
    QTest::mouseRelease(&view(), Qt::RightButton, {}, view().keyCenter(2).toPoint());
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, view().keyCenter(2).toPoint());
    QCOMPARE(shown(view()), entered);
  }

  void optionShowsLabelsUntilTheWindowIsLeft() {
    start();
    sendKey(view(), QEvent::KeyPress, Qt::Key_Alt, QString(), false, Qt::AltModifier);
    QVERIFY(view().optionDown());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&view(), &deactivate);
    QVERIFY(!view().optionDown());
  }

  void hoverRecordsTheKeyUnderThePointer() {
    start();
    QTest::mouseMove(&view(), view().keyCenter(KeyCode::sto).toPoint());
    QCOMPARE(view().hoveredKey(), std::optional<int>(KeyCode::sto));
    QTest::mouseMove(&view(), view().powerSwitchCenter().toPoint());
    QCOMPARE(view().hoveredKey(), std::nullopt);
  }
};

QTEST_MAIN(WindowTest)
#include "test_app_window.moc"
