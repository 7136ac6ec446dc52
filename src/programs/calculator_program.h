#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "localization/language.h"

namespace brambling {

// The first fault found in a program listing.
struct ProgramError {
  struct StepExpected {
    int expected = 0;
    int found = 0;
    friend bool operator==(const StepExpected&, const StepExpected&) = default;
  };
  struct UnknownMnemonic {
    int step = 0;
    std::string text{};
    friend bool operator==(const UnknownMnemonic&, const UnknownMnemonic&) = default;
  };
  struct TooManySteps {
    int limit = 0;
    friend bool operator==(const TooManySteps&, const TooManySteps&) = default;
  };
  struct UnknownKeyCode {
    int step = 0;
    std::string text{};
    friend bool operator==(const UnknownKeyCode&, const UnknownKeyCode&) = default;
  };
  using Case = std::variant<StepExpected, UnknownMnemonic, TooManySteps, UnknownKeyCode>;

  Case value;

  static ProgramError stepExpected(int expected, int found) { return {StepExpected{expected, found}}; }
  static ProgramError unknownMnemonic(int step, std::string text) {
    return {UnknownMnemonic{step, std::move(text)}};
  }
  static ProgramError tooManySteps(int limit) { return {TooManySteps{limit}}; }
  static ProgramError unknownKeyCode(int step, std::string text) {
    return {UnknownKeyCode{step, std::move(text)}};
  }

  // The message in `lang` (pass a resolved language; automatic reads as English).
  std::string text(Language lang) const;

  friend bool operator==(const ProgramError&, const ProgramError&) = default;
};

using StepCode = std::uint8_t;

// One program from a listing or from the calculator. A program with an error
// holds the steps read before the fault and must not be loaded.
struct CalculatorProgram {
  int number = 0;
  std::string name{};
  std::vector<StepCode> steps{};
  std::optional<ProgramError> error{};

  int id() const { return number; }
  // Number, two spaces, name; with an error also two spaces and "(text)".
  std::string title(Language lang) const;

  friend bool operator==(const CalculatorProgram&, const CalculatorProgram&) = default;
};

// A named group of programs: one application listing file.
struct ProgramCollection {
  std::string name{};
  std::vector<CalculatorProgram> programs{};

  const std::string& id() const { return name; }

  friend bool operator==(const ProgramCollection&, const ProgramCollection&) = default;
};

}  // namespace brambling
