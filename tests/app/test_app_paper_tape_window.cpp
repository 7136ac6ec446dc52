#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_context.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "window_fixture.h"
#include "menus/paper_tape_window.h"
#include "models/calculator_model.h"
#include "runtime/app_settings.h"
#include "runtime/paper_tape.h"

using namespace brambling;

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class PaperTapeWindowTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private:
 private slots:
  void cleanup() { harness_.reset(); }

  // The keys clicked on the calculator, each with the number after it;
  // Copy puts them on the clipboard, Save as text in a file, Clear empties.
  void itShowsTheLinesOfACalculationAndCopiesThem() {
    start();
    app().showPaperTapeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&paperTapeWindow()));
    QCOMPARE(paperTapeWindow().windowTitle(), utf8("Paper tape — HP-25"));
    QVERIFY(paperTapeWindow().lines().isEmpty());
    QVERIFY(!paperTapeWindow().copyButton()->isEnabled());

    click("2 enter 3 +");
    QTRY_COMPARE(paperTapeWindow().lines().size(), 4);
    QTRY_VERIFY(paperTapeWindow().lines().last().endsWith("5.00"));
    QVERIFY(paperTapeWindow().lines()[1].startsWith(utf8("ENTER↑")));
    QCOMPARE(paperTapeWindow().list()->item(3)->data(Qt::AccessibleTextRole).toString(),
             QString("+, gives 5.00"));

    paperTapeWindow().copyButton()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), utf8("2\t2\nENTER↑\t2.00\n3\t3\n+\t5.00\n"));

    const auto path = std::filesystem::temp_directory_path() / "brambling-paper-tape-test.txt";
    QVERIFY(!paperTapeWindow().saveTo(path.string()).has_value());
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    QCOMPARE(QString::fromStdString(written.str()), QGuiApplication::clipboard()->text());
    std::filesystem::remove(path);
    QVERIFY(paperTapeWindow().saveTo((path / "missing" / "tape.txt").string()).has_value());

    paperTapeWindow().clearButton()->click();
    QTRY_VERIFY(paperTapeWindow().lines().isEmpty());
  }

  // Each model keeps its own tape; the window shows the one on screen and
  // rests while nothing changes.
  void itFollowsTheModelAndRestsWhileNothingChanges() {
    start();
    app().showPaperTapeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&paperTapeWindow()));
    click(7);
    QTRY_COMPARE(paperTapeWindow().lines().size(), 1);
    QTest::qWait(50);
    const int refreshes = paperTapeWindow().refreshCount();
    QTest::qWait(200);
    QCOMPARE(paperTapeWindow().refreshCount(), refreshes);
    context().appSettings().setModelID(CalculatorModel::hp21().id);
    QTRY_COMPARE(paperTapeWindow().windowTitle(), utf8("Paper tape — HP-21"));
    QVERIFY(paperTapeWindow().lines().isEmpty());
    context().appSettings().setModelID(CalculatorModel::hp25().id);
    QTRY_COMPARE(paperTapeWindow().lines().size(), 1);
  }

  // Whether it was open is kept, and it opens again with the program.
  void itRemembersWhetherItWasOpen() {
    start();
    QVERIFY(app().paperTapeWindow() == nullptr);
    app().showPaperTapeWindow();
    QCOMPARE(harness_->store->getBool("paperTapeOpen"), std::optional<bool>(true));
    paperTapeWindow().closeButton()->click();
    QCOMPARE(harness_->store->getBool("paperTapeOpen"), std::optional<bool>(false));

    start({.preset = [](SettingsStore& store) { store.setBool("paperTapeOpen", true); }});
    QVERIFY(app().paperTapeWindow() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&paperTapeWindow()));
  }
};

QTEST_MAIN(PaperTapeWindowTest)
#include "test_app_paper_tape_window.moc"
