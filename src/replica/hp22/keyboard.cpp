#include "replica/hp22/keyboard.h"

namespace brambling::HP22Keyboard {

namespace {

using A = KeyAction;
using Op = KeyOperation;

const KeyDecoder::Actions& actions() {
  static const KeyDecoder::Actions all{
      {"12x", A::of(Op::times12)},
      {"12/", A::of(Op::divide12)},
      {"acc", A::of(Op::accumulated)},
      {"int", A::of(Op::simpleInterest)},
      {"bal", A::of(Op::balance)},
      {"clear", A::of(Op::clear)},
  };
  return all;
}

}  // namespace

const KeyDecoder& decoder() {
  static const KeyDecoder keyboard(ModelDescription::hp22(), actions());
  return keyboard;
}

std::optional<KeyAction> action(int key, bool gold) {
  return decoder().action(key, gold ? KeyLayer::f : KeyLayer::main);
}

int goldKey() { return *decoder().shiftKey(KeyLayer::f); }

const KeystrokeGrouper& grouper() {
  using Kind = KeystrokeGrouper::Operand::Kind;
  using Prefix = KeyAction::Kind;
  static const KeystrokeGrouper keys = KeystrokeGrouper::fromDecoder(
      ModelDescription::hp22(), decoder(),
      {{Prefix::store, {{Kind::digit}}},
       {Prefix::store, {{Kind::money}}},
       {Prefix::store, {{Kind::arithmetic}, {Kind::digit}}},
       {Prefix::recall, {{Kind::digit}}},
       {Prefix::recall, {{Kind::money}}}});
  return keys;
}

}  // namespace brambling::HP22Keyboard
