#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

#include "platform/observable.h"
#include "session/memory_save_policy.h"

namespace brambling {

class AppContext;

// Writes continuous memory while the program runs, not only when it quits,
// when the session's MemorySavePolicy says so; `settle` is its settle time
// (about a second after the last key). Each write goes through
// AppContext::saveContinuousMemory, which writes only the models whose
// memory changed and pushes the settings file to disk, replacing it
// atomically. A crash or a lost display connection loses at most the last
// `settle`.
class ContinuousMemorySaver : public QObject {
  Q_OBJECT

 public:
  explicit ContinuousMemorySaver(AppContext& context,
                                 std::chrono::milliseconds settle = std::chrono::seconds(1));

  // A write is waiting for the calculators to settle.
  bool isPending() const { return timer_.isActive(); }

 private:
  void changed();
  void settled();
  void save();

  AppContext& context_;
  MemorySavePolicy policy_;
  QTimer timer_;
  Subscription subscription_;
};

}  // namespace brambling
