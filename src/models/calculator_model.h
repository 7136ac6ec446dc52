#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_description.h"
#include "models/program_memory.h"

namespace brambling {

// Names of the left and right positions of a mode switch.
struct ModeSwitchLabels {
  std::string left{};
  std::string right{};
  friend bool operator==(const ModeSwitchLabels&, const ModeSwitchLabels&) = default;
};

// Which replica written as code serves a model without its ROM.
enum class ReplicaKind { hp21, hp22, hp25, hp27, hp29c };

// The static description of one emulated calculator. A plain value; two
// models are the same model when their ids are equal.
struct CalculatorModel {
  std::string id{};       // persisted as the chosen model, key of the calculator bank
  std::string name{};     // shown in menus
  std::string romFile{};  // ROM object file name without ".obj"
  std::string image{};    // photograph asset
  std::string knob{};     // slide-switch knob asset
  double powerKnobOff = 0;  // left edge of the power knob, faceplate points
  double powerKnobOn = 0;
  double modeKnobLeft = 178;
  double modeKnobRight = 190;
  std::optional<ModeSwitchLabels> modeSwitchLabels{};  // absent: no mode switch
  bool modeSwitchStartsRight = false;
  // The faceplate: keys, legends, switches, letters. The fields below that
  // repeat its facts are filled from it.
  const ModelDescription* face = nullptr;
  // Front-face legends by key code (UTF-8), shown by key help.
  std::map<int, std::string> blueLabels{};
  bool blackLabels = false;  // front-face legends printed in black
  std::map<int, std::uint8_t> actKeyCodes{};  // key code -> what the chip reads
  std::map<char32_t, int> letterKeys{};       // typed character -> key code
  std::uint16_t statusAlwaysSet = 32;
  int ramRegisters = 16;
  bool continuousMemory = false;
  std::optional<ProgramMemory> programMemory{};
  double instructionsPerSecond = 3200;
  // ROM addresses at which the model's microcode waits for a key; empty
  // where they are not known. Anywhere else the chip is busy running.
  std::set<std::uint16_t> keyWaitAddresses{};
  std::optional<ReplicaKind> replica{};  // absent: the model runs on its ROM only

  bool hasModeSwitch() const { return modeSwitchLabels.has_value(); }
  // The RA-25 VU, whose keys pass the key-sequence layer.
  bool hasKeySequences() const;
  // The model has a replica written as code.
  bool hasReplica() const { return replica.has_value(); }

  friend bool operator==(const CalculatorModel& a, const CalculatorModel& b) { return a.id == b.id; }

  static const CalculatorModel& hp21();
  static const CalculatorModel& hp22();
  static const CalculatorModel& hp25();
  static const CalculatorModel& hp25c();
  static const CalculatorModel& ra25vu();
  static const CalculatorModel& hp27();
  static const CalculatorModel& hp29c();

  // The seven models in menu order.
  static const std::vector<CalculatorModel>& all();
  // The model a person names: by its id or by its name as one word where the
  // id says something else ("ra25vu" for the RA-25 VU, stored as "hp25qx"),
  // in any letter case; none for another word.
  static const CalculatorModel* find(std::string_view word);
  // The model with exactly this id (case-sensitive); the HP-25 when none has it.
  static const CalculatorModel& with(std::string_view id);

  // Key wiring shared by every model but the HP-21.
  static const std::map<int, std::uint8_t>& hp25KeyCodes();
  static const ProgramMemory& hp25ProgramMemory() { return ProgramMemory::hp25(); }
  static const ProgramMemory& hp29ProgramMemory() { return ProgramMemory::hp29(); }
  static constexpr double hp25InstructionsPerSecond = 1600;
};

}  // namespace brambling
