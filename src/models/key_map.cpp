#include "models/key_map.h"

#include <utility>

#include "models/calculator_model.h"
#include "models/key_code.h"

namespace brambling::KeyMap {

namespace {

// Characters that press the same key on every model, tested before the
// model's own letters so that no model can take them over.
constexpr std::pair<char32_t, int> fixedCharacters[]{
    {U'.', KeyCode::point}, {U',', KeyCode::point}, {U'+', KeyCode::plus},
    {U'-', KeyCode::minus}, {U'*', KeyCode::times}, {U'/', KeyCode::divide},
    {U'c', KeyCode::chs},   {U'e', KeyCode::eex},
};

}  // namespace

std::optional<int> code(const KeyEvent& event, const CalculatorModel& model) {
  switch (event.identity) {
    case KeyEvent::Identity::returnKey:
    case KeyEvent::Identity::keypadEnter:
      return KeyCode::enter;
    case KeyEvent::Identity::deleteBackward:
    case KeyEvent::Identity::deleteForward:
      return KeyCode::clx;
    case KeyEvent::Identity::other:
      break;
  }
  if (event.characters.empty()) return std::nullopt;
  const char32_t c = event.characters.front();
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  for (const auto& [character, keyCode] : fixedCharacters) {
    if (c == character) return keyCode;
  }
  if (const auto it = model.letterKeys.find(c); it != model.letterKeys.end()) return it->second;
  return std::nullopt;
}

}  // namespace brambling::KeyMap
