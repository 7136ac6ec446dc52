#pragma once

#include <QPointF>
#include <QtTest>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/app_context.h"
#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "app_harness.h"
#include "menus/paper_tape_window.h"
#include "menus/program_window.h"
#include "menus/registers_window.h"
#include "models/calculator_model.h"
#include "models/model_description.h"
#include "runtime/app_settings.h"
#include "runtime/calculator_engines.h"

namespace brambling::apptest {

// What a program starts on.
struct Setup {
  Harness::ROMs roms = Harness::ROMs::none;
  // The model on screen from the start, by id; empty: the one the settings
  // name (the HP-25 on a first start).
  std::string model{};
  // Settings as a former run left them.
  std::function<void(SettingsStore&)> preset{};
};

// The desktop program as the window tests drive it: started on a harness,
// its calculator window shown, keys pressed or clicked by code or by the
// command-line words of the model on screen. A test class takes it in
// beside QObject and resets `harness_` in its cleanup.
class WindowFixture {
 protected:
  // A new program on `setup`, its window not yet shown; the former one ends
  // first.
  void launch(const Setup& setup = {}) {
    harness_.reset();
    harness_ = std::make_unique<Harness>(setup.roms, [&setup](SettingsStore& store) {
      if (!setup.model.empty()) store.setString(AppSettings::modelKey, setup.model);
      if (setup.preset) setup.preset(store);
    });
  }
  void showWindow() {
    app().show();
    QVERIFY(QTest::qWaitForWindowExposed(&calculatorWindow()));
  }
  void start(const Setup& setup = {}) {
    launch(setup);
    showWindow();
  }

  Application& app() { return *harness_->app; }
  AppContext& context() { return app().context(); }
  CalculatorWindow& calculatorWindow() { return app().window(); }
  CalculatorView& view() { return calculatorWindow().view(); }
  const CalculatorModel& model() { return context().appSettings().model(); }
  // The windows beside the calculator, once opened.
  ProgramWindow& programWindow() { return *app().programWindow(); }
  RegistersWindow& registersWindow() { return *app().registersWindow(); }
  PaperTapeWindow& paperTapeWindow() { return *app().paperTapeWindow(); }

  // Key strokes straight to the engine of the model on screen.
  void press(std::initializer_list<int> keys) {
    for (const int key : keys) context().engines().engine(model()).keyStroke(key);
  }
  void press(std::string_view words) {
    forEachKey(words, [this](int key) { press({key}); });
  }

  // Mouse clicks on the calculator's face.
  void click(QPointF where) { QTest::mouseClick(&view(), Qt::LeftButton, {}, where.toPoint()); }
  void click(int key) { click(view().keyCenter(key)); }
  void click(std::initializer_list<int> keys) {
    for (const int key : keys) click(key);
  }
  void click(std::string_view words) {
    forEachKey(words, [this](int key) { click(key); });
  }

  std::unique_ptr<Harness> harness_;

 private:
  // The key a command-line word names on the model on screen: a digit the
  // key that carries it, any other word the key whose legend gives it.
  std::optional<int> keyOfWord(const std::string& word) {
    const ModelDescription& face = *model().face;
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') {
      for (const KeyDescription& key : face.keys) {
        if (key.main.text == word) return key.code;
      }
      return std::nullopt;
    }
    return face.keyOfWord(word);
  }

  // `words` separated by spaces, as the command line takes them.
  void forEachKey(std::string_view words, const std::function<void(int)>& act) {
    std::istringstream in{std::string(words)};
    for (std::string word; in >> word;) {
      const std::optional<int> key = keyOfWord(word);
      QVERIFY2(key, word.c_str());
      act(*key);
    }
  }
};

}  // namespace brambling::apptest
