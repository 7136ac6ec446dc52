#include "session/calculator_session.h"

#include "engine/engine.h"
#include "localization/localization.h"
#include "localization/strings.h"
#include "microcode/microcode_bank.h"
#include "models/model_description.h"
#include "programs/user_programs.h"
#include "replica/replica_bank.h"
#include "runtime/app_settings.h"
#include "runtime/calculator_engines.h"
#include "runtime/engine_settings.h"
#include "runtime/paper_tape.h"
#include "runtime/program_speed_settings.h"
#include "session/session_programs.h"
#include "session/stored_program_files.h"

namespace brambling {

namespace {

// The key that stops a running program: R/S.
std::optional<int> runStopKey(const CalculatorModel& model) {
  for (const KeyDescription& key : model.face->keys) {
    if (key.main.text == "R/S") return key.code;
  }
  return std::nullopt;
}

}  // namespace

CalculatorSession::CalculatorSession(SettingsStore& store, Options options)
    : store_(store),
      resources_(std::move(options.resources)),
      shownKeyPrefix_(std::move(options.shownKeyPrefix)) {
  localization_ = std::make_unique<Localization>(store_, std::move(options.preferredLanguages));
  appSettings_ = std::make_unique<AppSettings>(store_);
  engineSettings_ = std::make_unique<EngineSettings>(store_);
  programSpeed_ = std::make_unique<ProgramSpeedSettings>(store_);
  userPrograms_ = std::make_unique<UserPrograms>(std::move(options.programFolder), resources_);
  userPrograms_->setMessageLanguage([this] { return language(); });
  if (options.programFilesInStore) {
    storedFiles_ = std::make_unique<StoredProgramFiles>(store_, *userPrograms_);
  }
  // The bank reads every ROM file and restores continuous memory here, so
  // all calculators are on before a face draws them. It offers the
  // application collections of the user's program folder.
  bank_ = std::make_unique<MicrocodeBank>(store_, resources_,
                                          MicrocodeBank::applicationLibrary(*userPrograms_));
  replicas_ = std::make_unique<ReplicaBank>(store_);
  damagedAtStart_ = bank_->damaged();
  damagedAtStart_.insert(damagedAtStart_.end(), replicas_->damaged().begin(),
                         replicas_->damaged().end());
  // The copies are kept before anything else is written.
  if (!damagedAtStart_.empty()) store_.sync();
  engines_ = std::make_unique<CalculatorEngines>(
      *bank_, *replicas_, [this] { return engineSettings_->useMicrocode(); },
      std::move(options.beep));
  engines_->setProgramSpeed(programSpeed_->speed());
  subscriptions_.push_back(
      programSpeed_->subscribe([this] { engines_->setProgramSpeed(programSpeed_->speed()); }));
  programs_ = std::make_unique<SessionPrograms>(
      *engines_, *userPrograms_, [this] { return language(); }, storedFiles_.get());
  programs_->keepLoadedIn(store_);
  paperTapes_ = std::make_unique<PaperTapes>();
}

CalculatorSession::~CalculatorSession() = default;

Language CalculatorSession::language() const { return localization_->effectiveLanguage(); }

const CalculatorModel& CalculatorSession::model() const { return appSettings_->model(); }

std::string CalculatorSession::messageFor(const DamagedSetting& value, bool programs) const {
  const std::string key = shownKeyPrefix_ + value.asideKey;
  return programs ? Strings::damagedPrograms(value.modelName, key, language())
                  : Strings::damagedMemory(value.modelName, key, language());
}

std::vector<CalculatorSession::SetAside> CalculatorSession::takeSetAside() {
  std::vector<SetAside> found;
  for (const DamagedSetting& value : damagedAtStart_) found.push_back({value, messageFor(value, false)});
  damagedAtStart_.clear();
  if (storedFiles_) {
    for (const DamagedSetting& value : storedFiles_->takeDamaged()) {
      found.push_back({value, messageFor(value, true)});
    }
  }
  return found;
}

bool CalculatorSession::saveContinuousMemory() {
  engines_->saveContinuousMemory();
  return store_.sync();
}

void CalculatorSession::stopRuns() {
  for (const CalculatorModel& model : CalculatorModel::all()) {
    const auto stop = runStopKey(model);
    if (!stop) continue;
    Engine& engine = engines_->engine(model);
    if (!engine.isRunning()) continue;
    engine.keyStroke(*stop);
    engine.settle(0);
  }
}

bool CalculatorSession::leave() {
  stopRuns();
  return saveContinuousMemory();
}

}  // namespace brambling
