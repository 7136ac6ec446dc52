#include "replica/hp25/keyboard.h"

#include "programs/program_code_table.h"

namespace brambling::HP25Keyboard {

namespace {

using A = KeyAction;
using F = CalculatorFunction;

const KeyDecoder::Actions& actions() {
  static const KeyDecoder::Actions all{
      {"fix", A::of(F::fix)},
      {"sci", A::of(F::sci)},
      {"eng", A::of(F::eng)},
      {"xbar", A::of(F::mean)},
      {"s", A::of(F::stdDev)},
      {"sigma-", A::of(F::sigmaMinus)},
      {"prefix", A::of(F::clearPrefix)},
      {"prgm", A::of(F::clearProgram)},
      {"reg", A::of(F::clearRegisters)},
      {"x<y", A::of(F::xLessY)},
      {"x<0", A::of(F::xLess0)},
      {"x>=y", A::of(F::xGreaterEqualY)},
      {"x>=0", A::of(F::xGreaterEqual0)},
      {"x!=y", A::of(F::xNotEqualY)},
      {"x!=0", A::of(F::xNotEqual0)},
      {"x=y", A::of(F::xEqualY)},
      {"x=0", A::of(F::xEqual0)},
      {"int", A::of(F::intPart)},
      {"pause", A::of(F::pause)},
      {"nop", A::of(F::nop)},
  };
  return all;
}

}  // namespace

const KeyDecoder& decoder() {
  static const KeyDecoder keyboard(ModelDescription::hp25(), actions(), {KeyLayer::f, KeyLayer::g});
  return keyboard;
}

std::optional<CalculatorFunction> function(int prefix, int key) {
  const KeyLayer layer = prefix == decoder().shiftKey(KeyLayer::f) ? KeyLayer::f : KeyLayer::g;
  const auto action = decoder().action(key, layer);
  if (!action || action->kind != KeyAction::Kind::function) return std::nullopt;
  return action->function;
}

const KeystrokeGrouper& grouper() {
  static const KeystrokeGrouper keys =
      KeystrokeGrouper::fromCodeTable(ModelDescription::hp25(), ProgramCodeTable::hp25());
  return keys;
}

}  // namespace brambling::HP25Keyboard
