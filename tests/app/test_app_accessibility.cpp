// The calculator as assistive technology and the keyboard alone see it.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QtTest>

#include "app/app_context.h"
#include "app/calculator_accessibility.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "window_fixture.h"
#include "display/faceplate.h"
#include "localization/localization.h"
#include "localization/spoken_text.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "runtime/app_settings.h"

using namespace brambling;

namespace {

struct Recorded {
  QAccessible::Event type;
  QAccessibleInterface* target;
  QString value;
  QAccessible::State changed;
};

std::vector<Recorded>& recorded() {
  static std::vector<Recorded> events;
  return events;
}

void record(QAccessibleEvent& event) {
  Recorded r{event.type(), event.accessibleInterface(), {}, {}};
  if (event.type() == QAccessible::NameChanged) r.value = r.target->text(QAccessible::Name);
  if (event.type() == QAccessible::StateChanged) {
    r.changed = static_cast<QAccessibleStateChangeEvent&>(event).changedStates();
  }
  recorded().push_back(r);
}

void sendKey(QWidget& target, int key, const QString& text,
             Qt::KeyboardModifiers modifiers = {}) {
  for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(&target, &event);
  }
}

}  // namespace

class AccessibilityTest : public QObject, protected apptest::WindowFixture {
  Q_OBJECT

 private:
  void start(const char* modelID = "hp25") {
    launch({.model = modelID});
    // The offscreen platform has no assistive technology to listen: the
    // test listens in its place.
    view().accessibility().setEventSink(record);
    showWindow();
    calculatorWindow().activateWindow();
    view().setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&calculatorWindow()));
    QTRY_VERIFY(view().hasFocus());
    recorded().clear();
  }

  QAccessibleInterface* viewInterface() { return QAccessible::queryAccessibleInterface(&view()); }
  QAccessibleInterface* part(int index) { return viewInterface()->child(index); }
  QAccessibleInterface* key(int code) {
    return part(*CalculatorAccessibility::indexOfKey(code));
  }
  QAccessibleInterface* display() { return part(0); }
  QAccessibleInterface* power() { return part(1); }
  QAccessibleInterface* mode() { return part(2); }

  static void act(QAccessibleInterface* target, const QString& action) {
    QVERIFY(target->actionInterface());
    QVERIFY(target->actionInterface()->actionNames().contains(action));
    target->actionInterface()->doAction(action);
  }
  // Keys pressed as assistive technology presses them.
  void pressButtons(std::initializer_list<int> codes) {
    for (const int code : codes) act(key(code), QAccessibleActionInterface::pressAction());
  }

  int count(QAccessible::Event type, QAccessibleInterface* target) {
    return static_cast<int>(std::count_if(recorded().begin(), recorded().end(), [&](const Recorded& r) {
      return r.type == type && r.target == target;
    }));
  }
  QStringList announcements() {
    QStringList values;
    for (const auto& r : recorded()) {
      if (r.type == QAccessible::NameChanged && r.target == display()) values << r.value;
    }
    return values;
  }

 private slots:
  void cleanup() { harness_.reset(); }

  void keysAreButtonsNamedByTheirLegendsWithTheCalculatorFunctions() {
    start();
    QCOMPARE(viewInterface()->childCount(), CalculatorAccessibility::partCount);
    QCOMPARE(viewInterface()->text(QAccessible::Name), QStringLiteral("HP-25"));
    struct Case {
      int code;
      const char* name;
      const char* description;
    };
    const Case english[] = {
        {KeyCode::enter, "Enter", "f: Clear prefix"},
        {KeyCode::chs, "Change sign", "f: Clear program; g: Degrees"},
        {KeyCode::sto, "Store", ""},
        {7, "7", "f: Natural logarithm; g: e to the x"},
        {KeyCode::f, "f", "Shift key for the gold functions"},
        {KeyCode::runStop, "Run/Stop", "f: Pause; g: No operation"},
        {KeyCode::divide, "Divide", "f: x equal to y; g: x equal to zero"},
    };
    for (const auto& c : english) {
      QAccessibleInterface* k = key(c.code);
      QCOMPARE(k->role(), QAccessible::Button);
      QCOMPARE(k->text(QAccessible::Name), QString::fromUtf8(c.name));
      QCOMPARE(k->text(QAccessible::Description), QString::fromUtf8(c.description));
      QCOMPARE(viewInterface()->indexOfChild(k), *CalculatorAccessibility::indexOfKey(c.code));
      QCOMPARE(k->parent(), viewInterface());
    }
    // The computer keys that type a calculator key come with its press action.
    const QString pressAction = QAccessibleActionInterface::pressAction();
    QVERIFY(key(KeyCode::chs)->actionInterface()->keyBindingsForAction(pressAction).contains("c"));
    QVERIFY(key(KeyCode::enter)->actionInterface()->keyBindingsForAction(pressAction).contains("Return"));
    QVERIFY(key(KeyCode::runStop)->actionInterface()->keyBindingsForAction(pressAction).contains("Space"));

    context().localization().setLanguage(Language::german);
    QCOMPARE(key(KeyCode::enter)->text(QAccessible::Name), QStringLiteral("Eingabe"));
    QCOMPARE(key(KeyCode::chs)->text(QAccessible::Name), QStringLiteral("Vorzeichenwechsel"));
    QCOMPARE(key(KeyCode::chs)->text(QAccessible::Description),
             QStringLiteral("f: Programm löschen; g: Altgrad"));
    QCOMPARE(power()->text(QAccessible::Name), QStringLiteral("Ein-/Ausschalter: ein"));
    QVERIFY(count(QAccessible::NameChanged, key(KeyCode::enter)) > 0);
    QVERIFY(count(QAccessible::DescriptionChanged, key(KeyCode::chs)) > 0);
  }

  void keysFollowTheChosenModel() {
    start("hp21");
    QCOMPARE(key(KeyCode::g)->text(QAccessible::Name), QStringLiteral("Blue shift"));
    QCOMPARE(key(11)->text(QAccessible::Name), QStringLiteral("Reciprocal"));
    QCOMPARE(key(11)->text(QAccessible::Description), QStringLiteral("Blue shift: y to the x"));
    QCOMPARE(key(23)->text(QAccessible::Name), QStringLiteral("e to the x"));
    QCOMPARE(key(24)->text(QAccessible::Name), QStringLiteral("Store"));
    QCOMPARE(key(25)->text(QAccessible::Name), QStringLiteral("Recall"));
    QCOMPARE(mode()->text(QAccessible::Name), QStringLiteral("Mode: DEG"));

    context().appSettings().setModelID("hp22");
    QCOMPARE(viewInterface()->text(QAccessible::Name), QStringLiteral("HP-22"));
    QCOMPARE(key(KeyCode::sigmaPlus)->text(QAccessible::Name), QStringLiteral("Gold shift"));
    QCOMPARE(key(KeyCode::f)->text(QAccessible::Name), QStringLiteral("Present value"));
    QCOMPARE(key(KeyCode::f)->text(QAccessible::Description), QStringLiteral("Gold shift: Interest"));
    QVERIFY(count(QAccessible::NameChanged, key(KeyCode::f)) > 0);

    // The HP-27 has no mode switch: its part is hidden and Tab passes it by.
    context().appSettings().setModelID("hp27");
    QVERIFY(mode()->state().invisible);
    QVERIFY(!power()->state().invisible);
    CalculatorAccessibility& a = view().accessibility();
    a.setFocusedPart(1);
    sendKey(view(), Qt::Key_Tab, QStringLiteral("\t"));
    QCOMPARE(a.focusedPart(), CalculatorAccessibility::indexOfKey(11));
  }

  void everyLegendOfEveryModelHasWords() {
    for (const auto& design : Faceplate::designs()) {
      std::string modelID;
      for (const auto& m : CalculatorModel::all()) {
        if (m.image == design.image) modelID = m.id;
      }
      for (const auto& k : design.keys) {
        const bool cleared = std::find(design.clearBracket.begin(), design.clearBracket.end(),
                                       k.code) != design.clearBracket.end();
        for (const auto lang : {Language::english, Language::german}) {
          const auto context = design.image + " key " + std::to_string(k.code);
          QVERIFY2(k.main.empty() || SpokenText::legend(k.main, lang, modelID), context.c_str());
          QVERIFY2(k.f.empty() || cleared || SpokenText::legend(k.f, lang, modelID), context.c_str());
          QVERIFY2(k.g.empty() || SpokenText::legend(k.g, lang, modelID), context.c_str());
        }
      }
    }
  }

  void switchesAreCheckBoxesNamedByFunctionAndPosition() {
    start();
    QCOMPARE(power()->role(), QAccessible::CheckBox);
    QCOMPARE(power()->text(QAccessible::Name), QStringLiteral("Power: on"));
    QVERIFY(power()->state().checkable);
    QVERIFY(power()->state().checked);
    QCOMPARE(mode()->text(QAccessible::Name), QStringLiteral("Mode: RUN"));

    act(mode(), QAccessibleActionInterface::toggleAction());
    QCOMPARE(mode()->text(QAccessible::Name), QStringLiteral("Mode: PRGM"));
    QVERIFY(!mode()->state().checked);
    QCOMPARE(display()->text(QAccessible::Value), QStringLiteral("step 0"));

    act(power(), QAccessibleActionInterface::toggleAction());
    QCOMPARE(power()->text(QAccessible::Name), QStringLiteral("Power: off"));
    QVERIFY(!power()->state().checked);
    QCOMPARE(display()->text(QAccessible::Value), QStringLiteral("blank"));
    const auto changed = std::find_if(recorded().begin(), recorded().end(), [&](const Recorded& r) {
      return r.type == QAccessible::StateChanged && r.target == power();
    });
    QVERIFY(changed != recorded().end());
    QVERIFY(changed->changed.checked);
    QVERIFY(count(QAccessible::NameChanged, mode()) > 0);
  }

  void displayIsReadAloudAndAnnouncedOnceItSettles() {
    start();
    QCOMPARE(display()->role(), QAccessible::StaticText);
    QCOMPARE(display()->text(QAccessible::Description), QStringLiteral("Display"));
    pressButtons({1, KeyCode::point, 5, KeyCode::chs, KeyCode::eex, 3, KeyCode::chs});
    const QString reading = QStringLiteral("minus 1.5 times ten to the minus 3");
    QCOMPARE(display()->text(QAccessible::Value), reading);
    QCOMPARE(display()->text(QAccessible::Name), reading);
    // Keys in quick succession are announced once, with what they led to.
    QTRY_COMPARE(announcements(), QStringList{reading});

    context().localization().setLanguage(Language::german);
    QCOMPARE(announcements().back(), QStringLiteral("minus 1,5 mal zehn hoch minus 3"));
    recorded().clear();
    pressButtons({KeyCode::enter, 0, KeyCode::divide});
    QTRY_COMPARE(announcements(), QStringList{QStringLiteral("Fehler")});
  }

  void aRunningProgramIsNotAnnounced() {
    start();
    // 01 1   02 +   03 GTO 01: runs until stopped.
    act(mode(), QAccessibleActionInterface::toggleAction());
    pressButtons({1, KeyCode::plus, KeyCode::gto, 0, 1});
    act(mode(), QAccessibleActionInterface::toggleAction());
    pressButtons({KeyCode::gto, 0, 0});
    QTRY_VERIFY(!announcements().isEmpty());
    recorded().clear();

    pressButtons({KeyCode::runStop});
    QCOMPARE(display()->text(QAccessible::Value), QStringLiteral("blank"));
    QTest::qWait(3 * CalculatorAccessibility::settleMilliseconds);
    QVERIFY(announcements().isEmpty());

    pressButtons({KeyCode::runStop});
    QTRY_COMPARE(announcements().size(), 1);
    QVERIFY(announcements().front() != QStringLiteral("blank"));
    QCOMPARE(announcements().front(), display()->text(QAccessible::Value));
  }

  void tabWalksThePartsAndSpaceOrReturnPressesTheFocusedOne() {
    start();
    CalculatorAccessibility& a = view().accessibility();
    QCOMPARE(a.focusedPart(), std::nullopt);
    const std::vector<std::optional<int>> walk{0, 1, 2, CalculatorAccessibility::indexOfKey(11),
                                               CalculatorAccessibility::indexOfKey(12)};
    for (const auto& expected : walk) {
      sendKey(view(), Qt::Key_Tab, QStringLiteral("\t"));
      QCOMPARE(a.focusedPart(), expected);
      QCOMPARE(viewInterface()->focusChild(), part(*expected));
      QVERIFY(part(*expected)->state().focused);
      QVERIFY(count(QAccessible::Focus, part(*expected)) > 0);
    }
    sendKey(view(), Qt::Key_Backtab, {}, Qt::ShiftModifier);
    QCOMPARE(a.focusedPart(), CalculatorAccessibility::indexOfKey(11));
    // Backwards from nothing wraps round to the last key.
    a.setFocusedPart(std::nullopt);
    sendKey(view(), Qt::Key_Backtab, {}, Qt::ShiftModifier);
    QCOMPARE(a.focusedPart(), CalculatorAccessibility::indexOfKey(KeyCode::runStop));

    // Space and Return press the focused key; Return is not ENTER then.
    a.setFocusedPart(CalculatorAccessibility::indexOfKey(7));
    sendKey(view(), Qt::Key_Space, QStringLiteral(" "));
    sendKey(view(), Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(display()->text(QAccessible::Value), QStringLiteral("77"));
    QTRY_COMPARE(view().keyboardKey(), std::nullopt);
    // Other computer keys keep their meaning, keypad Enter stays ENTER.
    sendKey(view(), Qt::Key_3, QStringLiteral("3"));
    sendKey(view(), Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
    QCOMPARE(display()->text(QAccessible::Value), QStringLiteral("773.00"));

    // Escape lets go of the focus: Return is ENTER again.
    sendKey(view(), Qt::Key_Escape, QStringLiteral("\x1b"));
    QCOMPARE(a.focusedPart(), std::nullopt);
    QCOMPARE(viewInterface()->focusChild(), viewInterface());
    sendKey(view(), Qt::Key_Return, QStringLiteral("\r"));
    sendKey(view(), Qt::Key_Plus, QStringLiteral("+"));
    QCOMPARE(display()->text(QAccessible::Value), QStringLiteral("1546.00"));

    // With the display focused the keyboard works as always, too.
    a.setFocusedPart(0);
    sendKey(view(), Qt::Key_Return, QStringLiteral("\r"));
    sendKey(view(), Qt::Key_Plus, QStringLiteral("+"));
    QCOMPARE(display()->text(QAccessible::Value), QStringLiteral("3092.00"));

    // Space on a focused switch clicks it.
    a.setFocusedPart(1);
    sendKey(view(), Qt::Key_Space, QStringLiteral(" "));
    QVERIFY(!view().powerOn());
    sendKey(view(), Qt::Key_Return, QStringLiteral("\r"));
    QVERIFY(view().powerOn());
  }

  void partsSitWhereTheyAreDrawn() {
    start();
    QAccessibleInterface* seven = key(7);
    const QPoint center = view().mapToGlobal(view().keyCenter(7).toPoint());
    QVERIFY(seven->rect().contains(center));
    QCOMPARE(viewInterface()->childAt(center.x(), center.y()), seven);
    const QPoint powerCenter = view().mapToGlobal(view().powerSwitchCenter().toPoint());
    QCOMPARE(viewInterface()->childAt(powerCenter.x(), powerCenter.y()), power());
  }
};

QTEST_MAIN(AccessibilityTest)
#include "test_app_accessibility.moc"
