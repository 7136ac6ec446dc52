#pragma once

#include <string>

#include "localization/language.h"

namespace brambling {

struct CalculatorModel;

// What a screen reader says for one key of a model, from its description:
// every front end names its keys this way.
namespace KeySpeech {

// The key's name: its main legend in words ("Enter"), a shift key without a
// legend by its colour ("Gold shift"); the key code as digits for a key the
// model does not describe.
std::string name(const CalculatorModel& model, int code, Language lang);

// What the key does besides: a shift key what it reaches, another key its
// shifted functions, each introduced by the name of the key that shifts to
// it ("f: Fixed notation; g: Percent"); empty when there is nothing.
std::string description(const CalculatorModel& model, int code, Language lang);

}  // namespace KeySpeech
}  // namespace brambling
