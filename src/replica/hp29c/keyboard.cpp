#include "replica/hp29c/keyboard.h"

#include <cstdio>
#include <map>
#include <set>

#include "models/key_code.h"
#include "models/model_description.h"

namespace brambling::HP29CKeyboard {

namespace {

std::string twoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// GTO . and the two digits of a line number.
bool isGoToLine(const Keys& keys) {
  return keys.size() == 4 && keys[0] == KeyCode::gto && keys[1] == KeyCode::point &&
         KeyCode::isDigit(keys[2]) && KeyCode::isDigit(keys[3]);
}

std::set<Keys> goToLineSequences() {
  std::set<Keys> all;
  for (int line = 0; line < 100; ++line) all.insert({KeyCode::gto, KeyCode::point, line / 10, line % 10});
  return all;
}

const std::map<Keys, Command>& commands() {
  static const std::map<Keys, Command> all{
      {{KeyCode::sst}, Command::singleStep},
      {{KeyCode::g, KeyCode::sst}, Command::backStep},
      {{KeyCode::g, KeyCode::sigmaPlus}, Command::deleteLine},
      {{KeyCode::f, KeyCode::enter}, Command::clearProgram},
  };
  return all;
}

}  // namespace

const KeystrokeGrouper& grouper() {
  static const KeystrokeGrouper keys = KeystrokeGrouper::fromCodeTable(
      ModelDescription::hp29c(), ProgramCodeTable::hp29(), goToLineSequences());
  return keys;
}

std::optional<Command> command(const Keys& keys) {
  const auto it = commands().find(keys);
  if (it == commands().end()) return std::nullopt;
  return it->second;
}

std::optional<int> lineToGoTo(const Keys& keys) {
  if (!isGoToLine(keys)) return std::nullopt;
  return 10 * keys[2] + keys[3];
}

std::optional<StepCode> line(const Keys& keys) {
  // The i key under g, pressed alone, recalls indirectly.
  if (keys == Keys{KeyCode::g, KeyCode::rollDown}) {
    return ProgramCodeTable::hp29().codeForKeys({KeyCode::rcl, KeyCode::g, KeyCode::rollDown});
  }
  return ProgramCodeTable::hp29().codeForKeys(keys);
}

std::string shown(const Keys& gathered) {
  std::string text;
  bool afterPoint = false;
  for (const int key : gathered) {
    if (afterPoint && KeyCode::isDigit(key)) {
      text += static_cast<char>('0' + key);
      continue;
    }
    if (!text.empty()) text += ' ';
    text += key == KeyCode::point ? std::string(".") : twoDigits(key);
    afterPoint = key == KeyCode::point;
  }
  return text;
}

}  // namespace brambling::HP29CKeyboard
