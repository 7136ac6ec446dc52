#include "app/app_context.h"

#include "runtime/paper_tape.h"

#include <QApplication>
#include <QLocale>
#include <iostream>

#include "runtime/engine_settings.h"
#include "runtime/program_speed_settings.h"
#include "app/qsettings_store.h"
#include "display/display_settings.h"
#include "display/photo_assets.h"
#include "localization/localization.h"
#include "localization/strings.h"
#include "platform/paths.h"
#include "programs/user_programs.h"
#include "replica/replica_bank.h"
#include "runtime/app_settings.h"
#include "runtime/calculator_engines.h"
#include "session/calculator_session.h"
#include "microcode/microcode_bank.h"

namespace brambling {

namespace {

std::vector<std::string> systemLanguages() {
  std::vector<std::string> result;
  for (const QString& name : QLocale::system().uiLanguages()) result.push_back(name.toStdString());
  return result;
}

}  // namespace

AppContext::AppContext(Options options)
    : store_(options.store ? std::move(options.store) : std::make_unique<QSettingsStore>()),
      userResourceFolder_(options.userResourceFolder ? std::move(*options.userResourceFolder)
                                                     : ResourceLocator::userResourceDirectory()) {
  clock_.start();
  beep_ = options.beep ? std::move(options.beep) : std::function<void()>([] { QApplication::beep(); });
  // The session reads every ROM file and restores continuous memory here,
  // so all calculators are on before the first frame is drawn.
  session_ = std::make_unique<CalculatorSession>(
      *store_,
      CalculatorSession::Options{
          .resources = options.resources ? std::move(*options.resources)
                                         : ResourceLocator::standard(),
          .programFolder = options.programFolder ? std::move(*options.programFolder)
                                                 : userDataDirectory(),
          .preferredLanguages = options.preferredLanguages
                                    ? std::move(*options.preferredLanguages)
                                    : systemLanguages(),
          .beep = beep_,
      });
  reportDamagedMemory();
  displaySettings_ = std::make_unique<DisplaySettings>(*store_);
  photoAssets_ = std::make_unique<PhotoAssets>(session_->resources());
}

AppContext::~AppContext() = default;

const ResourceLocator& AppContext::resources() const { return session_->resources(); }
Localization& AppContext::localization() { return session_->localization(); }
AppSettings& AppContext::appSettings() { return session_->appSettings(); }
EngineSettings& AppContext::engineSettings() { return session_->engineSettings(); }
ProgramSpeedSettings& AppContext::programSpeed() { return session_->programSpeed(); }
MicrocodeBank& AppContext::bank() { return session_->bank(); }
ReplicaBank& AppContext::replicas() { return session_->replicas(); }
CalculatorEngines& AppContext::engines() { return session_->engines(); }
SessionPrograms& AppContext::programs() { return session_->programs(); }
PaperTapes& AppContext::paperTapes() { return session_->paperTapes(); }
UserPrograms& AppContext::userPrograms() { return session_->userPrograms(); }

double AppContext::now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

void AppContext::reportDamagedMemory() {
  for (const auto& value : session_->takeSetAside()) std::cerr << value.message << '\n';
}

bool AppContext::saveContinuousMemory(bool lastWrite) {
  const bool kept = lastWrite ? session_->leave() : session_->saveContinuousMemory();
  if (kept) {
    writeFailureReported_ = false;
    return true;
  }
  const Language language = localization().effectiveLanguage();
  std::string file = store_->location();
  if (file.empty()) file = "the settings store";
  if (lastWrite) {
    std::cerr << Strings::memoryLostAtQuit(file, language) << std::endl;
  } else if (!writeFailureReported_) {
    std::cerr << Strings::memoryNotWritten(file, language) << std::endl;
  }
  writeFailureReported_ = true;
  return false;
}

Subscription AppContext::subscribeScreenEngine(std::function<void()> callback) {
  // One subscription holding those of everything that changes it.
  auto shared = std::make_shared<std::function<void()>>(std::move(callback));
  const auto call = [shared] { (*shared)(); };
  auto parts = std::make_shared<std::vector<Subscription>>();
  parts->push_back(appSettings().subscribe(call));
  parts->push_back(engineSettings().subscribe(call));
  parts->push_back(engines().subscribe(call));
  return Subscription([parts] { parts->clear(); });
}

}  // namespace brambling
