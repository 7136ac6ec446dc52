#pragma once

#include <span>

#include <optional>
#include <utility>

#include "replica/entry.h"
#include "replica/model_rules.h"
#include "replica/statistics.h"
#include "replica/number_types.h"
#include "engine/display_cell.h"

namespace brambling {

// What every replica shares: the stack X, Y, Z, T with LAST X and stack lift,
// number entry, the math functions, the error state and the display of
// numbers in FIX, SCI or ENG. Each model's calculator holds one and adds its
// own keyboard decoder, registers and, where it has them, programs.
//
// A plain state record: the models' calculators read and write its fields
// directly where an operation of theirs needs to (statistics, storage
// registers); everything shared goes through the member functions.
struct NumberCore {
  // What an operation did: carry on, skip the next program step (a test that
  // failed), or fail (" Error" until the next key).
  enum class Result { next, skip, error };

  // The model's display and register rules; kept by reset().
  ModelRules rules{};

  double x = 0, y = 0, z = 0, t = 0;
  double lastX = 0;
  // The next value pushed or typed lifts the stack first.
  bool stackLift = true;
  bool errorShown = false;
  // " 0F" shows after a storage register overflowed (see ModelRules).
  bool overflowShown = false;
  // A result went beyond the largest magnitude (and was saturated) since the
  // flag was last cleared; a running program stops on it.
  bool overflowed = false;
  // The number being typed, present only during number entry.
  std::optional<Entry> entry;
  AngleMode angleMode = AngleMode::deg;
  NumberFormat format = NumberFormat::fix;
  int digits = 2;

  // Everything back to its power-on value but the model's rules.
  void reset() {
    const ModelRules kept = rules;
    *this = NumberCore{};
    rules = kept;
  }
  // What the next key does first after " Error" or " 0F": only clear it.
  // Answers whether there was something to clear.
  bool clearIndication() {
    const bool error = std::exchange(errorShown, false);
    const bool overflow = std::exchange(overflowShown, false);
    return error || overflow;
  }

  // Digits, point, EEX and CHS: the keys of number entry.
  static bool isEntryKey(int key);
  // One key of number entry; CHS without an entry changes the sign of x.
  void enterNumberKey(int key);
  // Ends a number entry in progress; the typed value already stands in x.
  void finishEntry();

  // Pushes v: lifts the stack when stack lift is on, then x = v.
  void pushValue(double v);
  void lift();
  // y = z, z = t (t keeps its value).
  void drop();

  // Shows " Error"; a number being typed is abandoned (its value stays in x).
  void setError();

  // ENTER, CLX, x⇄y, R↓ and the four arithmetic keys; other keys do nothing.
  Result stackKey(int key);
  // The functions that work on the stack alone: the math functions, π,
  // LAST X, CLEAR STK, the angle modes and the eight HP-25 tests. Functions
  // that belong to a model's registers or programs (statistics, storage,
  // formats, prefixes, PAUSE) do nothing here.
  Result function(CalculatorFunction function);
  // Storage register arithmetic: r − x, r + x, r × x or r ÷ x for the key of
  // that operation, normalized; none when the result is no number (r ÷ 0).
  std::optional<double> storageArithmetic(int operationKey, double r) const;
  // Whether that storage register arithmetic exceeds the largest magnitude
  // (its result then saturates).
  bool storageArithmeticOverflows(int operationKey, double r) const;
  // STO with arithmetic into `r` by the model's rules: r ÷ 0 is an error; an
  // overflow saturates (showing " 0F" where the model does) or is an error
  // that leaves r as it was.
  Result storeArithmetic(int operationKey, double& r);
  // Σ+ (sign 1) or Σ− (sign −1): x and y added into the sums of `registers`
  // at the places `at` names; x becomes n, LAST X the old x, and the stack
  // does not lift. A sum beyond the largest magnitude does what the model's
  // register overflow rule says: error (every sum keeps its value) or the
  // largest magnitude, with " 0F" where the model shows it.
  Result accumulate(std::span<double> registers, const statistics::SumRegisters& at, double sign);
  // A conditional on x and y.
  bool holds(Condition condition) const;

  // A result normalized; one beyond the largest magnitude sets overflowed.
  double bounded(double result);
  // A one-operand result: LAST X = x, x = the result normalized, lift on.
  Result unary(double result);
  // A two-operand result: LAST X = x, x = the result, the stack drops.
  Result binary(double result);
  // Turns a test into next (holds) or skip.
  static Result test(bool holds) { return holds ? Result::next : Result::skip; }

  // The display of the number side: " Error", " 0F", the number being typed,
  // or x in the current format.
  DisplayRow cells() const;
  // x in the current format, as a paused program shows it.
  DisplayRow numberCells() const;
};

}  // namespace brambling
