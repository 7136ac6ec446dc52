#include "runtime/paper_tape.h"

#include <utility>

#include "engine/engine.h"
#include "models/calculator_model.h"

namespace brambling {

using NumberPart = KeystrokeGrouper::NumberPart;

PaperTape::PaperTape(const CalculatorModel& model) : grouper_(KeystrokeGrouper::of(model)) {}

void PaperTape::push(std::string keys) {
  lines_.push_back({std::move(keys), {}});
  while (lines_.size() > maxLines) lines_.pop_front();
}

void PaperTape::print(std::string keys) {
  if (gatheredShown_ && !lines_.empty()) {
    lines_.back().keys = std::move(keys);
  } else {
    push(std::move(keys));
  }
  gatheredShown_ = false;
}

void PaperTape::record(const KeystrokeGrouper::Group& group) {
  const NumberPart part = grouper_.numberPart(group.keys);
  if (part == NumberPart::digits || (part == NumberPart::sign && number_)) {
    if (number_ && !lines_.empty()) {
      number_->insert(number_->end(), group.keys.begin(), group.keys.end());
      lines_.back().keys = grouper_.text(*number_);
    } else {
      number_ = group.keys;
      print(grouper_.text(group.keys));
    }
    return;
  }
  number_.reset();
  print(grouper_.text(group.keys));
}

void PaperTape::key(int code, bool running) {
  // A key pressed while a program runs stops it: the run keeps its one line.
  if (running && grouper_.keysStopRuns()) return;
  const auto ended = grouper_.press(gathered_, code);
  for (const auto& group : ended) record(group);
  std::string gathered = grouper_.text(gathered_);
  if (!gathered.empty()) {
    number_.reset();
    if (gatheredShown_ && !lines_.empty()) {
      lines_.back().keys = std::move(gathered);
    } else {
      push(std::move(gathered));
      gatheredShown_ = true;
    }
  } else if (ended.empty()) {
    return;
  }
  changed();
}

void PaperTape::display(const std::string& text, bool running) {
  if (running || text.empty() || lines_.empty()) return;
  // After a shift key alone the last line is not the last key's.
  if (!gathered_.empty() && !gatheredShown_) return;
  Line& line = lines_.back();
  if (line.number == text) return;
  line.number = text;
  changed();
}

void PaperTape::keyPressed(const Engine& engine, int code) {
  if (engine.canRun() && engine.isOn()) key(code, engine.isRunning());
}

void PaperTape::engineChanged(const Engine& engine) {
  if (lines_.empty() || !engine.canRun() || !engine.isOn() || engine.isRunning()) return;
  display(displayText(engine.displayCells()), false);
}

void PaperTape::clear() {
  // Keys gathered stay gathered: the calculator still waits for the rest.
  gatheredShown_ = false;
  number_.reset();
  if (lines_.empty()) return;
  lines_.clear();
  changed();
}

std::string PaperTape::text() const {
  std::string all;
  for (const Line& line : lines_) {
    all += line.keys + "\t" + line.number + "\n";
  }
  return all;
}

std::string PaperTape::displayText(const DisplayRow& cells) {
  std::string shown;
  bool blank = false;
  for (const DisplayCell& cell : cells) {
    if (cell.segments) continue;
    if (cell.ch == U' ' && !cell.point) {
      blank = !shown.empty();
      continue;
    }
    if (blank) shown += ' ';
    blank = false;
    if (cell.ch < 0x80 && cell.ch != U' ') shown += static_cast<char>(cell.ch);
    if (cell.point) shown += '.';
  }
  const bool plainNumber = shown.find(' ') == std::string::npos &&
                           shown.find_first_not_of("-0123456789.") == std::string::npos;
  if (plainNumber && shown.size() > 1 && shown.back() == '.') shown.pop_back();
  return shown;
}

PaperTape& PaperTapes::tape(const CalculatorModel& model) {
  auto& tape = tapes_[model.id];
  if (!tape) tape = std::make_unique<PaperTape>(model);
  return *tape;
}

}  // namespace brambling
