#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <vector>

#include "app/app_context.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "runtime/engine_settings.h"
#include "app/qt_translations.h"
#include "window_fixture.h"
#include "localization/localization.h"
#include "localization/strings.h"
#include "menus/clipboard_commands.h"
#include "menus/keyboard_help_window.h"
#include "menus/menu_bar.h"
#include "runtime/keyboard_help.h"
#include <QTableWidget>
#include "menus/rom_files_dialog.h"
#include "menus/settings_dialog.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "platform/settings_store.h"
#include "programs/user_programs.h"
#include "replica/hp25/calculator.h"
#include "runtime/app_settings.h"
#include "microcode/microcode_bank.h"
#include "microcode/microcode_calculator.h"

using namespace brambling;
using apptest::Harness;

namespace {

QStringList titles(const QMenu& menu) {
  QStringList result;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) result << action->text();
  }
  return result;
}

QAction* item(const QMenu& menu, const std::string& title) {
  for (QAction* action : menu.actions()) {
    if (action->text() == QString::fromStdString(title)) return action;
  }
  return nullptr;
}

}  // namespace

// The menus as they reach the calculator window: the context menu (which on
// Linux carries every command of the menu bar) and the window's shortcuts.
class AppMenusTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private:
  // Triggers the item `title` (in `submenu` when given) of a freshly built
  // context menu, as the window builds it on a right-click.
  void trigger(const std::string& title, const std::string& submenu = {}) {
    QMenu menu;
    view().fillContextMenu(menu);
    const QMenu* in = &menu;
    if (!submenu.empty()) {
      QAction* holder = item(menu, submenu);
      QVERIFY2(holder && holder->menu(), submenu.c_str());
      in = holder->menu();
    }
    QAction* action = item(*in, title);
    QVERIFY2(action, title.c_str());
    QVERIFY2(action->isEnabled(), title.c_str());
    action->trigger();
  }

 private slots:
  void init() {
    if (!Menus::contextMenuCarriesMenuBar()) QSKIP("the menu bar carries the commands here");
  }
  void cleanup() { harness_.reset(); }

  void aRightClickOpensTheWholeMenu() {
    start();
    QStringList shown;
    QTimer::singleShot(0, this, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        shown = titles(*menu);
        menu->close();
      }
    });
    QTest::mousePress(&view(), Qt::RightButton, {}, view().keyCenter(KeyCode::enter).toPoint());
    QStringList expected;
    for (const auto& m : CalculatorModel::all()) expected << QString::fromStdString(m.name);
    expected << "Load application" << "Load program" << "Save program" << "Delete program"
             << "Show program …" << "Show registers …" << "Show paper tape …"
             << QString::fromStdString(Strings::showFolder(Language::english))
             << "Engine" << "Display" << "Size" << "Copy" << "Paste" << "Settings …"
             << "ROM files …" << "Keyboard …" << "Quit";
    QCOMPARE(shown, expected);
    QVERIFY(app().menuBar() == nullptr);
  }

  // A refused Paste or Copy beeps and says why by the display, which flashes:
  // where there is no sound the beep alone tells nothing. Paste on "Error"
  // clears it and enters the number.
  void refusalsShowWhyAndPasteClearsAnError() {
    start();
    QGuiApplication::clipboard()->setText("1.000,5");
    trigger("Paste");
    QCOMPARE(harness_->beeps, 1);
    QVERIFY(view().notice().contains("“1.000,5”"));
    QVERIFY(view().flashing());
    QTRY_VERIFY(!view().flashing());

    click("1 enter 0 /");
    QVERIFY2(view().notice().isEmpty(), "the next key takes the refusal away");
    QCOMPARE(QString::fromStdString(view().displayText()).simplified(), QString("Error"));
    QGuiApplication::clipboard()->setText("kept");
    trigger("Copy");
    QCOMPARE(harness_->beeps, 2);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
    QVERIFY(view().notice().contains("Error"));

    QGuiApplication::clipboard()->setText("3,500");
    trigger("Paste");
    QCOMPARE(harness_->beeps, 2);
    QCOMPARE(harness_->hp25Replica(CalculatorModel::hp25()).x(), 3500.0);
    QVERIFY2(view().notice().isEmpty(), "a successful paste takes the refusal away");
  }

  // Help ▸ Keyboard lists, for the model on screen, every computer key and
  // the calculator key it presses, and follows the model.
  void theKeyboardWindowListsTheModelsKeys() {
    start();
    trigger("Keyboard …");
    KeyboardHelpWindow* help = app().keyboardHelpWindow();
    QVERIFY(help && help->isVisible());
    const auto rowsOf = [&] {
      QStringList rows;
      for (int i = 0; i < help->table()->rowCount(); ++i) {
        rows << help->table()->item(i, 0)->text() + " " + help->table()->item(i, 1)->text();
      }
      return rows;
    };
    QVERIFY(rowsOf().contains("s STO"));
    QVERIFY(rowsOf().contains("Space R/S"));
    QVERIFY(rowsOf().contains("c CHS"));
    QCOMPARE(help->table()->rowCount(),
             int(KeyboardHelp::rows(CalculatorModel::hp25(), Language::english).size()));
    context().appSettings().setModelID("hp21");
    QVERIFY(help->windowTitle().contains("HP-21"));
    QVERIFY(!rowsOf().contains("Space R/S"));
  }

  void copyPutsTheDisplayedNumberOnTheClipboard() {
    start();
    click("2 enter 3 +");
    QGuiApplication::clipboard()->clear();
    trigger("Copy");
    // As shown, in FIX 2.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("5.00"));
  }

  void pasteKeysTheNumberIntoTheReplica() {
    start();
    QVERIFY(!view().usingMicrocode());
    QGuiApplication::clipboard()->setText("-1.5e-3");
    trigger("Paste");
    QVERIFY(qFuzzyCompare(harness_->hp25Replica(CalculatorModel::hp25()).x(), -1.5e-3));
    QCOMPARE(QString::fromStdString(view().displayText()).simplified(), QString("-1.5 -03"));

    // Something else beeps and keys nothing.
    QGuiApplication::clipboard()->setText("1.2.3");
    trigger("Paste");
    QVERIFY(qFuzzyCompare(harness_->hp25Replica(CalculatorModel::hp25()).x(), -1.5e-3));
  }

  // A pasted number is a new number: the one being typed goes to y first.
  void pasteWhileTypingFinishesTheTypedNumber() {
    start();
    click(7);
    QGuiApplication::clipboard()->setText("-1.5e-3");
    trigger("Paste");
    const HP25Calculator& replica = harness_->hp25Replica(CalculatorModel::hp25());
    QCOMPARE(replica.y(), 7.0);
    QVERIFY(qFuzzyCompare(replica.x(), -1.5e-3));
    QCOMPARE(QString::fromStdString(view().displayText()).simplified(), QString("-1.5 -03"));

    // After a function the pasted number lifts the stack as a typed one would.
    click(KeyCode::plus);
    QGuiApplication::clipboard()->setText("2");
    trigger("Paste");
    QVERIFY(qFuzzyCompare(replica.y(), 7 - 1.5e-3));
    QCOMPARE(replica.x(), 2.0);
    QCOMPARE(replica.z(), 0.0);
  }

  void pasteWhileTypingStrokesEnterFirstOnTheMicrocode() {
    start({.roms = Harness::ROMs::firmware});
    QGuiApplication::clipboard()->setText("-1.5e-3");
    std::vector<int> keys;
    QVERIFY(ClipboardCommands::paste(CalculatorModel::hp25(), false, [&](int k) { keys.push_back(k); }));
    MicrocodeCalculator* calculator = harness_->activeCalculator();
    QVERIFY(calculator);
    calculator->keyStroke(7);
    trigger("Paste");
    // The firmware counts the keys it has read: the 7, ENTER, then the number.
    const QString text = QString::fromStdString(view().displayText());
    QCOMPARE(text.right(3).trimmed().toInt(), int(keys.size()) + 2);
  }

  void copyAndPasteWorkOnTheHP21Replica() {
    start();
    context().appSettings().setModelID("hp21");
    QVERIFY(!view().usingMicrocode());
    QGuiApplication::clipboard()->setText("-2.5e3");
    trigger("Paste");
    QCOMPARE(QString::fromStdString(view().displayText()).simplified(), QString("-2.5 03"));
    click(KeyCode::enter);
    QGuiApplication::clipboard()->clear();
    trigger("Copy");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("-2500.00"));
  }

  void pasteKeysEveryStrokeIntoTheMicrocode() {
    start({.roms = Harness::ROMs::firmware});
    QVERIFY(view().usingMicrocode());
    QGuiApplication::clipboard()->setText("-1.5e-3");
    std::vector<int> keys;
    QVERIFY(ClipboardCommands::paste(CalculatorModel::hp25(), false, [&](int k) { keys.push_back(k); }));
    trigger("Paste");
    // The firmware counts the keys it has read in the display's last cells.
    const QString text = QString::fromStdString(view().displayText());
    QCOMPARE(text.right(3).trimmed().toInt(), int(keys.size()));
  }

  void anApplicationLoadsFromTheContextMenu() {
    start({.roms = Harness::ROMs::firmware});
    const ProgramMemory& memory = *CalculatorModel::hp25().programMemory;
    {
      std::ofstream out(context().userPrograms().folder(memory) / "HP25ApplicationsFinance.txt");
      out << memory.header << "\n\nPROGRAM 1\nNAME Interest\n01 1\n02 R/S\nEND\n";
    }
    context().userPrograms().checkForChanges();
    trigger("1  Interest", "Load application");
    const auto steps = context().bank()[CalculatorModel::hp25()].readProgram();
    QVERIFY(steps.has_value());
    QCOMPARE(steps->size(), std::size_t(2));
  }

  void theEngineSwitchesFromTheContextMenu() {
    start({.roms = Harness::ROMs::firmware});
    QVERIFY(view().usingMicrocode());
    trigger(Strings::replicaEngine(Language::english), "Engine");
    QVERIFY(!context().engineSettings().useMicrocode());
    QVERIFY(!view().usingMicrocode());
    trigger(Strings::microcode(Language::english), "Engine");
    QVERIFY(view().usingMicrocode());
  }

  void aLanguageSwitchRenamesTheItems() {
    start();
    context().localization().setLanguage(Language::german);
    QMenu menu;
    view().fillContextMenu(menu);
    for (const std::string& title :
         {Strings::engine(Language::german), Strings::copy(Language::german),
          Strings::settingsItem(Language::german), Strings::romFilesItem(Language::german),
          Strings::quit(Language::german)}) {
      QVERIFY2(item(menu, title), title.c_str());
    }
    QVERIFY(!item(menu, "Quit"));
  }

  // Qt's own texts follow the language: the shortcut names in the menus and
  // the buttons of standard dialogs, in both directions.
  void qtsOwnTextsFollowTheLanguage() {
    start();
    const auto copyShortcut = [] {
      return QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    };
    QCOMPARE(copyShortcut(), QString("Ctrl+C"));
    context().localization().setLanguage(Language::german);
    QCOMPARE(copyShortcut(), QString("Strg+C"));
    QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
             QString("Abbrechen"));
    context().localization().setLanguage(Language::english);
    QCOMPARE(copyShortcut(), QString("Ctrl+C"));
    QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
             QString("Cancel"));
  }

  void qtTranslationsLeaveEnglishWhereNoCatalogueIs() {
    MemorySettingsStore store;
    Localization localization(store, {"de-DE"});
    QTemporaryDir empty;
    QtTranslations translations(localization, empty.path());
    QCOMPARE(translations.installed(), Language::english);
    QCOMPARE(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText), QString("Ctrl+C"));
  }

  void settingsOpenOnceAndStayOpen() {
    start();
    trigger("Settings …");
    SettingsDialog* dialog = app().settingsDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    trigger("Settings …");
    QCOMPARE(app().settingsDialog(), dialog);
    // The shortcut reaches it from the calculator window too.
    dialog->close();
    QTest::keyClick(&view(), Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(dialog->isVisible());
  }

  void romFilesShowsWhatWasFound() {
    start({.roms = Harness::ROMs::firmware});
    std::vector<ROMFileStatus> status;
    QTimer::singleShot(0, this, [&] {
      if (auto* dialog = qobject_cast<ROMFilesDialog*>(QApplication::activeModalWidget())) {
        status = dialog->status();
        dialog->reject();
      }
    });
    trigger("ROM files …");
    QVERIFY(!status.empty());
    for (const auto& rom : status) QVERIFY2(rom.path.has_value(), rom.name.c_str());
  }

  void minimizeHasItsShortcut() {
    start();
    QTest::keyClick(&view(), Qt::Key_M, Qt::ControlModifier);
    QTRY_VERIFY(app().window().isMinimized());
  }
};

QTEST_MAIN(AppMenusTest)
#include "test_app_menus.moc"
