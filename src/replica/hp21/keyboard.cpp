#include "replica/hp21/keyboard.h"

#include "models/key_code.h"

namespace brambling::HP21Keyboard {

namespace {

using A = KeyAction;

const KeyDecoder::Actions& actions() {
  static const KeyDecoder::Actions all{
      {"m-", A::memory(KeyCode::minus)},
      {"m+", A::memory(KeyCode::plus)},
      {"m*", A::memory(KeyCode::times)},
      {"m/", A::memory(KeyCode::divide)},
      {"dsp", A::display()},
  };
  return all;
}

}  // namespace

const KeyDecoder& decoder() {
  static const KeyDecoder keyboard(ModelDescription::hp21(), actions());
  return keyboard;
}

std::optional<KeyAction> action(int key, bool blue) {
  return decoder().action(key, blue ? KeyLayer::g : KeyLayer::main);
}

int blueKey() { return *decoder().shiftKey(KeyLayer::g); }

const KeystrokeGrouper& grouper() {
  using Kind = KeystrokeGrouper::Operand::Kind;
  static const KeystrokeGrouper keys = KeystrokeGrouper::fromDecoder(
      ModelDescription::hp21(), decoder(),
      {{KeyAction::Kind::display, {{Kind::digit}}},
       {KeyAction::Kind::display, {{Kind::point}, {Kind::digit}}}});
  return keys;
}

}  // namespace brambling::HP21Keyboard
