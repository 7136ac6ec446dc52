#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/app_context.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "window_fixture.h"
#include "menus/program_actions.h"
#include "menus/program_window.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "programs/program_library.h"
#include "programs/program_notes.h"
#include "platform/files.h"
#include "replica/display_format.h"
#include "replica/replica_bank.h"
#include "runtime/app_settings.h"
#include "runtime/calculator_engines.h"

using namespace brambling;
using apptest::Harness;

namespace {

const std::filesystem::path financeListing =
    std::filesystem::path(BRAMBLING_SOURCE_DIR) / "Resources" / "HP25ApplicationsFinance.txt";

}  // namespace

class ProgramWindowTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private:
  // Loads program 1 of the shipped finance listing as Load application does.
  void loadCompoundInterest(const CalculatorModel& model = CalculatorModel::hp25()) {
    const auto program = ProgramLibrary::parseFile(financeListing, ProgramMemory::hp25(), nullptr).front();
    app().programActions().load(program, model,
                                ProgramLibrary::notesInFile(financeListing, ProgramMemory::hp25(), program),
                                "1  Compound interest");
  }

  void expectCompoundInterestShown() {
    QCOMPARE(programWindow().titleLabel()->text(), QString("1  Compound interest"));
    const auto notes = ProgramLibrary::notes(latin1ToUtf8(readFileBytes(financeListing).value_or("")),
                                             ProgramMemory::hp25());
    QVERIFY(!notes.empty() && !notes.front().empty());
    QCOMPARE(programWindow().notesView()->toPlainText().toStdString(), notes.front());
  }

 private slots:
  void cleanup() { harness_.reset(); }

  // Typing in the program window keys the calculator, through the same key
  // map and auto-repeat filter; the window's own keys stay its own.
  void keysTypedInTheProgramWindowGoToTheCalculator() {
    start();
    app().showProgramWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&programWindow()));
    programWindow().listing()->setFocus();
    const auto type = [&](QWidget* target, Qt::Key key, const QString& text, bool repeat = false) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, repeat);
      QApplication::sendEvent(target, &release);
    };
    type(programWindow().listing(), Qt::Key_1, "1");
    type(programWindow().listing(), Qt::Key_2, "2");
    type(programWindow().notesView(), Qt::Key_C, "c");  // CHS
    QCOMPARE(QString::fromStdString(view().displayText()).simplified(), QString("-12."));
    // s (STO) 3 stores it: the display shows the number again, register 3 holds it.
    type(programWindow().copyButton(), Qt::Key_S, "s");
    type(programWindow().copyButton(), Qt::Key_3, "3");
    QCOMPARE(harness_->hp25Replica(CalculatorModel::hp25()).x(), -12.0);
    // Escape is still the window's: it closes.
    QTest::keyClick(programWindow().listing(), Qt::Key_Escape);
    QVERIFY(!programWindow().isVisible());
  }

  void theListingShowsTheLoadedProgramWithItsInstructions() {
    start();
    loadCompoundInterest();
    app().showProgramWindow();
    QVERIFY(programWindow().isVisible());
    QCOMPARE(programWindow().titleLabel()->text(), QString("1  Compound interest"));
    const QString notes = programWindow().notesView()->toPlainText();
    QVERIFY(notes.startsWith("Finance: four programs for the HP-25 and HP-25C."));
    QVERIFY(notes.contains("Key in  present value ENTER rate per period ENTER number of periods"));
    QVERIFY(!notes.contains("PROGRAM"));
    // Step 00 and all 49 steps, as the listing file writes them.
    const QStringList lines = programWindow().lines();
    QCOMPARE(lines.size(), 50);
    QCOMPARE(lines[0], QString("00"));
    QCOMPARE(lines[1], QString("01  23 02    STO 2"));
    QCOMPARE(lines[17], QString("17  74       R/S"));
    QCOMPARE(lines[49], QString("49  13 00    GTO 00"));
    QCOMPARE(programWindow().highlightedRow(), std::optional<int>(0));

    // Copy puts a listing on the clipboard that loads as the same program.
    programWindow().copyButton()->click();
    const auto copied = ProgramLibrary::parse(QGuiApplication::clipboard()->text().toStdString(),
                                              ProgramMemory::hp25(), nullptr);
    QCOMPARE(copied.size(), std::size_t{1});
    QCOMPARE(copied[0].name, std::string("Compound interest"));
    QCOMPARE(std::optional(copied[0].steps), context().engines().readProgram(CalculatorModel::hp25()));
  }

  void continuousMemoryKeepsTheTitleAndInstructionsOverOffAndOn_data() {
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("listing");
    QTest::newRow("hp25c replica") << false << "hp25c" << "HP25ApplicationsFinance.txt";
    QTest::newRow("ra25vu replica") << false << "hp25qx" << "HP25ApplicationsFinance.txt";
    QTest::newRow("hp29c replica") << false << "hp29c" << "HP29CAnalysis.txt";
    QTest::newRow("hp25c microcode") << true << "hp25c" << "HP25ApplicationsFinance.txt";
    QTest::newRow("hp29c microcode") << true << "hp29c" << "HP29CAnalysis.txt";
  }

  void continuousMemoryKeepsTheTitleAndInstructionsOverOffAndOn() {
    QFETCH(bool, firmware);
    QFETCH(QString, model);
    QFETCH(QString, listing);
    start({.roms = firmware ? Harness::ROMs::firmware : Harness::ROMs::none, .model = model.toStdString()});
    const CalculatorModel& m = CalculatorModel::with(model.toStdString());
    QCOMPARE(context().engines().usesMicrocode(m), firmware);
    const auto file = std::filesystem::path(BRAMBLING_SOURCE_DIR) / "Resources" / listing.toStdString();
    const ProgramMemory& memory = *m.programMemory;
    const auto program = ProgramLibrary::parseFile(file, memory, nullptr).front();
    const std::string notes = ProgramLibrary::notesInFile(file, memory, program);
    QVERIFY(!notes.empty());
    app().programActions().load(program, m, notes, "1  " + program.name);
    app().showProgramWindow();
    const QString title = QString::fromStdString("1  " + program.name);
    QTRY_COMPARE(programWindow().titleLabel()->text(), title);
    QCOMPARE(programWindow().notesView()->toPlainText().toStdString(), notes);

    // The power switch clicked on the calculator's face, off and on.
    click(view().powerSwitchCenter());
    QTRY_VERIFY(programWindow().titleLabel()->text().contains("switched off"));
    click(view().powerSwitchCenter());
    QTRY_VERIFY(!programWindow().titleLabel()->text().contains("switched off"));
    QCOMPARE(programWindow().titleLabel()->text(), title);
    QCOMPARE(programWindow().notesView()->toPlainText().toStdString(), notes);
  }

  void continuousMemoryKeepsTheTitleAndInstructionsOverARestart() {
    start();
    context().appSettings().setModelID(CalculatorModel::hp25c().id);
    loadCompoundInterest(CalculatorModel::hp25c());
    app().saveContinuousMemory();
    QCOMPARE(harness_->store->getString("loadedProgram.hp25c.title"), std::optional<std::string>("1  Compound interest"));

    // A fresh start on what the last one stored.
    const auto stored = harness_->store->values();
    start({.preset = [&stored](SettingsStore& store) {
      for (const auto& [key, value] : stored) store.setValue(key, value);
    }});
    app().showProgramWindow();
    expectCompoundInterestShown();
    QVERIFY(!programWindow().titleLabel()->text().contains("changed"));
  }

  void aDamagedOrMissingRecordIsIgnored() {
    struct Case {
      std::function<void(SettingsStore&)> damage;
      QString title;
    };
    const std::vector<Case> cases{
        {[](SettingsStore&) {}, "A title"},
        {[](SettingsStore& store) { store.remove("loadedProgram.hp25c.notes"); }, "Program keyed in"},
        {[](SettingsStore& store) { store.setInteger("loadedProgram.hp25c.steps", 7); }, "Program keyed in"},
        {[](SettingsStore& store) { store.setBytes("loadedProgram.hp25c.steps", Bytes(500, 0x01)); },
         "Program keyed in"},
    };
    for (const auto& c : cases) {
      launch({.model = CalculatorModel::hp25c().id, .preset = [&c](SettingsStore& store) {
        store.setString("loadedProgram.hp25c.title", "A title");
        store.setString("loadedProgram.hp25c.name", "A name");
        store.setString("loadedProgram.hp25c.notes", "Some notes");
        store.setBytes("loadedProgram.hp25c.steps", Bytes{});
        c.damage(store);
      }});
      app().showProgramWindow();
      QCOMPARE(programWindow().titleLabel()->text(), c.title);
    }
  }

  void theHighlightFollowsSSTKeyingAndARun() {
    start();
    loadCompoundInterest();
    app().showProgramWindow();
    // RUN mode: SST runs step 01 and the pointer stays on it.
    QVERIFY(view().modeSwitchRight());
    click(KeyCode::sst);
    QTRY_COMPARE(programWindow().highlightedRow(), std::optional<int>(1));
    click(KeyCode::sst);
    QTRY_COMPARE(programWindow().highlightedRow(), std::optional<int>(2));

    // A run: the highlight moves along while it runs and rests where it stops.
    click("gto 0 0");
    QTRY_COMPARE(programWindow().highlightedRow(), std::optional<int>(0));
    click("1 0 0 0 enter 5 enter 1 0 r/s");
    QTRY_VERIFY(programWindow().highlightedRow() > 0 && programWindow().highlightedRow() < 17);
    QTRY_VERIFY_WITH_TIMEOUT(!context().engines().engine(CalculatorModel::hp25()).isRunning(), 10000);
    QTRY_COMPARE(programWindow().highlightedRow(), std::optional<int>(17));

    // Keying in PRGM mode writes the step after the pointer and moves it there.
    view().clickModeSwitch();
    click(7);
    QTRY_COMPARE(programWindow().lines()[18], QString("18  07       7"));
    QCOMPARE(programWindow().highlightedRow(), std::optional<int>(18));
    QVERIFY(programWindow().titleLabel()->text().endsWith("(changed since it was loaded)"));
  }

  void itFollowsTheModelOnScreenAndRestsWhileNothingChanges() {
    start();
    app().showProgramWindow();
    QCOMPARE(programWindow().titleLabel()->text(), QString("Program keyed in"));
    QVERIFY(programWindow().notesView()->toPlainText() == "No instructions.");
    QTest::qWait(50);
    const int refreshes = programWindow().refreshCount();
    QTest::qWait(400);
    QCOMPARE(programWindow().refreshCount(), refreshes);

    context().appSettings().setModelID(CalculatorModel::hp21().id);
    QTRY_COMPARE(programWindow().titleLabel()->text(), QString("The HP-21 has no program memory."));
    QVERIFY(programWindow().lines().isEmpty());
    QVERIFY(!programWindow().copyButton()->isEnabled());
    context().appSettings().setModelID(CalculatorModel::hp29c().id);
    QTRY_COMPARE(programWindow().lines().size(), 99);
    QCOMPARE(programWindow().windowTitle(), QString::fromUtf8("Program — HP-29C"));
    context().engines().setPower(CalculatorModel::hp29c(), false);
    QTRY_VERIFY(programWindow().titleLabel()->text().contains("switched off"));
  }
};

QTEST_MAIN(ProgramWindowTest)
#include "test_app_program_window.moc"
