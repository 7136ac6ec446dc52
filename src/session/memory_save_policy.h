#pragma once

#include <map>
#include <string>

namespace brambling {

class CalculatorEngines;

// When continuous memory is written, for every face: once the calculators
// have been still for a moment (the face's settle time, about a second after
// the last key), at once when a calculator program starts to run (the keys
// that made it have settled, and a run may go on for long) and when it
// stops, and at once when a calculator is switched off. A running program
// changes the memory all the time: nothing is written while one runs. The
// face owns the clock: it asks changed() after every change of an engine and
// settled() when its settle time has passed without one.
class MemorySavePolicy {
 public:
  enum class Action {
    saveNow,          // write at once
    saveWhenSettled,  // (re)start the settle time, then ask settled()
  };

  explicit MemorySavePolicy(const CalculatorEngines& engines);

  // After any change of any engine.
  Action changed();
  // The settle time passed: true to write now, false to wait once more (a
  // program runs).
  bool settled() const;

 private:
  bool anyRunning() const;
  // Whether a run started or stopped since the last look.
  bool runningChanged();
  // Whether a calculator with continuous memory was switched off since the last look.
  bool switchedOff();

  const CalculatorEngines& engines_;
  std::map<std::string, bool> power_;  // per model id: on when last seen
  bool running_ = false;               // some program ran when last seen
};

}  // namespace brambling
