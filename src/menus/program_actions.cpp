#include "menus/program_actions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "engine/listing_loader.h"
#include "localization/application_names.h"
#include "localization/localization.h"
#include "localization/strings.h"
#include "menus/program_name_dialog.h"
#include "menus/rom_files_dialog.h"
#include "platform/text.h"
#include "programs/program_library.h"
#include "programs/program_name_filter.h"
#include "programs/program_notes.h"
#include "programs/user_programs.h"
#include "runtime/calculator_engines.h"
#include "session/session_programs.h"

namespace brambling {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

QMenu* submenu(QMenu* parent, const QString& title, bool enabled) {
  QMenu* menu = parent->addMenu(title);
  menu->setEnabled(enabled);
  return menu;
}

}  // namespace

QtProgramDialogs::QtProgramDialogs(Localization& localization, std::function<void()> beep,
                                   QWidget* parent)
    : localization_(localization),
      beep_(beep ? std::move(beep) : std::function<void()>(&QApplication::beep)),
      parent_(parent) {}

std::optional<std::string> QtProgramDialogs::askName(const QString& title,
                                                     const std::string& initialName) {
  const Language lang = localization_.effectiveLanguage();
  const ProgramNameDialog::Texts texts{
      title, text(Strings::nameInfo(ProgramNameFilter::maxLength, lang)),
      text(Strings::namePlaceholder()), text(Strings::save(lang)), text(Strings::cancel(lang))};
  ProgramNameDialog dialog(texts, text(initialName), beep_, parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.name();
}

bool QtProgramDialogs::confirmDelete(const QString& question, const QString& info) {
  const Language lang = localization_.effectiveLanguage();
  QMessageBox box(QMessageBox::Warning, question, question, QMessageBox::NoButton, parent_);
  box.setInformativeText(info);
  QPushButton* remove = box.addButton(text(Strings::deleteItem(lang)), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(text(Strings::cancel(lang)), QMessageBox::RejectRole);
  // Return must not delete a program: Cancel is the default.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == remove;
}

namespace {

void alert(QMessageBox::Icon icon, const QString& message, const QString& info, QWidget* parent) {
  QMessageBox box(icon, message, message, QMessageBox::Ok, parent);
  box.setInformativeText(info);
  box.exec();
}

}  // namespace

void QtProgramDialogs::inform(const QString& message, const QString& info) {
  alert(QMessageBox::Information, message, info, parent_);
}

void QtProgramDialogs::warn(const QString& message, const QString& info) {
  alert(QMessageBox::Warning, message, info, parent_);
}

void QtProgramDialogs::openFolder(const std::filesystem::path& folder) {
  openFolderOrSayWhere(folder, localization_.effectiveLanguage(), parent_);
}

ProgramActions::ProgramActions(SessionPrograms& programs, UserPrograms& userPrograms,
                               Localization& localization, ProgramDialogs& dialogs)
    : programs_(programs),
      userPrograms_(userPrograms),
      localization_(localization),
      dialogs_(dialogs) {}

Language ProgramActions::language() const { return localization_.effectiveLanguage(); }

bool ProgramActions::isAvailable(const CalculatorModel& model) const {
  return programs_.isAvailable(model);
}

std::vector<ProgramCollection> ProgramActions::applications(const CalculatorModel& model) const {
  return programs_.applications(model);
}

std::vector<CalculatorProgram> ProgramActions::userPrograms(const CalculatorModel& model) const {
  return programs_.userPrograms(model);
}

void ProgramActions::load(const CalculatorProgram& program, const CalculatorModel& model,
                          const std::string& notes, const std::optional<std::string>& title,
                          const std::optional<std::string>& name) {
  if (program.error) return;
  if (const auto error = programs_.load(program, model, notes, title, name)) {
    dialogs_.warn(text(Strings::loadFailed(language())), text(*error));
  }
}

void ProgramActions::addShowProgramItem(QMenu* menu) {
  if (openProgramWindow_) {
    QAction* show = menu->addAction(text(Strings::showProgram(language())));
    QObject::connect(show, &QAction::triggered, menu, [open = openProgramWindow_] { open(); });
  }
  addShowRegistersItem(menu);
}

void ProgramActions::addShowRegistersItem(QMenu* menu) {
  if (!openRegistersWindow_) return;
  QAction* show = menu->addAction(text(Strings::showRegisters(language())));
  QObject::connect(show, &QAction::triggered, menu, [open = openRegistersWindow_] { open(); });
  if (!openPaperTapeWindow_) return;
  QAction* tape = menu->addAction(text(Strings::showPaperTape(language())));
  QObject::connect(tape, &QAction::triggered, menu, [open = openPaperTapeWindow_] { open(); });
}

std::optional<CalculatorModel> ProgramActions::loadFile(
    const std::filesystem::path& path, const CalculatorModel& current,
    const std::function<void(const CalculatorModel&)>& show) {
  const auto loaded = programs_.loadFile(path, current, show);
  if (loaded.error) dialogs_.warn(text(Strings::loadFailed(language())), text(*loaded.error));
  return loaded.model;
}

void ProgramActions::report(const std::optional<std::string>& error) {
  if (error) dialogs_.warn(text(Strings::saveFailed(language())), text(*error));
}

void ProgramActions::save(const CalculatorModel& model, const std::optional<CalculatorProgram>& over) {
  if (!model.programMemory) return;
  const auto steps = programs_.steps(model);
  if (!steps) return;
  const Language lang = language();
  if (!steps->empty()) {
    const QString title = text(over ? Strings::overwriteTitle(over->number, over->name, lang)
                                    : Strings::saveNewTitle(lang));
    const auto name = dialogs_.askName(title, over ? over->name : std::string());
    if (!name) return;
    report(programs_.save(model, *name, over));
  } else if (over) {
    if (!dialogs_.confirmDelete(text(Strings::deleteQuestion(over->number, over->name, lang)),
                                text(Strings::deleteInfo(lang)))) {
      return;
    }
    report(programs_.remove(model, *over));
  } else {
    dialogs_.inform(text(Strings::memoryEmpty(lang)), text(Strings::nothingToSave(lang)));
  }
}

void ProgramActions::deleteProgram(const CalculatorModel& model, const CalculatorProgram& program) {
  if (!model.programMemory) return;
  const Language lang = language();
  if (!dialogs_.confirmDelete(text(Strings::deleteQuestion(program.number, program.name, lang)),
                              text(Strings::deleteProgramInfo(lang)))) {
    return;
  }
  report(programs_.remove(model, program));
}

void ProgramActions::addDeleteMenu(QMenu* menu, const CalculatorModel& model) {
  QMenu* items = submenu(menu, text(Strings::deleteProgram(language())), true);
  const auto programs = userPrograms(model);
  for (const auto& program : programs) {
    QAction* action = items->addAction(text(program.title(language())));
    QObject::connect(action, &QAction::triggered, items,
                     [this, program, model] { deleteProgram(model, program); });
  }
  items->setEnabled(!programs.empty());
}

void ProgramActions::showFolder() {
  for (const ProgramMemory* memory : ProgramMemory::all()) userPrograms_.folder(*memory);
  dialogs_.openFolder(userPrograms_.folder());
}

void ProgramActions::addProgramItem(QMenu* menu, const CalculatorProgram& program,
                                    const CalculatorModel& model, bool enabled,
                                    const std::filesystem::path& file,
                                    const std::optional<std::string>& shownName) {
  CalculatorProgram shown = program;
  if (shownName) shown.name = *shownName;
  const std::string title = shown.title(language());
  QAction* action = menu->addAction(text(title));
  action->setEnabled(enabled && !program.error);
  QObject::connect(action, &QAction::triggered, menu, [this, program, model, file, title, shown] {
    // The instructions are read when the program is loaded, not for every menu.
    load(program, model, programs_.notesIn(file, *model.programMemory, program), title, shown.name);
  });
}

void ProgramActions::addApplicationItems(QMenu* menu, const CalculatorModel& model, bool enabled) {
  const Language lang = language();
  // The shipped programs go by their names in the interface language.
  const auto addPrograms = [&](QMenu* into, const ProgramCollection& collection) {
    const auto file = programs_.applicationFile(*model.programMemory, collection.name);
    for (const auto& program : collection.programs) {
      addProgramItem(into, program, model, enabled, file,
                     ApplicationNames::translated(program.name, lang));
    }
  };
  const auto collections = applications(model);
  if (collections.empty()) {
    addNoApplicationsItems(menu, model);
    return;
  }
  if (collections.size() == 1) {
    addPrograms(menu, collections.front());
    return;
  }
  for (const auto& collection : collections) {
    addPrograms(submenu(menu, text(ApplicationNames::translated(collection.name, lang)), true),
                collection);
  }
}

void ProgramActions::addNoApplicationsItems(QMenu* menu, const CalculatorModel& model) {
  menu->addAction(text(Strings::noApplications(language())))->setEnabled(false);
  if (!model.programMemory) return;
  // The kind's own folder, then the folders its shipped files are copied from.
  std::vector<std::filesystem::path> folders{userPrograms_.folder(*model.programMemory)};
  const auto& shipped = userPrograms_.resources().directories();
  folders.insert(folders.end(), shipped.begin(), shipped.end());
  for (const auto& folder : folders) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(folder, error);
    const auto shown = (error ? folder : absolute).lexically_normal();
    menu->addAction(QString::fromStdU16String(shown.u16string()))->setEnabled(false);
  }
}

void ProgramActions::addLoadItems(QMenu* menu, const CalculatorModel& model, bool enabled) {
  const auto saved = userPrograms(model);
  if (saved.empty()) {
    menu->addAction(text(Strings::noSavedPrograms(language())))->setEnabled(false);
    return;
  }
  const auto file = programs_.userFile(*model.programMemory);
  for (const auto& program : saved) addProgramItem(menu, program, model, enabled, file);
}

void ProgramActions::addSaveItems(QMenu* menu, const CalculatorModel& model, bool enabled) {
  for (const auto& program : userPrograms(model)) {
    QAction* action = menu->addAction(text(program.title(language())));
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, [this, program, model] { save(model, program); });
  }
  menu->addSeparator();
  QAction* fresh = menu->addAction(text(Strings::newItem(language())));
  fresh->setEnabled(enabled);
  QObject::connect(fresh, &QAction::triggered, menu, [this, model] { save(model, std::nullopt); });
}

void ProgramActions::fillProgramsMenu(QMenu* menu, const CalculatorModel& model) {
  const Language lang = language();
  if (!model.programMemory) {
    menu->addAction(text(Strings::noPrograms(model.name, lang)))->setEnabled(false);
    if (openRegistersWindow_) menu->addSeparator();
    addShowRegistersItem(menu);
    return;
  }
  const bool available = isAvailable(model);
  // A disabled submenu disables everything in it; the items themselves only
  // carry their own faults.
  addApplicationItems(submenu(menu, text(Strings::loadApplication(lang)), available), model, true);
  addLoadItems(submenu(menu, text(Strings::loadProgram(lang)), available), model, true);
  addSaveItems(submenu(menu, text(Strings::saveProgram(lang)), available), model, true);
  addDeleteMenu(menu, model);
  addShowProgramItem(menu);
  menu->addSeparator();
  QAction* folder = menu->addAction(text(Strings::showFolder(lang)));
  QObject::connect(folder, &QAction::triggered, menu, [this] { showFolder(); });
}

void ProgramActions::addContextItems(QMenu* menu, const CalculatorModel& model, bool folderItem) {
  if (!model.programMemory) {
    if (openRegistersWindow_) menu->addSeparator();
    addShowRegistersItem(menu);
    return;
  }
  const Language lang = language();
  const bool available = isAvailable(model);
  menu->addSeparator();
  addApplicationItems(submenu(menu, text(Strings::loadApplication(lang)), true), model, available);
  addLoadItems(submenu(menu, text(Strings::loadProgram(lang)), true), model, available);
  addSaveItems(submenu(menu, text(Strings::saveProgram(lang)), true), model, available);
  addDeleteMenu(menu, model);
  addShowProgramItem(menu);
  if (folderItem) {
    QAction* folder = menu->addAction(text(Strings::showFolder(lang)));
    QObject::connect(folder, &QAction::triggered, menu, [this] { showFolder(); });
  }
}

}  // namespace brambling
