#include "app/application.h"

#include <QApplication>
#include <QMenu>
#include <QSessionManager>

#include "app/calculator_view.h"
#include "app/calculator_window.h"
#include "app/quit_signals.h"
#include "programs/user_programs.h"

namespace brambling {

Application::Application(AppContext::Options options)
    : context_(std::make_unique<AppContext>(std::move(options))) {
  window_ = std::make_unique<CalculatorWindow>(*context_);

  quitSignals_ = new QuitSignals(this);

  auto* app = qApp;
  connect(app, &QCoreApplication::aboutToQuit, this, &Application::saveContinuousMemory);
  if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
    // Logging out: the session manager may end us without a normal quit.
    connect(gui, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { saveContinuousMemory(); });
    connect(gui, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              if (state == Qt::ApplicationActive) context_->userPrograms().checkForChanges();
            });
  }
  app->installEventFilter(this);
}

Application::~Application() {
  qApp->removeEventFilter(this);
  window_.reset();
}

void Application::show() {
  window_->centreOnScreen();
  window_->show();
  window_->activateWindow();
  window_->view().setFocus();
}

void Application::saveContinuousMemory() { context_->saveContinuousMemory(); }

bool Application::eventFilter(QObject* watched, QEvent* event) {
  // Any menu opening (context menu or menu bar) looks for changed program files.
  if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched)) {
    context_->userPrograms().checkForChanges();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace brambling
