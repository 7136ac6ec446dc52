#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <fstream>

#include "app/app_context.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "app/menu_hint.h"
#include "window_fixture.h"
#include "localization/localization.h"
#include "menus/settings_dialog.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "programs/program_library.h"
#include "replica/hp25/calculator.h"
#include "replica/replica_bank.h"
#include "runtime/app_settings.h"
#include "runtime/program_speed_settings.h"
#include "microcode/microcode_bank.h"
#include <QButtonGroup>
#include <QRadioButton>
#include "microcode/microcode_calculator.h"

using namespace brambling;
using apptest::Harness;

namespace {

// Closes the menu a command opens and says whether one opened.
bool opensAMenu(const std::function<void()>& command) {
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      opened = true;
      menu->close();
    }
  });
  command();
  QCoreApplication::processEvents();
  return opened;
}

}  // namespace

// What a newcomer meets: the hint to the menu, the keyboard's way to it, the
// settings window's Close button, refused clipboard commands and a listing
// given on the command line.
class NewcomerTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private slots:
  void cleanup() { harness_.reset(); }

  void theMenuHintShowsUntilTheMenuIsUsedAndNeverAgain() {
    start();
    MenuHint& hint = calculatorWindow().menuHint();
    QVERIFY(hint.isVisible());
    QVERIFY(hint.text().contains("right-click"));
    QVERIFY(hint.text().contains("Shift+F10"));
    QVERIFY(hint.text().contains("minimize"));
    // It lies over the case's foot, clear of every key.
    QVERIFY(view().rect().contains(hint.geometry()));
    QVERIFY(!hint.geometry().intersects(view().keyWidgetRect(KeyCode::runStop).toAlignedRect()));

    // Keys do not hide it; the menu does, for good.
    click(7);
    QVERIFY(hint.isVisible());
    QVERIFY(opensAMenu([&] {
      QTest::mouseClick(&view(), Qt::RightButton, {}, view().keyCenter(5).toPoint());
    }));
    QVERIFY(!hint.isVisible());
    QCOMPARE(harness_->store->getBool(MenuHint::doneKey), std::optional<bool>(true));

    // The next start remembers.
    const auto done = *harness_->store->getBool(MenuHint::doneKey);
    start({.preset = [done](SettingsStore& store) { store.setBool(MenuHint::doneKey, done); }});
    QVERIFY(!calculatorWindow().menuHint().isVisible());
  }

  void aClickDismissesTheHintAndARightClickOnItOpensTheMenu() {
    start();
    QVERIFY(opensAMenu([&] {
      QTest::mouseClick(&calculatorWindow().menuHint(), Qt::RightButton, {}, QPoint(5, 5));
    }));
    QVERIFY(!calculatorWindow().menuHint().isVisible());

    start();
    QTest::mouseClick(&calculatorWindow().menuHint(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!calculatorWindow().menuHint().isVisible());
    QCOMPARE(harness_->store->getBool(MenuHint::doneKey), std::optional<bool>(true));
  }

  void shiftF10AndTheMenuKeyOpenTheMenu() {
    start();
    QVERIFY(opensAMenu([&] { QTest::keyClick(&view(), Qt::Key_F10, Qt::ShiftModifier); }));
    QVERIFY(!calculatorWindow().menuHint().isVisible());
    QVERIFY(opensAMenu([&] { QTest::keyClick(&view(), Qt::Key_Menu); }));
    // F10 alone is no way to the menu.
    QVERIFY(!opensAMenu([&] { QTest::keyClick(&view(), Qt::Key_F10); }));
  }

  void theSettingsWindowClosesByItsButtonAndSaysWhatKeyHelpDoes() {
    start();
    app().showSettings();
    SettingsDialog* dialog = app().settingsDialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->keyHelpBox()->isEnabled());
    QVERIFY(dialog->keyHelpNote()->text().contains("pointer rests on the key"));
    QCOMPARE(dialog->closeButton()->text(), QString("Close"));
    dialog->closeButton()->click();
    QVERIFY(!dialog->isVisible());

    // On a model without shifted functions key help can do nothing, and says so.
    context().appSettings().setModelID(CalculatorModel::hp22().id);
    app().showSettings();
    QVERIFY(!dialog->keyHelpBox()->isEnabled());
    QCOMPARE(dialog->keyHelpNote()->text(), QString("The HP-22 has no shifted functions for key help to show."));
    context().localization().setLanguage(Language::german);
    QCOMPARE(dialog->closeButton()->text(), QString::fromUtf8("Schließen"));
    QCOMPARE(dialog->languageLabel()->text(), QString("Sprache / Language:"));
  }

  void theProgramSpeedIsChosenInTheSettingsAndKept() {
    start({.roms = Harness::ROMs::firmware});
    app().showSettings();
    SettingsDialog* dialog = app().settingsDialog();
    QCOMPARE(dialog->speedLabel()->text(), QString("Program speed:"));
    QCOMPARE(dialog->speedGroup()->button(0)->text(), QString("As the calculator"));
    QVERIFY(dialog->speedGroup()->button(0)->isChecked());
    QVERIFY(!context().bank()[CalculatorModel::hp25()].isFast());

    dialog->speedGroup()->button(1)->click();
    QCOMPARE(harness_->store->getString(ProgramSpeedSettings::key), std::optional<std::string>("fast"));
    for (const auto& [id, calculator] : context().bank().calculators()) QVERIFY(calculator->isFast());
    context().localization().setLanguage(Language::german);
    QCOMPARE(dialog->speedLabel()->text(), QString("Programmtempo:"));
    QCOMPARE(dialog->speedGroup()->button(0)->text(), QString("Wie der Rechner"));

    // The next start runs fast from the beginning.
    start({.roms = Harness::ROMs::firmware,
           .preset = [](SettingsStore& store) { store.setString(ProgramSpeedSettings::key, "fast"); }});
    QVERIFY(context().bank()[CalculatorModel::hp29c()].isFast());
    QCOMPARE(context().programSpeed().speed(), Engine::ProgramSpeed::fast);
  }

  void aPasteThatIsNoNumberBeepsAndLeavesTheCalculatorAsItWas() {
    for (const auto roms : {Harness::ROMs::none, Harness::ROMs::firmware}) {
      start({.roms = roms});
      // A number half typed, which a paste would otherwise finish with ENTER.
      view().strokeKey(7);
      QTest::qWait(CalculatorView::strokeMilliseconds + 50);
      const std::string before = view().displayText();
      for (const char* text : {"abc", "1.234,5", "1,00,000", "1e200", "", "7 8", "--3"}) {
        const int beeps = harness_->beeps;
        QGuiApplication::clipboard()->setText(text);
        app().pasteNumber();
        QCOMPARE(harness_->beeps, beeps + 1);
        QCOMPARE(view().displayText(), before);
      }
      if (roms == Harness::ROMs::none) {
        const HP25Calculator& replica = harness_->hp25Replica(CalculatorModel::hp25());
        QVERIFY(replica.isEnteringNumber());
        QCOMPARE(replica.y(), 0.0);
      }
    }
  }

  void copyWhileErrorShowsCopiesNothingAndBeeps() {
    for (const auto roms : {Harness::ROMs::none, Harness::ROMs::firmware}) {
      start({.roms = roms});
      // 1 ENTER 0 ÷ on the replica; ÷ alone makes the test firmware show Error.
      const std::vector<int> keys = roms == Harness::ROMs::none
                                        ? std::vector<int>{1, KeyCode::enter, 0, KeyCode::divide}
                                        : std::vector<int>{KeyCode::divide};
      for (const int key : keys) {
        click(key);
        if (MicrocodeCalculator* calculator = harness_->activeCalculator()) calculator->runCycles(5000);
      }
      QVERIFY2(QString::fromStdString(view().displayText()).contains("Error"),
               view().displayText().c_str());
      QGuiApplication::clipboard()->setText("kept");
      const int beeps = harness_->beeps;
      QTest::keyClick(&view(), Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
      QCOMPARE(harness_->beeps, beeps + 1);
    }
  }

  void aListingOnTheCommandLineLoadsItsFirstProgram() {
    start();
    const std::filesystem::path file = std::filesystem::path(harness_->dir.path().toStdString()) / "mine.txt";
    std::ofstream(file) << "HP29\n\n# Adds 2\nPROGRAM 3\nNAME Add two\n01 2\n02 +\nEND\n";
    QCOMPARE(context().appSettings().modelID(), CalculatorModel::hp25().id);
    app().openListing(file);
    // The HP-25 takes no HP29 listing: the HP-29C comes on screen with it.
    QCOMPARE(context().appSettings().modelID(), CalculatorModel::hp29c().id);
    const auto expected = ProgramLibrary::parseFile(file, ProgramMemory::hp29(), nullptr).front().steps;
    QCOMPARE(context().replicas()[CalculatorModel::hp29c()]->readProgram(), std::optional(expected));
  }
};

QTEST_MAIN(NewcomerTest)
#include "test_app_newcomer.moc"
