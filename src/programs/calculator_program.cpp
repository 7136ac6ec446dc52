#include "programs/calculator_program.h"

#include "localization/strings.h"

namespace brambling {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

std::string ProgramError::text(Language lang) const {
  return std::visit(
      Overloaded{
          [&](const StepExpected& e) { return Strings::stepExpected(e.expected, e.found, lang); },
          [&](const UnknownMnemonic& e) { return Strings::unknownMnemonic(e.step, e.text, lang); },
          [&](const TooManySteps& e) { return Strings::tooManySteps(e.limit, lang); },
          [&](const UnknownKeyCode& e) { return Strings::unknownKeyCode(e.step, e.text, lang); },
      },
      value);
}

std::string CalculatorProgram::title(Language lang) const {
  auto result = std::to_string(number) + "  " + name;
  if (error) result += "  (" + error->text(lang) + ")";
  return result;
}

}  // namespace brambling
