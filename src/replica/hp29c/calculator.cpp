#include "replica/hp29c/calculator.h"

#include "models/calculator_model.h"

#include <algorithm>
#include <cstdio>

#include "models/key_code.h"
#include "replica/display_format.h"
#include "replica/register_list.h"

namespace brambling {

namespace {

using namespace HP29CKeyboard;

// Cells a display text takes: a "." shares the cell before it.
int cellCount(const std::string& text) {
  return static_cast<int>(text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), '.')));
}

// The PRGM display: the line number, or three blanks while keys are
// gathered, then the key codes at the right end.
std::string programText(const std::string& lead, const std::string& codes) {
  const int gap = std::max(1, displayCellCount - cellCount(lead) - cellCount(codes));
  return lead + std::string(static_cast<std::size_t>(gap), ' ') + codes;
}

}  // namespace

HP29CCalculator::HP29CCalculator()
    : ProgrammableReplica(rules, {.memory = &ProgramMemory::hp29(),
                                  .size = programSize,
                                  .emptyStep = HP29CInstructionSet::emptyLine,
                                  .isInstruction = HP29CInstructionSet::isInstruction,
                                  .refusal = ProgramLoadError::Kind::notAnInstruction,
                                  .modelName = CalculatorModel::hp29c().name}) {
  reset();
}

void HP29CCalculator::reset() {
  NumberCore kept = core_;
  core_.reset();
  core_.x = kept.x;
  core_.lastX = kept.lastX;
  core_.format = kept.format;
  core_.digits = kept.digits;
  std::fill(registers_.begin() + directRegisters, registers_.end(), 0.0);
  run_.moveTo(0);
  returns_.clear();
  pending_ = {};
  run_.pauseUntil.reset();
}

void HP29CCalculator::modeSwitched() {
  if (isProgramMode_) returns_.clear();
}

void HP29CCalculator::decode(int key) {
  for (const auto& group : grouper().press(pending_, key)) {
    if (group.ending != KeystrokeGrouper::Ending::abandoned) carryOut(group.keys);
  }
}

void HP29CCalculator::carryOut(const Keys& keys) {
  if (const auto target = lineToGoTo(keys)) {
    goToLine(*target);
  } else if (const auto keyboardCommand = command(keys)) {
    perform(*keyboardCommand);
  } else if (const auto code = line(keys)) {
    issue(*code);
  }
}

void HP29CCalculator::goToLine(int target) {
  if (target > programSize) {
    fail();
    return;
  }
  if (isProgramMode_) {
    run_.moveTo(target);
  } else {
    core_.finishEntry();
    run_.jumpTo(target);
  }
}

void HP29CCalculator::perform(Command keyboardCommand) {
  switch (keyboardCommand) {
    case Command::singleStep:
      if (isProgramMode_) {
        run_.moveTo(ProgramRun::after(run_.pc, programSize));
      } else {
        // A number being typed is not ended: digit lines stepped one by one
        // make one number, as when the program runs.
        runOneStep();
      }
      return;
    case Command::backStep:
      run_.moveTo(ProgramRun::before(run_.pc, programSize));
      return;
    case Command::deleteLine:
      if (isProgramMode_) deleteLine();
      return;
    case Command::clearProgram:
      if (isProgramMode_) clearProgram();
      run_.moveTo(0);
      returns_.clear();
      return;
  }
}

void HP29CCalculator::insertLine(StepCode code) {
  const int line = run_.pc == programSize ? 1 : run_.pc + 1;
  std::copy_backward(program_.begin() + line, program_.end() - 1, program_.end());
  program_[static_cast<std::size_t>(line)] = code;
  run_.moveTo(line);
}

void HP29CCalculator::deleteLine() {
  if (run_.pc == 0) return;
  std::copy(program_.begin() + run_.pc + 1, program_.end(), program_.begin() + run_.pc);
  program_.back() = HP29CInstructionSet::emptyLine;
  run_.moveTo(run_.pc - 1);
}

DisplayRow HP29CCalculator::displayCells() const {
  using namespace replica;
  if (!isOn_) return blankDisplayRow();
  if (core_.errorShown) return core_.cells();
  // A running program blanks the display; a PAUSE shows x.
  if (run_.running) return run_.pauseUntil ? core_.numberCells() : blankDisplayRow();
  if (isProgramMode_) {
    const std::string gathered = shown(pending_);
    if (!gathered.empty()) return padded(rawCells(programText("   ", gathered)));
    char lead[8];
    std::snprintf(lead, sizeof lead, " %02d", run_.pc);
    if (run_.pc == 0) return padded(rawCells(lead));
    const std::string_view codes =
        ProgramCodeTable::hp29().keyCodeText(program_[static_cast<std::size_t>(run_.pc)]);
    // The printer codes have no keys; their lines show dashes.
    return padded(rawCells(programText(lead, codes.empty() ? "--" : std::string(codes))));
  }
  return core_.cells();
}

}  // namespace brambling

namespace brambling {
namespace {

// R0-R9, R.0-R.5, then R16-R29 (reached through i).
std::string hp29cRegisterName(int index) {
  if (index >= 10 && index < HP29CCalculator::directRegisters)
    return "R." + std::to_string(index - 10);
  return register_list::plainName(index);
}

}  // namespace

std::vector<NamedRegister> HP29CCalculator::registers() const {
  std::vector<NamedRegister> list;
  register_list::addStack(list, core_, true);
  register_list::addStorage(list, registers_, sums, hp29cRegisterName);
  return list;
}

}  // namespace brambling
