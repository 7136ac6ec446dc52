#include "runtime/key_speech.h"

#include <algorithm>
#include <optional>

#include "localization/spoken_text.h"
#include "models/calculator_model.h"

namespace brambling::KeySpeech {

namespace {

std::optional<SpokenText::ShiftColour> shiftColour(KeyColour colour) {
  switch (colour) {
    case KeyColour::gold: return SpokenText::ShiftColour::gold;
    case KeyColour::blue: return SpokenText::ShiftColour::blue;
    case KeyColour::black: return SpokenText::ShiftColour::black;
    case KeyColour::dark:
    case KeyColour::light: return std::nullopt;
  }
  return std::nullopt;
}

const KeyDescription* keyOf(const CalculatorModel& model, int code) {
  return model.face ? model.face->key(code) : nullptr;
}

}  // namespace

std::string name(const CalculatorModel& model, int code, Language lang) {
  const KeyDescription* key = keyOf(model, code);
  if (!key) return std::to_string(code);
  if (key->main.text.empty()) {
    if (const auto colour = shiftColour(key->colour)) return SpokenText::unlabelledShiftKey(*colour, lang);
    return std::to_string(code);
  }
  return SpokenText::legendOrSelf(key->main.text, lang, model.id);
}

std::string description(const CalculatorModel& model, int code, Language lang) {
  const KeyDescription* key = keyOf(model, code);
  if (!key) return {};
  if (const auto colour = shiftColour(key->colour)) return SpokenText::shiftKeyDescription(*colour, lang);

  // Each shifted function is introduced by the name of the key that shifts to it.
  std::string goldKey;
  std::string otherKey;
  for (const KeyDescription& k : model.face->keys) {
    if (k.colour == KeyColour::gold) goldKey = name(model, k.code, lang);
    if (k.colour == KeyColour::blue || k.colour == KeyColour::black) otherKey = name(model, k.code, lang);
  }
  std::string gold;
  if (!key->f.text.empty()) {
    const auto& bracket = model.face->clearBracket;
    const bool cleared = std::find(bracket.begin(), bracket.end(), code) != bracket.end();
    const std::string function = cleared ? SpokenText::clearing(key->f.text, lang)
                                         : SpokenText::legendOrSelf(key->f.text, lang, model.id);
    gold = SpokenText::shiftedFunction(goldKey, function);
  }
  std::string other;
  if (!key->g.text.empty()) {
    other = SpokenText::shiftedFunction(otherKey, SpokenText::legendOrSelf(key->g.text, lang, model.id));
  }
  return SpokenText::joined(gold, other);
}

}  // namespace brambling::KeySpeech
