#include "session/memory_save_policy.h"

#include "engine/engine.h"
#include "models/calculator_model.h"
#include "runtime/calculator_engines.h"

namespace brambling {

MemorySavePolicy::MemorySavePolicy(const CalculatorEngines& engines) : engines_(engines) {
  switchedOff();  // the power of every model as it starts
  running_ = anyRunning();
}

MemorySavePolicy::Action MemorySavePolicy::changed() {
  // Both are looked at every time, so each keeps its last state.
  const bool off = switchedOff();
  const bool runStartedOrStopped = runningChanged();
  return off || runStartedOrStopped ? Action::saveNow : Action::saveWhenSettled;
}

bool MemorySavePolicy::settled() const { return !anyRunning(); }

bool MemorySavePolicy::runningChanged() {
  const bool running = anyRunning();
  const bool changed = running != running_;
  running_ = running;
  return changed;
}

bool MemorySavePolicy::anyRunning() const {
  for (const Engine* engine : engines_.allEngines()) {
    if (engine->isRunning()) return true;
  }
  return false;
}

bool MemorySavePolicy::switchedOff() {
  bool off = false;
  for (const CalculatorModel& model : CalculatorModel::all()) {
    if (!model.continuousMemory) continue;
    const bool on = engines_.isOn(model);
    const auto [seen, inserted] = power_.try_emplace(model.id, on);
    if (!inserted && seen->second && !on) off = true;
    seen->second = on;
  }
  return off;
}

}  // namespace brambling
