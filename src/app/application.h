#pragma once

#include <QObject>
#include <memory>

#include "app/app_context.h"

namespace brambling {

class CalculatorWindow;
class QuitSignals;

// The running desktop program around one AppContext: the calculator window,
// the menus, and the ways out. Every orderly end — the close button, Quit,
// the window manager closing the window, SIGTERM, SIGINT, SIGHUP, the desktop
// session ending — passes through saveContinuousMemory(). The user program
// store looks for changed files whenever the application becomes active or a
// menu opens.
class Application : public QObject {
  Q_OBJECT

 public:
  // Needs a QApplication.
  explicit Application(AppContext::Options options = {});
  ~Application() override;

  AppContext& context() { return *context_; }
  CalculatorWindow& window() { return *window_; }

  // Centres the window on the screen, shows it and gives it the keyboard.
  void show();

  // Writes continuous memory and pushes the settings to disk.
  void saveContinuousMemory();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<CalculatorWindow> window_;
  QuitSignals* quitSignals_ = nullptr;
};

}  // namespace brambling
