#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "menus/program_window.h"
#include "menus_harness.h"
#include "models/calculator_model.h"
#include "platform/files.h"
#include "programs/program_library.h"
#include "programs/program_notes.h"

using namespace brambling;
using namespace brambling::menustest;

namespace {

const CalculatorModel& hp25 = CalculatorModel::hp25();
const std::string financeFile = "HP25ApplicationsFinance.txt";

// The HP-25 of the harness as the program window reads it.
class HarnessSource : public ProgramSource {
 public:
  explicit HarnessSource(CalculatorEngines& engines) : engines_(engines) {}
  const CalculatorModel& model() const override { return hp25; }
  std::optional<std::vector<StepCode>> readProgram() const override { return engines_.readProgram(hp25); }
  std::optional<int> programPointer() const override { return engines_.engine(hp25).programPointer(); }
  bool isRunning() const override { return engines_.engine(hp25).isRunning(); }
  Subscription subscribe(std::function<void()> callback) override {
    return engines_.subscribe(std::move(callback));
  }

 private:
  CalculatorEngines& engines_;
};

// The program menus and window on the HP-25's simulation, with the shipped
// finance applications in the program folder.
struct NotesHarness : Harness {
  NotesHarness() : Harness(ROMs::none), source(engines), window(source, actions, localization) {
    useMicrocode = false;
    const auto folder = root / "programs" / ProgramMemory::hp25().folder;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(BRAMBLING_SOURCE_DIR) / "Resources" / financeFile,
                               folder / financeFile);
    window.show();
  }

  // The item `index` of a submenu of the context menu.
  void trigger(const QString& submenuTitle, int index) {
    QMenu context;
    actions.addContextItems(&context, hp25);
    QMenu* menu = submenu(&context, submenuTitle);
    QVERIFY(menu);
    QVERIFY(index < menu->actions().size());
    menu->actions().at(index)->trigger();
  }

  // The instructions of the first finance application in both languages,
  // as its file has them, without the collection's introduction.
  std::string compoundInterestNotes() {
    const auto bytes = readFileBytes(std::filesystem::path(BRAMBLING_SOURCE_DIR) / "Resources" / financeFile);
    return ProgramLibrary::ownNotes(latin1ToUtf8(bytes.value_or("")), ProgramMemory::hp25()).at(0);
  }
  std::string shown(const std::string& notes) { return ProgramLibrary::shownNotes(notes, Language::english); }

  std::string userFileText() {
    return latin1ToUtf8(readFileBytes(userPrograms.url(ProgramMemory::hp25())).value_or(""));
  }

  HarnessSource source;
  ProgramWindow window;
};

}  // namespace

class ProgramNotesTest : public QObject {
  Q_OBJECT

 private slots:
  // Saved, a shipped program keeps its own instructions in both languages;
  // the collection's introduction stays with the collection.
  void savingTheLoadedApplicationKeepsItsInstructions() {
    NotesHarness h;
    const std::string both = h.compoundInterestNotes();
    QVERIFY(both.starts_with("Compound interest"));
    QVERIFY(both.find("\n#[de] Zinseszins") != std::string::npos);
    const std::string notes = h.shown(both);
    h.trigger("Load application", 0);
    QVERIFY(h.dialogs.alerts.empty());
    QTRY_COMPARE(h.window.notesView()->toPlainText().toStdString(), notes);

    h.dialogs.nameAnswer = "My interest";
    h.trigger("Save program", 1);  // "New" below the divider
    QVERIFY(h.dialogs.alerts.empty());
    QTRY_COMPARE(h.window.titleLabel()->text(), QString("My interest"));
    QCOMPARE(h.window.notesView()->toPlainText().toStdString(), notes);

    // The user's file carries them as comment lines above the program, the
    // German ones too, and a German reader is shown those.
    const std::string text = h.userFileText();
    QVERIFY(text.find("\n# Compound interest") != std::string::npos);
    QVERIFY(text.find("\n#[de] Zinseszins") != std::string::npos);
    QVERIFY(text.find("Finance: four programs") == std::string::npos);
    QCOMPARE(ProgramLibrary::notes(text, ProgramMemory::hp25()), std::vector<std::string>{notes});
    QCOMPARE(ProgramLibrary::notes(text, ProgramMemory::hp25(), Language::german).at(0),
             ProgramLibrary::shownNotes(both, Language::german));
    QVERIFY(ProgramLibrary::shownNotes(both, Language::german).starts_with("Zinseszins"));

    // Loading it from the user's programs shows them again.
    h.trigger("Load application", 1);
    QTRY_VERIFY(h.window.notesView()->toPlainText().toStdString() != notes);
    h.trigger("Load program", 0);
    QTRY_COMPARE(h.window.titleLabel()->text(), QString("1  My interest"));
    QCOMPARE(h.window.notesView()->toPlainText().toStdString(), notes);
  }

  void copyListingCarriesTheInstructionsAsCommentLines() {
    NotesHarness h;
    h.trigger("Load application", 0);
    const std::string notes = h.shown(h.compoundInterestNotes());
    QTRY_COMPARE(h.window.notesView()->toPlainText().toStdString(), notes);

    h.window.copyButton()->click();
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    QVERIFY(copied.starts_with("HP25\n\n# Compound interest"));
    QVERIFY(copied.find("\n#[de] Zinseszins") < copied.find("\nPROGRAM 1\n"));
    QVERIFY(copied.find("\n#   Key in") < copied.find("\nPROGRAM 1\n"));
    QCOMPARE(ProgramLibrary::notes(copied, ProgramMemory::hp25()), std::vector<std::string>{notes});
    const auto programs = ProgramLibrary::parse(copied, ProgramMemory::hp25(), nullptr);
    QCOMPARE(programs.size(), std::size_t{1});
    QCOMPARE(programs[0].name, std::string("Compound interest"));
    QCOMPARE(std::optional(programs[0].steps), h.engines.readProgram(hp25));
  }
};

QTEST_MAIN(ProgramNotesTest)
#include "test_program_notes.moc"
