#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "localization/language.h"
#include "platform/observable.h"
#include "models/calculator_model.h"
#include "programs/calculator_program.h"
#include "runtime/loaded_program.h"

class QMenu;
class QWidget;

namespace brambling {

class Localization;
class SessionPrograms;
class SettingsStore;
class UserPrograms;

// The modal questions and alerts of saving, and the file browser. The
// desktop uses QtProgramDialogs; tests answer them themselves.
class ProgramDialogs {
 public:
  virtual ~ProgramDialogs() = default;
  // The name for a program to save; nothing when cancelled.
  virtual std::optional<std::string> askName(const QString& title,
                                             const std::string& initialName) = 0;
  // A warning with "Delete" and "Cancel" (the default); true for "Delete".
  virtual bool confirmDelete(const QString& question, const QString& info) = 0;
  // An alert with its default button only.
  virtual void inform(const QString& message, const QString& info) = 0;
  // The same for something that failed, with the warning sign.
  virtual void warn(const QString& message, const QString& info) { inform(message, info); }
  // Shows the folder in the file browser, or where it is when that fails.
  virtual void openFolder(const std::filesystem::path& folder) = 0;
};

// Message boxes and the name dialog over `parent`, in the current language.
class QtProgramDialogs : public ProgramDialogs {
 public:
  QtProgramDialogs(Localization& localization, std::function<void()> beep,
                   QWidget* parent = nullptr);

  // The window the dialogs belong to; may change (for example when the
  // calculator window is replaced).
  void setParent(QWidget* parent) { parent_ = parent; }

  std::optional<std::string> askName(const QString& title, const std::string& initialName) override;
  bool confirmDelete(const QString& question, const QString& info) override;
  void inform(const QString& message, const QString& info) override;
  void warn(const QString& message, const QString& info) override;
  void openFolder(const std::filesystem::path& folder) override;

 private:
  Localization& localization_;
  std::function<void()> beep_;
  QWidget* parent_;
};

// The program items of the menus and the dialogs around the session's
// program actions (SessionPrograms does the loading and saving). Lives as
// long as the menus it fills; every object given must outlive it.
class ProgramActions {
 public:
  ProgramActions(SessionPrograms& programs, UserPrograms& userPrograms,
                 Localization& localization, ProgramDialogs& dialogs);

  // The engine serving the model can take and give a program: the model has
  // program memory, and the engine runs (ROM or replica) and is switched on.
  bool isAvailable(const CalculatorModel& model) const;
  std::vector<ProgramCollection> applications(const CalculatorModel& model) const;
  // The model's saved programs; none for a model without program memory.
  std::vector<CalculatorProgram> userPrograms(const CalculatorModel& model) const;

  // Loads into the engine serving the model; a program that engine cannot
  // take is reported in an alert. `notes`, `title` and `name` are what
  // loaded() keeps of it (title and name default to the program's own).
  void load(const CalculatorProgram& program, const CalculatorModel& model,
            const std::string& notes = {}, const std::optional<std::string>& title = std::nullopt,
            const std::optional<std::string>& name = std::nullopt);

  // The session's program actions and record of what was loaded.
  SessionPrograms& session() { return programs_; }

  // Adds "Show program …" to the program menus of models with program
  // memory, which calls `open`; without it the item is left out.
  void setProgramWindowOpener(std::function<void()> open) { openProgramWindow_ = std::move(open); }
  // "Show registers …" beside it, on every model.
  void setRegistersWindowOpener(std::function<void()> open) { openRegistersWindow_ = std::move(open); }
  // "Show paper tape …" after it.
  void setPaperTapeWindowOpener(std::function<void()> open) { openPaperTapeWindow_ = std::move(open); }
  // Loads the first program of the listing file at `path` as load() does:
  // into `current` when its program memory reads the listing's kind (its
  // header line), otherwise into the first model that does and can run,
  // which `show` puts on screen first. An unreadable file, one that is no
  // listing, one without a program, a faulty first program and a calculator
  // that is off are reported in the "Loading failed" alert. Answers the model
  // the program went into; none when nothing was loaded.
  std::optional<CalculatorModel> loadFile(const std::filesystem::path& path,
                                          const CalculatorModel& current,
                                          const std::function<void(const CalculatorModel&)>& show);
  // Saves the program in the model's calculator as a new program, or over
  // `over`; with an empty program memory asks to delete `over` or says there
  // is nothing to save. A failed write is shown as "Saving failed" with the
  // error's text, and nothing else changes. The instructions of the program
  // loaded into the model (none when nothing was loaded) are saved with it.
  void save(const CalculatorModel& model, const std::optional<CalculatorProgram>& over);
  // Deletes the user's program `program` from the model's user file after
  // asking; the file's other programs, comments and lines stay as they are
  // (UserPrograms::remove). The calculator is not involved, so this works
  // while it is off. A failed write is shown as "Saving failed".
  void deleteProgram(const CalculatorModel& model, const CalculatorProgram& program);
  // Makes sure the folders of every program memory kind exist (which installs
  // their application files) and shows the program folder.
  void showFolder();

  // The content of the menu bar's Programs menu for the model: a text line
  // for a model without program memory; otherwise the application, load and
  // save submenus (disabled unless available), a divider and the folder item.
  void fillProgramsMenu(QMenu* menu, const CalculatorModel& model);
  // The program items of the context menu: nothing for a model without
  // program memory, otherwise a separator and the application, load and save
  // submenus, each item enabled on its own. With `folderItem` the folder item
  // follows (where the context menu stands in for the menu bar).
  void addContextItems(QMenu* menu, const CalculatorModel& model, bool folderItem = false);

 private:
  Language language() const;
  void addApplicationItems(QMenu* menu, const CalculatorModel& model, bool enabled);
  void addLoadItems(QMenu* menu, const CalculatorModel& model, bool enabled);
  // In place of an empty collection list: a disabled line saying none was
  // found, then the folders looked in, one a disabled line.
  void addNoApplicationsItems(QMenu* menu, const CalculatorModel& model);
  void addSaveItems(QMenu* menu, const CalculatorModel& model, bool enabled);
  // The "Delete program" submenu beside Save: one item per user program;
  // disabled while there is none.
  void addDeleteMenu(QMenu* menu, const CalculatorModel& model);
  // `shownName` replaces the program's name in the item's title; `file` is
  // the listing it comes from, for its instructions.
  void addProgramItem(QMenu* menu, const CalculatorProgram& program, const CalculatorModel& model,
                      bool enabled, const std::filesystem::path& file,
                      const std::optional<std::string>& shownName = std::nullopt);
  void report(const std::optional<std::string>& error);
  void addShowProgramItem(QMenu* menu);
  void addShowRegistersItem(QMenu* menu);

  SessionPrograms& programs_;
  UserPrograms& userPrograms_;
  Localization& localization_;
  ProgramDialogs& dialogs_;
  std::function<void()> openProgramWindow_;
  std::function<void()> openRegistersWindow_;
  std::function<void()> openPaperTapeWindow_;
};

}  // namespace brambling
