#pragma once

#include <functional>

#include "runtime/display_cell.h"

namespace brambling {

struct CalculatorModel;

// Edit ▸ Copy and Paste for the calculator on screen.
namespace ClipboardCommands {

// Puts the number on the display on the clipboard as text ("-1.23e-5").
// False, and the clipboard unchanged, when the display shows no number.
bool copy(const DisplayRow& cells);

// Keys the number on the clipboard into the calculator with `press`, one
// calculator key code after another, as a person would type it on the
// model's keyboard. False, and nothing pressed, when the clipboard holds no
// such number (the caller beeps).
bool paste(const CalculatorModel& model, const std::function<void(int)>& press);

}  // namespace ClipboardCommands
}  // namespace brambling
