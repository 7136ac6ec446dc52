#pragma once

#include <QElapsedTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource_locator.h"
#include "platform/observable.h"
#include "platform/settings_store.h"

namespace brambling {

class AppSettings;
class CalculatorEngines;
class CalculatorSession;
class DisplaySettings;
class EngineSettings;
class Localization;
class MicrocodeBank;
class PhotoAssets;
class ProgramSpeedSettings;
class PaperTapes;
class ReplicaBank;
class SessionPrograms;
class UserPrograms;

// The composition root of the desktop program: the one place that creates
// the settings store, the calculator session (engines, settings, continuous
// memory, programs, paper tapes), the display settings and the photograph
// cache. Everything else receives them by reference. Tests build their own
// with a memory store and their own resource and program folders.
class AppContext {
 public:
  struct Options {
    // The settings store; the user's QSettings store when absent.
    std::unique_ptr<SettingsStore> store;
    // Where ROM files, photographs and application listings are looked for;
    // ResourceLocator::standard() when absent.
    std::optional<ResourceLocator> resources;
    // The per-user program folder; the user data directory when absent.
    std::optional<std::filesystem::path> programFolder;
    // The folder where the user puts ROM files (shown by "ROM files …");
    // ResourceLocator::userResourceDirectory() when absent.
    std::optional<std::filesystem::path> userResourceFolder;
    // The system's preferred languages; Qt's UI languages when absent.
    std::optional<std::vector<std::string>> preferredLanguages;
    // The sound of a refused command; QApplication::beep when absent.
    std::function<void()> beep;
  };

  explicit AppContext(Options options = {});
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  SettingsStore& store() { return *store_; }
  const ResourceLocator& resources() const;
  const std::filesystem::path& userResourceFolder() const { return userResourceFolder_; }
  // The calculator session every face shares; the accessors below reach into it.
  CalculatorSession& session() { return *session_; }
  Localization& localization();
  AppSettings& appSettings();
  DisplaySettings& displaySettings() { return *displaySettings_; }
  EngineSettings& engineSettings();
  // How fast programs run; every engine follows it.
  ProgramSpeedSettings& programSpeed();
  MicrocodeBank& bank();
  // The replicas written as code, one per model that has one.
  ReplicaBank& replicas();
  // Both banks and which engine serves a model.
  CalculatorEngines& engines();
  // The program actions and the record of what was loaded.
  SessionPrograms& programs();
  // Told whenever what the engine on screen shows may have changed: the
  // model, the engine choice or any engine.
  [[nodiscard]] Subscription subscribeScreenEngine(std::function<void()> callback);
  // The paper tape of each model, for the session only.
  PaperTapes& paperTapes();
  UserPrograms& userPrograms();
  PhotoAssets& photoAssets() { return *photoAssets_; }

  // The sound of a refused command (a paste that is no number, a copy of a
  // display without one, a name character the dialog drops).
  void beep() const { beep_(); }
  const std::function<void()>& beeper() const { return beep_; }

  // Monotonic seconds since the context was made: the clock of both engines.
  double now() const;

  // Writes the continuous memory of every calculator that has it and pushes
  // the store to disk. Safe to call more than once. With `lastWrite` a
  // running program stops first, as switching off stops it. Answers whether it
  // reached the disk; when it did not (a full disk), says so on standard
  // error: once until a write succeeds again, and every time `lastWrite`
  // (the way out), when what was not written is lost.
  bool saveContinuousMemory(bool lastWrite = false);

 private:
  // Tells on standard error, once, of every stored continuous memory that
  // could not be read and was kept aside.
  void reportDamagedMemory();

  QElapsedTimer clock_;
  // The last write of continuous memory failed and was reported.
  bool writeFailureReported_ = false;
  std::function<void()> beep_;
  std::unique_ptr<SettingsStore> store_;
  std::filesystem::path userResourceFolder_;
  std::unique_ptr<CalculatorSession> session_;
  std::unique_ptr<DisplaySettings> displaySettings_;
  std::unique_ptr<PhotoAssets> photoAssets_;
};

}  // namespace brambling
