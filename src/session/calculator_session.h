#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localization/language.h"
#include "models/calculator_model.h"
#include "platform/damaged_setting.h"
#include "platform/observable.h"
#include "platform/resource_locator.h"
#include "platform/settings_store.h"

namespace brambling {

class AppSettings;
class CalculatorEngines;
class EngineSettings;
class Localization;
class MicrocodeBank;
class PaperTapes;
class ProgramSpeedSettings;
class ReplicaBank;
class SessionPrograms;
class StoredProgramFiles;
class UserPrograms;

// One calculator session, the same under every face (the desktop window and
// the web page): every model's calculator on both engines and which engine
// serves it, the settings they read (model, language, engine, program
// speed), continuous memory restored at start and kept through the store,
// damaged values set aside, the user's programs and the program actions,
// and the paper tapes. Everything is kept through one key-value store; a
// face keeps only its drawing, input, timers and dialogs, and the timing of
// writes through MemorySavePolicy.
class CalculatorSession {
 public:
  struct Options {
    // Where ROM files and the shipped application listings are looked for.
    ResourceLocator resources{};
    // The per-user program folder.
    std::filesystem::path programFolder{};
    // The system's preferred languages ({"de-CH", "en"}).
    std::vector<std::string> preferredLanguages{};
    // The sound of a refused command (the key-sequence layer's beep).
    std::function<void()> beep{};
    // The user's program files live in the store, not on a disk of their
    // own (the web page): see StoredProgramFiles.
    bool programFilesInStore = false;
    // What the store puts before a key where the user can see it ("brambling."
    // in the browser), for messages naming a kept-aside value.
    std::string shownKeyPrefix{};
  };

  // Restores every calculator from `store`, which must outlive the session.
  CalculatorSession(SettingsStore& store, Options options);
  ~CalculatorSession();
  CalculatorSession(const CalculatorSession&) = delete;
  CalculatorSession& operator=(const CalculatorSession&) = delete;

  SettingsStore& store() { return store_; }
  const ResourceLocator& resources() const { return resources_; }
  Localization& localization() { return *localization_; }
  // German or English, as the language setting resolves.
  Language language() const;
  AppSettings& appSettings() { return *appSettings_; }
  EngineSettings& engineSettings() { return *engineSettings_; }
  ProgramSpeedSettings& programSpeed() { return *programSpeed_; }
  UserPrograms& userPrograms() { return *userPrograms_; }
  MicrocodeBank& bank() { return *bank_; }
  ReplicaBank& replicas() { return *replicas_; }
  CalculatorEngines& engines() { return *engines_; }
  const CalculatorEngines& engines() const { return *engines_; }
  SessionPrograms& programs() { return *programs_; }
  PaperTapes& paperTapes() { return *paperTapes_; }

  // The model on screen (the model setting).
  const CalculatorModel& model() const;

  // Values found damaged and kept aside since the last call (continuous
  // memory at start, saved program files when read), each with its message
  // naming where it is kept.
  struct SetAside {
    DamagedSetting value;
    std::string message;
  };
  std::vector<SetAside> takeSetAside();

  // Writes the continuous memory of every calculator whose memory changed
  // and pushes the store to permanent storage. False when the store could
  // not keep it (a full disk, a browser that refuses): the face says so
  // until a write succeeds again.
  [[nodiscard]] bool saveContinuousMemory();

  // The face goes away (quit, a page hidden or closed): a running program
  // stops, as switching off would stop it, and the state is kept. Answers
  // saveContinuousMemory's answer.
  [[nodiscard]] bool leave();
  // Stops every running program, as a key pressed while it runs does.
  void stopRuns();

 private:
  std::string messageFor(const DamagedSetting& value, bool programs) const;

  SettingsStore& store_;
  ResourceLocator resources_;
  std::string shownKeyPrefix_;
  std::unique_ptr<Localization> localization_;
  std::unique_ptr<AppSettings> appSettings_;
  std::unique_ptr<EngineSettings> engineSettings_;
  std::unique_ptr<ProgramSpeedSettings> programSpeed_;
  // Before the bank, which reads its application collections.
  std::unique_ptr<UserPrograms> userPrograms_;
  std::unique_ptr<StoredProgramFiles> storedFiles_;
  std::unique_ptr<MicrocodeBank> bank_;
  std::unique_ptr<ReplicaBank> replicas_;
  std::unique_ptr<CalculatorEngines> engines_;
  std::unique_ptr<SessionPrograms> programs_;
  std::unique_ptr<PaperTapes> paperTapes_;
  std::vector<DamagedSetting> damagedAtStart_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace brambling
