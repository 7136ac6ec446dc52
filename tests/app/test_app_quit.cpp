#include <QMenu>
#include <QtTest>
#include <csignal>
#include <functional>

#include "app/app_context.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "app/quit_signals.h"
#include "window_fixture.h"
#include "menus/menu_bar.h"
#include "models/calculator_model.h"
#include "replica/replica_bank.h"
#include "runtime/app_settings.h"
#include "microcode/microcode_bank.h"
#include "microcode/microcode_calculator.h"

using namespace brambling;
using apptest::Harness;

Q_DECLARE_METATYPE(std::function<void(brambling::Application&)>)

namespace {

using Ending = std::function<void(Application&)>;

bool allZero(const Bytes& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

// Every orderly way out writes the continuous memory of a continuous-memory
// calculator into the settings store.
class QuitTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private slots:
  void cleanup() { harness_.reset(); }

  void everyWayOutSavesContinuousMemory_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("quit") << Ending([](Application&) { QCoreApplication::quit(); });
    QTest::newRow("Ctrl+Q") << Ending([](Application& app) {
      QTest::keyClick(&app.window().view(), Qt::Key_Q, Qt::ControlModifier);
    });
    if (Menus::contextMenuCarriesMenuBar()) {
      QTest::newRow("context menu Quit") << Ending([](Application& app) {
        QMenu menu;
        app.window().view().fillContextMenu(menu);
        menu.actions().last()->trigger();
      });
    }
    QTest::newRow("window manager close") << Ending([](Application& app) { app.window().close(); });
    QTest::newRow("close button") << Ending([](Application& app) {
      CalculatorView& view = app.window().view();
      const QPoint button = app.window().buttons().center(WindowButtons::Button::close).toPoint();
      QTest::mouseClick(&view, Qt::LeftButton, {}, button);
    });
    for (const int s : QuitSignals::handledSignals()) {
      QTest::newRow(qPrintable(QStringLiteral("signal %1").arg(s)))
          << Ending([s](Application&) { std::raise(s); });
    }
  }

  void everyWayOutSavesContinuousMemory() {
    QFETCH(Ending, ending);
    start({.roms = Harness::ROMs::firmware, .model = "hp25c"});
    const std::string key = MicrocodeCalculator::ramKey(CalculatorModel::hp25c());
    QVERIFY(!harness_->store->getBytes(key));

    // The firmware logs a key in a data register once it has read it.
    const std::string before = view().displayText();
    QTest::mousePress(&view(), Qt::LeftButton, {}, view().keyCenter(7).toPoint());
    QTRY_VERIFY(view().displayText() != before);
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, view().keyCenter(7).toPoint());

    // Bring the window buttons up for the close button (from elsewhere, as
    // the previous row left the pointer on it).
    QTest::mouseMove(&view(), QPoint(200, 400));
    QTest::mouseMove(&view(), calculatorWindow().buttons().center(WindowButtons::Button::close).toPoint());
    QTRY_COMPARE(calculatorWindow().buttons().buttonOpacity(), 1.0);

    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(20000);
    QTimer::singleShot(0, &app(), [&] { ending(app()); });
    QCOMPARE(QCoreApplication::exec(), 0);

    const auto saved = harness_->store->getBytes(key);
    QVERIFY(saved.has_value());
    QCOMPARE(saved->size(), std::size_t(CalculatorModel::hp25c().ramRegisters * 7));
    QVERIFY(!allZero(*saved));
  }

  // A quit signal ends the program while a modal window is open, and
  // continuous memory is saved as on any other way out.
  void aSignalQuitsThroughAModalWindow_data() {
    QTest::addColumn<int>("signalNumber");
    for (const int s : QuitSignals::handledSignals()) {
      QTest::newRow(qPrintable(QStringLiteral("signal %1").arg(s))) << s;
    }
  }

  void aSignalQuitsThroughAModalWindow() {
    QFETCH(int, signalNumber);
    const std::string key = ReplicaBank::memoryKey(CalculatorModel::hp25c());
    start({.model = "hp25c"});
    QVERIFY(!harness_->store->getBytes(key));
    click("4 2 sto 3");

    bool modal = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
      if (!QApplication::activeModalWidget()) return;
      watch.stop();
      modal = true;
      std::raise(signalNumber);
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(20000);
    QTimer::singleShot(0, &app(), [&] {
      watch.start();
      app().openListing(std::filesystem::path(harness_->dir.filePath("missing.txt").toStdString()));
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(modal);
    QVERIFY(harness_->store->getBytes(key).has_value());
    QVERIFY(!QApplication::activeModalWidget());
  }

  // Without ROM files the HP-25C runs on its replica, whose program and
  // registers come back after quitting; the HP-25's replica keeps nothing.
  void theReplicaHP25CComesBackAfterQuitting() {
    const CalculatorModel& hp25c = CalculatorModel::hp25c();
    const std::string key = ReplicaBank::memoryKey(hp25c);
    start({.model = hp25c.id});
    QVERIFY(!view().usingMicrocode());
    click("4 2 sto 3");
    QTimer::singleShot(0, &app(), [&] {
      QTest::keyClick(&view(), Qt::Key_Q, Qt::ControlModifier);
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(harness_->store->getBytes(key));
    QVERIFY(!harness_->store->getBytes(ReplicaBank::memoryKey(CalculatorModel::hp25())));
    const Bytes saved = *harness_->store->getBytes(key);

    launch({.model = hp25c.id, .preset = [&](SettingsStore& store) { store.setBytes(key, saved); }});
    QCOMPARE(harness_->hp25Replica(hp25c).storage()[3], 42.0);
    QCOMPARE(harness_->hp25Replica(CalculatorModel::hp25()).storage()[3], 0.0);
  }
};

QTEST_MAIN(QuitTest)
#include "test_app_quit.moc"
