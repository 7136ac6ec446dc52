#include "runtime/engine_settings.h"

#include "platform/settings_store.h"

namespace brambling {

EngineSettings::EngineSettings(SettingsStore& store)
    : store_(store), useMicrocode_(store.getBool(useMicrocodeKey).value_or(true)) {}

void EngineSettings::setUseMicrocode(bool use) {
  useMicrocode_ = use;
  store_.setBool(useMicrocodeKey, use);
  observers_.notify();
}

}  // namespace brambling
