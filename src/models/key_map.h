#pragma once

#include <optional>
#include <string>

namespace brambling {

struct CalculatorModel;

// A computer-keyboard event as the front end sees it, free of any toolkit.
struct KeyEvent {
  enum class Identity {
    returnKey,
    keypadEnter,
    deleteBackward,  // the backspace key of a PC keyboard
    deleteForward,   // the Delete key of a PC keyboard
    other,
  };
  Identity identity = Identity::other;
  std::u32string characters;  // typed, ignoring modifiers
};

// Turns typed keys into calculator key codes: fixed keys for Return, Delete,
// digits and arithmetic, then the model's own letters.
namespace KeyMap {
std::optional<int> code(const KeyEvent& event, const CalculatorModel& model);
}  // namespace KeyMap

}  // namespace brambling
