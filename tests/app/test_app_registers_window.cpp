#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "app/app_context.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "window_fixture.h"
#include "menus/program_actions.h"
#include "menus/registers_window.h"
#include "models/calculator_model.h"
#include "programs/program_library.h"
#include "runtime/app_settings.h"
#include "runtime/calculator_engines.h"

using namespace brambling;

namespace {

const std::filesystem::path financeListing =
    std::filesystem::path(BRAMBLING_SOURCE_DIR) / "Resources" / "HP25ApplicationsFinance.txt";

QString utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class RegistersWindowTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private:
  int rowOf(const QString& name) {
    for (int row = 0; row < registersWindow().table()->rowCount(); ++row) {
      if (registersWindow().table()->item(row, 0)->text() == name) return row;
    }
    return -1;
  }

 private slots:
  void cleanup() { harness_.reset(); }

  // The registers in full, updated as keys are pressed, the last changed
  // ones marked (bold, and said so to a screen reader).
  void itShowsTheRegistersAndMarksTheLastChanged() {
    start();
    app().showRegistersWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&registersWindow()));
    QCOMPARE(registersWindow().windowTitle(), utf8("Registers — HP-25"));
    QCOMPARE(registersWindow().lines().mid(0, 5), QStringList({"X 0", "Y 0", "Z 0", "T 0", "LAST X 0"}));
    QCOMPARE(registersWindow().lines().size(), 13);
    QVERIFY(registersWindow().changedNames().isEmpty());

    click("4 enter 3");
    QTRY_COMPARE(registersWindow().lines()[0], QString("X 3"));
    click("sigma+");
    QTRY_VERIFY(registersWindow().lines().contains(utf8("R7 Σx 3")));
    QVERIFY(registersWindow().lines().contains(utf8("R6 Σx² 9")));
    QVERIFY(registersWindow().lines().contains(utf8("R5 Σxy 12")));
    QCOMPARE(registersWindow().changedNames(),
             QStringList({"X", "LAST X", utf8("R3 n"), utf8("R4 Σy"), utf8("R5 Σxy"), utf8("R6 Σx²"),
                          utf8("R7 Σx")}));
    const int r7 = rowOf(utf8("R7 Σx"));
    QVERIFY(r7 >= 0);
    QVERIFY(registersWindow().table()->item(r7, 1)->font().bold());
    QVERIFY(!registersWindow().table()->item(rowOf("R0"), 1)->font().bold());
    QCOMPARE(registersWindow().table()->item(r7, 0)->data(Qt::AccessibleTextRole).toString(),
             utf8("R7 Σx: 3, changed"));
    QCOMPARE(registersWindow().table()->item(rowOf("R0"), 1)->data(Qt::AccessibleTextRole).toString(),
             QString("R0: 0"));

    // Copy: the selected register, or all of them; Copy all: all, one a line.
    registersWindow().table()->selectRow(r7);
    registersWindow().copyButton()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), utf8("R7 Σx 3\n"));
    registersWindow().copyAllButton()->click();
    const QString all = QGuiApplication::clipboard()->text();
    QVERIFY(all.startsWith("X 1\nY 4\nZ 0\nT 0\nLAST X 3\nR0 0\n"));
    QCOMPARE(all.count('\n'), 13);

    // Values in full: ten digits.
    click("2 enter 3 /");
    QTRY_COMPARE(registersWindow().lines()[0], QString("X 0.6666666667"));
  }

  // Typing in the registers window keys the calculator; Escape closes it.
  void keysTypedThereGoToTheCalculator() {
    start();
    app().showRegistersWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&registersWindow()));
    registersWindow().table()->setFocus();
    QTest::keyClick(registersWindow().table(), Qt::Key_7);
    QCOMPARE(harness_->hp25Replica(CalculatorModel::hp25()).x(), 7.0);
    QTRY_COMPARE(registersWindow().lines()[0], QString("X 7"));
    QTest::keyClick(registersWindow().table(), Qt::Key_Escape);
    QVERIFY(!registersWindow().isVisible());
    QCOMPARE(harness_->store->getBool("registersWindowOpen"), std::optional<bool>(false));
  }

  // It follows the model on screen and its switches, and does nothing while
  // nothing changes.
  void itFollowsTheModelAndRestsWhileNothingChanges() {
    start();
    app().showRegistersWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&registersWindow()));
    QTest::qWait(50);
    const int refreshes = registersWindow().refreshCount();
    QTest::qWait(400);
    QCOMPARE(registersWindow().refreshCount(), refreshes);

    context().appSettings().setModelID(CalculatorModel::hp21().id);
    QTRY_COMPARE(registersWindow().lines(), QStringList({"X 0", "Y 0", "Z 0", "T 0", "M 0"}));
    QCOMPARE(registersWindow().windowTitle(), utf8("Registers — HP-21"));
    context().appSettings().setModelID(CalculatorModel::hp22().id);
    QTRY_VERIFY(registersWindow().lines().endsWith("FV 0"));
    context().engines().setPower(CalculatorModel::hp22(), false);
    QTRY_VERIFY(registersWindow().lines().isEmpty());
    QVERIFY(registersWindow().statusLabel()->text().contains("is off"));
    QVERIFY(!registersWindow().copyButton()->isEnabled());
  }

  // A running program: the window follows it and shows where it ends.
  void itFollowsARunningProgram() {
    start();
    const auto program = ProgramLibrary::parseFile(financeListing, ProgramMemory::hp25(), nullptr).front();
    app().programActions().load(program, CalculatorModel::hp25(), {}, "1  Compound interest");
    app().showRegistersWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&registersWindow()));
    click("1 0 0 0 enter 5 enter 1 0 r/s");
    QTRY_VERIFY_WITH_TIMEOUT(!context().engines().engine(CalculatorModel::hp25()).isRunning(), 10000);
    const auto& replica = harness_->hp25Replica(CalculatorModel::hp25());
    QTRY_COMPARE(registersWindow().lines()[0].toStdString(),
                 "X " + QString::number(replica.x(), 'g', 10).toStdString());
  }

  // Whether it was open is kept, and it opens again with the program.
  void itRemembersWhetherItWasOpen() {
    start();
    QVERIFY(app().registersWindow() == nullptr);
    app().showRegistersWindow();
    QCOMPARE(harness_->store->getBool("registersWindowOpen"), std::optional<bool>(true));
    registersWindow().closeButton()->click();
    QCOMPARE(harness_->store->getBool("registersWindowOpen"), std::optional<bool>(false));

    start({.preset = [](SettingsStore& store) { store.setBool("registersWindowOpen", true); }});
    QVERIFY(app().registersWindow() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&registersWindow()));
  }
};

QTEST_MAIN(RegistersWindowTest)
#include "test_app_registers_window.moc"
