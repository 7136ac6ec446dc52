#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localization/localization.h"
#include "menus/program_actions.h"
#include "platform/settings_store.h"
#include "programs/user_programs.h"
#include "microcode/firmware_fixture.h"
#include "replica/replica_bank.h"
#include "runtime/calculator_engines.h"
#include "microcode/microcode_bank.h"
#include "session/session_programs.h"

namespace brambling::menustest {

// Answers the dialogs of saving as a test tells it and keeps what was asked.
struct ScriptedDialogs : ProgramDialogs {
  std::optional<std::string> nameAnswer;
  bool deleteAnswer = false;

  struct Asked {
    QString title;
    std::string initial;
  };
  std::vector<Asked> nameQuestions;
  QStringList deleteQuestions;
  std::vector<std::pair<QString, QString>> alerts;
  std::vector<std::filesystem::path> openedFolders;

  std::optional<std::string> askName(const QString& title, const std::string& initial) override {
    nameQuestions.push_back({title, initial});
    return nameAnswer;
  }
  bool confirmDelete(const QString& question, const QString&) override {
    deleteQuestions.push_back(question);
    return deleteAnswer;
  }
  void inform(const QString& message, const QString& info) override { alerts.push_back({message, info}); }
  void openFolder(const std::filesystem::path& folder) override { openedFolders.push_back(folder); }
};

// The objects the program menus act on: a memory store, the test firmware
// as every ROM, a temporary program folder and English texts.
struct Harness {
  // Without ROMs no ROM file is found, as on a machine where none was put.
  enum class ROMs { firmware, none };

  // `shipped`: where the application listings that ship are looked for.
  explicit Harness(ROMs withROMs = ROMs::firmware, ResourceLocator shipped = ResourceLocator())
      : root(dir.path().toStdString()),
        localization(store, {"en-US"}),
        userPrograms(root / "programs", std::move(shipped)),
        bank(store, withROMs == ROMs::firmware ? roms.locator() : ResourceLocator(),
             MicrocodeBank::applicationLibrary(userPrograms)),
        replicas(store),
        engines(bank, replicas, [this] { return useMicrocode; }),
        programs(engines, userPrograms, [this] { return localization.effectiveLanguage(); }),
        actions(programs, userPrograms, localization, dialogs) {}

  // Writes an application listing file into the kind's folder.
  void writeApplications(const std::string& fileName, const std::vector<std::string>& names) {
    const auto folder = root / "programs" / ProgramMemory::hp25().folder;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / fileName);
    out << ProgramMemory::hp25().header << "\n";
    int number = 1;
    for (const auto& name : names) {
      out << "\nPROGRAM " << number++ << "\nNAME " << name << "\n01 R/S\nEND\n";
    }
  }

  std::vector<CalculatorProgram> saved() { return userPrograms.programs(ProgramMemory::hp25()); }

  QTemporaryDir dir;
  std::filesystem::path root;
  MemorySettingsStore store;
  testfirmware::FirmwareFolder roms;
  Localization localization;
  UserPrograms userPrograms;
  MicrocodeBank bank;
  ReplicaBank replicas;
  bool useMicrocode = true;
  CalculatorEngines engines;
  SessionPrograms programs;
  ScriptedDialogs dialogs;
  ProgramActions actions;
};

inline QStringList titles(const QMenu* menu) {
  QStringList result;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) result << action->text();
  }
  return result;
}

// The item of `menu` titled `title`; null when there is none.
inline QAction* item(const QMenu* menu, const QString& title) {
  for (QAction* action : menu->actions()) {
    if (action->text() == title) return action;
  }
  return nullptr;
}

inline QMenu* submenu(const QMenu* menu, const QString& title) {
  QAction* action = item(menu, title);
  return action ? action->menu() : nullptr;
}

}  // namespace brambling::menustest
