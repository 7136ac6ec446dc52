#include "replica/hp27/keyboard.h"

#include "models/key_code.h"

namespace brambling::HP27Keyboard {

namespace {

using A = KeyAction;
using Op = KeyOperation;

// The HP-27's own words: FIX, SCI, ENG, its statistics and cash flows, H.MS
// arithmetic and the CLEAR functions of row 3.
const KeyDecoder::Actions& actions() {
  static const KeyDecoder::Actions all{
      {"fix", A::numberFormat(NumberFormat::fix)},
      {"sci", A::numberFormat(NumberFormat::sci)},
      {"eng", A::numberFormat(NumberFormat::eng)},
      {"r", A::of(Op::correlation)},
      {"var", A::of(Op::variance)},
      {"n.d.", A::of(Op::normal)},
      {"npv", A::of(Op::netPresentValue)},
      {"irr", A::of(Op::internalRate)},
      {"prefix", A::of(Op::clearPrefix)},
      {"sigma", A::of(Op::clearStatistics)},
      {"reg", A::of(Op::clearRegisters)},
      {"h.ms+", A::of(Op::hmsPlus)},
      {"h.ms-", A::of(Op::hmsMinus)},
  };
  return all;
}

}  // namespace

const KeyDecoder& decoder() {
  static const KeyDecoder keyboard(ModelDescription::hp27(), actions());
  return keyboard;
}

std::optional<KeyAction> action(int key, KeyLayer layer) { return decoder().action(key, layer); }

int fKey() { return *decoder().shiftKey(KeyLayer::f); }
int gKey() { return *decoder().shiftKey(KeyLayer::g); }

const KeystrokeGrouper& grouper() {
  using Kind = KeystrokeGrouper::Operand::Kind;
  using Prefix = KeyAction::Kind;
  static const KeystrokeGrouper keys = [] {
    std::vector<KeystrokeGrouper::Completion> completions;
    for (const Prefix prefix : {Prefix::store, Prefix::recall}) {
      completions.push_back({prefix, {{Kind::digit}}});
      completions.push_back({prefix, {{Kind::shift, KeyLayer::f}, {Kind::money, KeyLayer::f}}});
      completions.push_back({prefix, {{Kind::arithmetic}, {Kind::digit}}});
    }
    completions.push_back({Prefix::format, {{Kind::digit}}});
    return KeystrokeGrouper::fromDecoder(ModelDescription::hp27(), decoder(), completions);
  }();
  return keys;
}

}  // namespace brambling::HP27Keyboard
