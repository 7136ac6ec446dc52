#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/observable.h"
#include "programs/program_code_table.h"
#include "replica/hp29c/instruction_set.h"
#include "replica/hp29c/keyboard.h"
#include "replica/number_core.h"
#include "replica/program_run.h"
#include "replica/programmable_replica.h"

namespace brambling {

// The HP-29C written as code over the shared number core.
//
// Program memory holds 98 lines of fully merged keystrokes as step codes of
// the HP-29C code table, line 00 above them being only the top; every line
// not keyed holds R/S. In PRGM mode a keyed line is inserted after the
// current one (the last line falls off the end), g DEL deletes the current
// line, SST and g BST move through the lines and the display shows the line
// number and its key codes.
//
// Thirty storage registers: R0-R9 and R.0-R.5 (the statistics registers) are
// reached directly and survive power-off; R(16)-R(29) only through i, the
// integer part of R0, and are cleared at power-on. Labels 0-9, three levels
// of subroutine returns, DSZ and ISZ on R0.
//
// Continuous memory keeps the program, R0-R.5, X, LAST X and the display
// format; the rest of the stack, the angle mode and the program pointer
// start afresh.
//
// A result beyond the largest magnitude shows all 9's and stops a running
// program on its line; a storage register that would overflow (storage
// arithmetic, Σ+) shows Error and keeps its value. Any key pressed while a
// program runs stops it and does nothing else.
class HP29CCalculator final : public ProgrammableReplica {
 public:
  static constexpr int programSize = 98;
  static constexpr int registerCount = 30;
  // R0-R9 and R.0-R.5: the registers continuous memory keeps.
  static constexpr int directRegisters = 16;
  static constexpr int returnLevels = 3;
  // ENG n shows n + 1 digits; a storage register that would overflow shows
  // Error and keeps its value.
  // Where Σ+ keeps its sums: R.0 to R.5 (n, Σx, Σx², Σy, Σy², Σxy).
  static constexpr statistics::SumRegisters sums{.n = 10, .x = 11, .xx = 12, .y = 13, .xy = 15, .yy = 14};
  static constexpr ModelRules rules{.engineeringDigitsAdded = 1,
                                    .registerOverflow = RegisterOverflow::error};

  HP29CCalculator();
  HP29CCalculator(const HP29CCalculator&) = delete;
  HP29CCalculator& operator=(const HP29CCalculator&) = delete;

  DisplayRow displayCells() const override;


  const std::vector<int>& returns() const { return returns_; }
  // R0-R9 are 0-9, R.0-R.5 are 10-15, R(16)-R(29) are 16-29.
  const std::array<double, registerCount>& storage() const { return registers_; }
  std::vector<NamedRegister> registers() const override;

 protected:
  // Continuous memory: what it keeps besides the program (memory.cpp).
  std::optional<MemoryFields> memoryFields() override;

 private:
  using Operation = HP29CInstructionSet::Operation;

  void reset() override;
  void decode(int key) override;
  void clearPending() override { pending_ = {}; }
  // Lines move while a program is edited, so pending returns would lead
  // astray.
  void modeSwitched() override;
  bool executeStep(StepCode code) override { return execute(code, true); }
  void programReplaced() override { returns_.clear(); }

  // Carries out the line or keyboard operation of keys the keyboard's
  // grouper gathered; keys that make neither do nothing.
  void carryOut(const HP29CKeyboard::Keys& keys);
  void goToLine(int line);
  void perform(HP29CKeyboard::Command command);
  void issue(StepCode code);
  void insertLine(StepCode code);
  void deleteLine();

  bool execute(StepCode code, bool inProgram);
  bool executeStorage(const Operation& op);
  bool executeStatistics(const Operation& op);
  bool executeBranch(const Operation& op, bool inProgram);
  bool skipUnless(bool holds, bool inProgram);
  bool fail();

  // The register i names (the integer part of R0); none outside 0-29.
  std::optional<int> indirectRegister() const;
  // The line of LBL n, searched from the line after the pointer onward
  // around program memory; none when no line has it.
  std::optional<int> findLabel(int label) const;
  // Where GTO i and GSB i go: the label in R0 (0-9), or, for a negative R0,
  // as many lines back as its integer part says; none when there is no
  // such label or R0 is 10 or more.
  std::optional<int> indirectTarget() const;
  bool callLine(int line, bool inProgram);

  std::array<double, registerCount> registers_{};
  std::vector<int> returns_;
  // Keys gathered towards one line.
  HP29CKeyboard::Keys pending_;
};

}  // namespace brambling
