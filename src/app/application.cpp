#include "app/application.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>

#include "app/calculator_view.h"
#include "engine/engine.h"
#include "engine/listing_loader.h"
#include "programs/listing_argument.h"
#include "runtime/calculator_engines.h"
#include "app/calculator_window.h"
#include "app/continuous_memory_saver.h"
#include "app/qt_translations.h"
#include "app/engine_program_source.h"
#include "app/engine_register_source.h"
#include "runtime/engine_settings.h"
#include "app/menu_hint.h"
#include "app/quit_signals.h"
#include "localization/localization.h"
#include "localization/strings.h"
#include "menus/clipboard_commands.h"
#include "menus/keyboard_help_window.h"
#include "menus/menu_bar.h"
#include "menus/program_actions.h"
#include "menus/program_window.h"
#include "menus/paper_tape_window.h"
#include "menus/registers_window.h"
#include "menus/rom_files_dialog.h"
#include "menus/settings_dialog.h"
#include "programs/user_programs.h"
#include "runtime/app_settings.h"

namespace brambling {

Application::Application(AppContext::Options options)
    : context_(std::make_unique<AppContext>(std::move(options))),
      memorySaver_(std::make_unique<ContinuousMemorySaver>(*context_)) {
  qtTranslations_ = std::make_unique<QtTranslations>(context_->localization());
  window_ = std::make_unique<CalculatorWindow>(*context_);
  installMenus();
  window_->view().setROMFilesOpener([this] { showROMFiles(); });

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
  delete programWindow_.data();
  delete registersWindow_.data();
  delete paperTapeWindow_.data();
  delete keyboardHelp_.data();
  window_->view().setMenuExtension({});
  menuBar_.reset();
  menus_.reset();
  programs_.reset();
  dialogs_.reset();
  window_.reset();
  memorySaver_.reset();
}

void Application::installMenus() {
  AppContext& ctx = *context_;
  dialogs_ = std::make_unique<QtProgramDialogs>(ctx.localization(), ctx.beeper(),
                                                window_.get());
  programs_ = std::make_unique<ProgramActions>(ctx.programs(), ctx.userPrograms(),
                                               ctx.localization(), *dialogs_);
  programs_->setProgramWindowOpener([this] { showProgramWindow(); });
  programs_->setRegistersWindowOpener([this] { showRegistersWindow(); });
  programs_->setPaperTapeWindowOpener([this] { showPaperTapeWindow(); });

  MenuCommands commands;
  commands.quit = [this] { quit(); };
  commands.copy = [this] { copyDisplay(); };
  commands.paste = [this] { pasteNumber(); };
  commands.minimize = [this] { minimize(); };
  commands.showSettings = [this] { showSettings(); };
  commands.showROMFiles = [this] { showROMFiles(); };
  commands.showKeyboardHelp = [this] { showKeyboardHelp(); };
  commands.sizeFits = [this](int zoom) { return window_->fitsScreen(zoom); };
  menus_ = std::make_unique<Menus>(
      MenuModel{ctx.localization(), ctx.appSettings(), ctx.displaySettings(),
                EngineChoice::of(ctx.engineSettings()), ctx.userPrograms(), *programs_,
                ctx.engines()},
      std::move(commands));

  if (Menus::contextMenuCarriesMenuBar()) {
    menus_->installShortcuts(window_.get());
  } else {
    // The global menu bar: parentless, so it serves every window.
    menuBar_ = std::make_unique<QMenuBar>(nullptr);
    menus_->installMenuBar(menuBar_.get());
  }
  window_->view().setMenuExtension([this](QMenu& menu) {
    if (menus_) menus_->addContextItems(&menu);
  });
}

void Application::show() {
  window_->centreOnScreen();
  window_->show();
  if (context_->store().getBool(registersWindowOpenKey).value_or(false)) {
    showRegistersWindow();
  }
  if (context_->store().getBool(paperTapeOpenKey).value_or(false)) {
    showPaperTapeWindow();
  }
  window_->activateWindow();
  window_->view().setFocus();
}

void Application::saveContinuousMemory() { context_->saveContinuousMemory(true); }

void Application::bringToFront() {
  if (window_->isMinimized()) window_->showNormal();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void Application::openListing(const std::string& argument) {
  // A plain file loads as from the window's own command line: its first
  // program, into the model the listing is for where the one on screen
  // cannot take it.
  const ListingArgument listing = ListingArgument::parse(argument);
  if (!listing.hasNumber()) {
    openListing(std::filesystem::path(listing.file));
    return;
  }
  const Language language = context_->localization().effectiveLanguage();
  const CalculatorModel& model = context_->appSettings().model();
  const ListingLoad loaded =
      loadListing(listing, model, context_->engines().engine(model), language);
  if (loaded.error) {
    const CalculatorProgram* program = loaded.program ? &*loaded.program : nullptr;
    dialogs_->warn(QString::fromStdString(Strings::loadFailed(language)),
                     QString::fromStdString(loaded.error->text(model, program, language)));
  }
}

void Application::quit() {
  // The window's close quits the application, which saves on the way out.
  window_->close();
}

void Application::copyDisplay() {
  const Language lang = context_->localization().effectiveLanguage();
  refuse(ClipboardCommands::copy(window_->view().displayCells(), lang).refusal);
}

void Application::pasteNumber() {
  Engine* engine = window_->view().activeEngine();
  if (!engine) {
    context_->beep();
    return;
  }
  // Whole strokes at once: the microcode reads each key and acts on it
  // before the next one.
  const auto press = [engine](int key) { engine->keyStroke(key); };
  const Language lang = context_->localization().effectiveLanguage();
  const auto refusal = ClipboardCommands::paste(context_->appSettings().model(),
                                                engine->isEnteringNumber(), press, lang,
                                                window_->view().displayCells())
                           .refusal;
  if (!refusal) window_->view().clearNotice();
  refuse(refusal);
}

void Application::refuse(const std::optional<std::string>& reason) {
  if (!reason) return;
  // A beep alone goes unnoticed where there is no sound.
  context_->beep();
  window_->view().showNotice(QString::fromStdString(*reason));
}

void Application::openListing(const std::filesystem::path& file) {
  AppSettings& settings = context_->appSettings();
  programs_->loadFile(file, settings.model(),
                      [&settings](const CalculatorModel& model) { settings.setModelID(model.id); });
}

void Application::minimize() { window_->showMinimized(); }

void Application::showSettings() {
  if (!settings_) {
    settings_ = new SettingsDialog(context_->displaySettings(), context_->localization(),
                                   window_.get(), &context_->appSettings(),
                                   &context_->programSpeed());
  }
  settings_->show();
  settings_->raise();
  settings_->activateWindow();
}

void Application::showProgramWindow() {
  if (!programWindow_) {
    if (!programSource_) programSource_ = std::make_unique<EngineProgramSource>(*context_);
    programWindow_ = new ProgramWindow(*programSource_, *programs_, context_->localization(),
                                       window_.get());
    // Typing there goes on to the calculator, as if it had the focus.
    programWindow_->setKeyTarget(&window_->view());
  }
  programWindow_->show();
  programWindow_->raise();
  programWindow_->activateWindow();
}

ProgramWindow* Application::programWindow() const { return programWindow_.data(); }

void Application::showRegistersWindow() {
  if (!registersWindow_) {
    if (!registerSource_) registerSource_ = std::make_unique<EngineRegisterSource>(*context_);
    registersWindow_ = new RegistersWindow(*registerSource_, context_->localization(), window_.get());
    // Typing there goes on to the calculator, as if it had the focus.
    registersWindow_->setKeyTarget(&window_->view());
    connect(registersWindow_, &RegistersWindow::closedByUser, this,
            [this] { context_->store().setBool(registersWindowOpenKey, false); });
  }
  context_->store().setBool(registersWindowOpenKey, true);
  registersWindow_->show();
  registersWindow_->raise();
  registersWindow_->activateWindow();
}

RegistersWindow* Application::registersWindow() const { return registersWindow_.data(); }

void Application::showPaperTapeWindow() {
  if (!paperTapeWindow_) {
    if (!registerSource_) registerSource_ = std::make_unique<EngineRegisterSource>(*context_);
    paperTapeWindow_ = new PaperTapeWindow(*registerSource_, context_->paperTapes(), context_->localization(),
                                           window_.get());
    paperTapeWindow_->setKeyTarget(&window_->view());
    connect(paperTapeWindow_, &PaperTapeWindow::closedByUser, this,
            [this] { context_->store().setBool(paperTapeOpenKey, false); });
  }
  context_->store().setBool(paperTapeOpenKey, true);
  paperTapeWindow_->show();
  paperTapeWindow_->raise();
  paperTapeWindow_->activateWindow();
}

PaperTapeWindow* Application::paperTapeWindow() const { return paperTapeWindow_.data(); }

SettingsDialog* Application::settingsDialog() const { return settings_.data(); }

void Application::showKeyboardHelp() {
  if (!keyboardHelp_) {
    keyboardHelp_ = new KeyboardHelpWindow(context_->appSettings(), context_->localization(),
                                           window_.get());
  }
  keyboardHelp_->show();
  keyboardHelp_->raise();
  keyboardHelp_->activateWindow();
}

KeyboardHelpWindow* Application::keyboardHelpWindow() const { return keyboardHelp_.data(); }

void Application::showROMFiles() {
  ROMFilesDialog dialog(context_->resources(), context_->localization().effectiveLanguage(),
                        context_->userResourceFolder(), {}, window_.get());
  dialog.exec();
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
  // Any menu opening (context menu or menu bar) looks for changed program files.
  if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched)) {
    context_->userPrograms().checkForChanges();
    // The menu was found: the first-start hint has done its work.
    if (window_) window_->menuHint().menuUsed();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace brambling
