#include "app/engine_driver.h"

#include "app/app_context.h"
#include "engine/engine.h"
#include "models/calculator_model.h"
#include "runtime/app_settings.h"
#include "runtime/calculator_engines.h"
#include "runtime/paper_tape.h"

namespace brambling {

EngineDriver::EngineDriver(AppContext& context) : context_(context) {
  tickTimer_.setTimerType(Qt::PreciseTimer);
  tickTimer_.setInterval(tickMilliseconds);
  QObject::connect(&tickTimer_, &QTimer::timeout, &tickTimer_, [this] { tick(); });
  tapeFeed_ = context_.engines().subscribe([this] {
    context_.paperTapes().tape(context_.appSettings().model()).engineChanged(engine());
  });
}

EngineDriver::~EngineDriver() {
  const double now = context_.now();
  for (Engine* engine : context_.engines().allEngines()) {
    engine->keyUp();
    engine->setActive(false, now);
  }
}

Engine& EngineDriver::engine() const {
  return context_.engines().engine(context_.appSettings().model());
}

bool EngineDriver::usingMicrocode() const {
  return context_.engines().usesMicrocode(context_.appSettings().model());
}

void EngineDriver::activateServingEngine() {
  const double now = context_.now();
  Engine& serving = engine();
  for (Engine* other : context_.engines().allEngines()) {
    other->keyUp();
    if (other != &serving) other->setActive(false, now);
  }
  // A calculator without its ROM cannot run: it stays idle, and so does
  // the tick timer.
  active_ = serving.canRun() ? &serving : nullptr;
  if (active_) active_->setActive(true, now);
}

void EngineDriver::updateTickTimer() {
  if (active_ && active_->wantsTicks()) {
    if (!tickTimer_.isActive()) tickTimer_.start();
  } else {
    tickTimer_.stop();
  }
}

void EngineDriver::tick() {
  if (!active_) return;
  const double now = context_.now();
  active_->tick(now, TickBudget([this] { return context_.now(); }, now + fastTickSeconds));
  updateTickTimer();
}

void EngineDriver::pressKey(int keyCode) {
  Engine& shown = engine();
  context_.paperTapes().tape(context_.appSettings().model()).keyPressed(shown, keyCode);
  shown.keyDown(keyCode);
}

void EngineDriver::releaseKey() { engine().keyUp(); }

bool EngineDriver::powerOn() const { return engine().isOn(); }

bool EngineDriver::modeSwitchRight() const { return engine().modeSwitchRight(); }

void EngineDriver::clickPowerSwitch() {
  context_.engines().setPower(context_.appSettings().model(), !powerOn());
}

void EngineDriver::clickModeSwitch() {
  context_.engines().setModeSwitch(context_.appSettings().model(), !modeSwitchRight());
}

}  // namespace brambling
