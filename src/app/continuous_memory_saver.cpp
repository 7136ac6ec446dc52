#include "app/continuous_memory_saver.h"

#include "app/app_context.h"
#include "runtime/calculator_engines.h"

namespace brambling {

ContinuousMemorySaver::ContinuousMemorySaver(AppContext& context,
                                             std::chrono::milliseconds settle)
    : context_(context), policy_(context.engines()) {
  timer_.setSingleShot(true);
  timer_.setInterval(settle);
  connect(&timer_, &QTimer::timeout, this, &ContinuousMemorySaver::settled);
  subscription_ = context_.engines().subscribe([this] { changed(); });
}

void ContinuousMemorySaver::changed() {
  if (policy_.changed() == MemorySavePolicy::Action::saveNow) {
    save();
    return;
  }
  timer_.start();
}

void ContinuousMemorySaver::settled() {
  if (!policy_.settled()) {
    timer_.start();
    return;
  }
  save();
}

void ContinuousMemorySaver::save() {
  timer_.stop();
  context_.saveContinuousMemory();
}

}  // namespace brambling
