#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "localization/observable.h"
#include "replica/entry.h"
#include "replica/instruction.h"
#include "replica/nachbildung_keyboard.h"
#include "replica/replica_math.h"
#include "runtime/display_cell.h"

namespace brambling {

// What the key decoder has gathered so far.
struct Pending {
  enum class Kind { none, f, g, sto, rcl, gto, stoArith, gtoDigit, format };
  Kind kind = Kind::none;
  int key = 0;     // stoArith: the arithmetic key; gtoDigit: the first digit;
                   // format: the key of FIX, SCI or ENG
  int prefix = 0;  // format: the f or g key

  // The keys shown in program mode while this is pending.
  std::vector<int> shownKeys() const;

  friend bool operator==(const Pending&, const Pending&) = default;
};

// The replica engine: an HP-25 written as ordinary code. The front end owns
// time: R/S only sets isRunning(); an observer that sees it set starts a timer
// that calls tick(now) every stepInterval seconds, passing monotonic uptime in
// seconds, until isRunning() is false again. Observers are notified after
// every operation that may have changed what is shown.
//
// Program memory: program()[0] is step 00 (never written by recording),
// program()[1..49] are steps 01 to 49, each an Instruction (see
// replica/instruction.h); unwritten steps hold [gto, 0].
class Calculator {
 public:
  static constexpr int cellCount = 12;
  static constexpr int programSize = 49;
  static constexpr double maxValue = replica::maxValue;
  static constexpr double stepInterval = 0.08;
  static constexpr double flashDuration = 0.12;
  static constexpr double pauseDuration = 1.0;

  using Program = std::array<Instruction, programSize + 1>;

  Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  // A calculator key (code of models/key_code.h) was pressed.
  void press(int key);
  // The same, and flashedKey() shows the key until now + flashDuration.
  void pressFromKeyboard(int key, double now);
  // The power switch; switching on resets everything except the mode switch.
  void setPower(bool on);
  // The PRGM/RUN switch; true is PRGM.
  void setProgramMode(bool on);

  // One step of a running program (the front end's stepInterval timer).
  // During a PAUSE nothing runs until `now` reaches its end. Also ends an
  // expired key flash.
  void tick(double now);
  // Runs a started program to its end without waiting (a PAUSE does not wait)
  // for at most `maxSteps` steps. Answers whether the program has stopped.
  bool runToEnd(int maxSteps);

  // The twelve display cells for the current state.
  DisplayRow displayCells() const;

  [[nodiscard]] Subscription subscribe(std::function<void()> callback) {
    return observers_.subscribe(std::move(callback));
  }

  // Program memory. setProgram writes `steps` to steps 01 upward and GTO 00
  // to the rest, puts pc on 00 and stops a running program; it answers false
  // and changes nothing when there are more than 49 steps or one is invalid.
  const Program& program() const { return program_; }
  bool setProgram(const std::vector<Instruction>& steps);

  // The key shown pressed after pressFromKeyboard, until updateFlash(now)
  // (or tick) finds its time over.
  std::optional<int> flashedKey() const { return flashedKey_; }
  std::optional<double> flashEndsAt() const { return flashEndsAt_; }
  void updateFlash(double now);

  double x() const { return x_; }
  double y() const { return y_; }
  double z() const { return z_; }
  double t() const { return t_; }
  double lastX() const { return lastX_; }
  const std::array<double, 8>& registers() const { return registers_; }
  int pc() const { return pc_; }
  bool resumeAtCurrent() const { return resumeAtCurrent_; }
  bool isOn() const { return isOn_; }
  bool isProgramMode() const { return isProgramMode_; }
  bool isRunning() const { return isRunning_; }
  AngleMode angleMode() const { return angleMode_; }
  NumberFormat format() const { return format_; }
  int digits() const { return digits_; }
  bool stackLift() const { return stackLift_; }
  bool errorShown() const { return errorShown_; }
  const Pending& pending() const { return pending_; }
  const std::optional<Entry>& entry() const { return entry_; }
  std::optional<double> pauseUntil() const { return pauseUntil_; }

 private:
  enum class StepResult { next, skip, error };

  void reset();
  void notify() const { observers_.notify(); }

  void decode(int key);
  void decodeShifted(int prefix, int key);
  void issueFresh(int key);
  void issue(const Instruction& instruction);
  bool execute(const Instruction& instruction, bool inProgram);
  bool executeKey(int key);
  bool executeStore(const Instruction& instruction);
  bool executeShifted(const Instruction& instruction, bool inProgram);
  StepResult perform(ShiftedFunction function, bool inProgram);
  void enterNumberKey(int key);
  void finishEntry();
  void pushValue(double v);
  void lift();
  void drop();
  void setError();
  StepResult unary(double result);
  StepResult binary(double result);
  void accumulate(double sign);

  void start();
  void stop();
  bool runOneStep();
  static int nextStep(int step) { return step == programSize ? 0 : step + 1; }

  Observable observers_;

  double x_ = 0, y_ = 0, z_ = 0, t_ = 0;
  double lastX_ = 0;
  std::array<double, 8> registers_{};
  Program program_;
  int pc_ = 0;
  bool resumeAtCurrent_ = false;
  bool isOn_ = true;
  bool isProgramMode_ = false;
  bool isRunning_ = false;
  AngleMode angleMode_ = AngleMode::deg;
  NumberFormat format_ = NumberFormat::fix;
  int digits_ = 2;
  bool stackLift_ = true;
  bool errorShown_ = false;
  Pending pending_;
  std::optional<Entry> entry_;
  std::optional<double> pauseUntil_;
  std::optional<int> flashedKey_;
  std::optional<double> flashEndsAt_;

  // The time of the tick being run (a PAUSE ends one pauseDuration later),
  // absent while running to the end without waiting.
  std::optional<double> now_;
};

}  // namespace brambling
