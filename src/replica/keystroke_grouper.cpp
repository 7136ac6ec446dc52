#include "replica/keystroke_grouper.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "models/calculator_model.h"
#include "models/key_code.h"
#include "programs/program_code_table.h"
#include "replica/hp21/keyboard.h"
#include "replica/hp22/keyboard.h"
#include "replica/hp25/keyboard.h"
#include "replica/hp27/keyboard.h"
#include "replica/hp29c/keyboard.h"
#include "replica/key_decoder.h"

namespace brambling {

namespace {

using Keys = KeystrokeGrouper::Keys;
using Operand = KeystrokeGrouper::Operand;

bool isArithmetic(int key) {
  return key == KeyCode::minus || key == KeyCode::plus || key == KeyCode::times ||
         key == KeyCode::divide;
}

bool isNumeric(int key) { return KeyCode::isDigit(key) || key == KeyCode::point; }

bool allows(const Operand& operand, const KeyDecoder& decoder, int key) {
  const auto action = [&](KeyLayer layer) { return decoder.action(key, layer).value_or(KeyAction{}); };
  switch (operand.kind) {
    case Operand::Kind::digit: return KeyCode::isDigit(key);
    case Operand::Kind::point: return key == KeyCode::point;
    case Operand::Kind::arithmetic:
      return isArithmetic(key) && action(KeyLayer::main).kind == KeyAction::Kind::stack;
    case Operand::Kind::money: return action(operand.layer).kind == KeyAction::Kind::money;
    case Operand::Kind::shift: return action(KeyLayer::main) == KeyAction::shift(operand.layer);
  }
  return false;
}

// Every sequence `start` followed by keys the operands allow, one each.
void addCompleted(const Keys& start, const std::vector<Operand>& operands, std::size_t next,
                  const ModelDescription& face, const KeyDecoder& decoder, std::set<Keys>& functions) {
  if (next == operands.size()) {
    functions.insert(start);
    return;
  }
  for (const KeyDescription& key : face.keys) {
    if (!allows(operands[next], decoder, key.code)) continue;
    Keys longer = start;
    longer.push_back(key.code);
    addCompleted(longer, operands, next + 1, face, decoder, functions);
  }
}

// The keyboard that serves each kind of replica, and with it the model.
constexpr std::pair<ReplicaKind, const KeystrokeGrouper& (*)()> keyboards[]{
    {ReplicaKind::hp21, HP21Keyboard::grouper}, {ReplicaKind::hp22, HP22Keyboard::grouper},
    {ReplicaKind::hp25, HP25Keyboard::grouper}, {ReplicaKind::hp27, HP27Keyboard::grouper},
    {ReplicaKind::hp29c, HP29CKeyboard::grouper},
};

}  // namespace

KeystrokeGrouper::KeystrokeGrouper(const ModelDescription& face, const std::set<Keys>& functions,
                                   bool keysStopRuns)
    : face_(&face), functions_(functions), keysStopRuns_(keysStopRuns) {
  for (const Keys& function : functions_) {
    for (std::size_t length = 1; length < function.size(); ++length) {
      beginnings_.emplace(function.begin(), function.begin() + static_cast<std::ptrdiff_t>(length));
    }
  }
}

KeystrokeGrouper KeystrokeGrouper::fromCodeTable(const ModelDescription& face,
                                                 const ProgramCodeTable& table,
                                                 const std::set<Keys>& keyboardSequences) {
  std::set<Keys> functions = keyboardSequences;
  for (const auto& [code, keys] : table.keys) functions.insert(keys);
  return KeystrokeGrouper(face, functions, true);
}

KeystrokeGrouper KeystrokeGrouper::fromDecoder(const ModelDescription& face, const KeyDecoder& decoder,
                                               const std::vector<Completion>& completions) {
  std::set<Keys> functions;
  const auto add = [&](const Keys& start, const KeyAction& action) {
    if (action.kind == KeyAction::Kind::none || action.kind == KeyAction::Kind::shift) return;
    bool prefix = false;
    for (const Completion& completion : completions) {
      if (completion.prefix != action.kind) continue;
      prefix = true;
      addCompleted(start, completion.operands, 0, face, decoder, functions);
    }
    if (!prefix) functions.insert(start);
  };
  for (const KeyDescription& key : face.keys) {
    if (face.layerOf(key.code)) continue;
    add({key.code}, decoder.action(key.code).value_or(KeyAction{}));
    for (const ShiftKey& shift : face.shiftKeys) {
      add({shift.code, key.code}, decoder.action(key.code, shift.layer).value_or(KeyAction{}));
    }
  }
  return KeystrokeGrouper(face, functions, false);
}

KeystrokeGrouper KeystrokeGrouper::of(const CalculatorModel& model) {
  for (const auto& [kind, grouper] : keyboards) {
    if (model.replica == kind) return grouper();
  }
  // A model known by its ROM alone: every key a function of its own.
  return KeystrokeGrouper(*model.face, {}, true);
}

std::vector<KeystrokeGrouper::Group> KeystrokeGrouper::press(Keys& gathered, int key) const {
  std::vector<Group> ended;
  if (face_->key(key) == nullptr) return ended;
  while (true) {
    Keys candidate = gathered;
    candidate.push_back(key);
    if (beginnings_.contains(candidate)) {
      gathered = std::move(candidate);
      return ended;
    }
    if (functions_.contains(candidate)) {
      ended.push_back({std::move(candidate), Ending::complete});
      gathered.clear();
      return ended;
    }
    if (gathered.empty()) {
      if (isShift(key)) {
        gathered = {key};
      } else {
        ended.push_back({{key}, Ending::complete});
      }
      return ended;
    }
    if (functions_.contains(gathered)) {
      // A function that a longer one begins with ends at the first key that
      // does not go on with it.
      ended.push_back({gathered, Ending::complete});
      gathered.clear();
      continue;
    }
    if (gathered.size() == 1 && isShift(gathered.front())) {
      if (isShift(key)) {
        gathered = {key};
      } else {
        ended.push_back({std::move(candidate), Ending::shifted});
        gathered.clear();
      }
      return ended;
    }
    Keys carried;
    if (isShift(gathered.back())) {
      carried.push_back(gathered.back());
      gathered.pop_back();
    }
    ended.push_back({gathered, Ending::abandoned});
    gathered = std::move(carried);
  }
}

std::string KeystrokeGrouper::mainText(int key) const {
  if (key == KeyCode::point) return ".";
  const KeyDescription* description = face_->key(key);
  if (description == nullptr) return {};
  // A shift key without a legend goes by its word ("g" for the HP-21's blue key).
  return description->main.text.empty() ? description->main.word() : description->main.text;
}

std::string KeystrokeGrouper::text(const Keys& keys) const {
  std::string printed;
  std::optional<int> shift;
  bool afterNumeric = false;
  for (const int key : keys) {
    const KeyDescription* description = face_->key(key);
    if (description == nullptr) continue;
    if (isShift(key)) {
      shift = key;
      continue;
    }
    std::string piece;
    if (shift) {
      piece = description->legend(*face_->layerOf(*shift)).text;
      if (piece.empty()) piece = mainText(*shift) + " " + mainText(key);
    } else {
      piece = mainText(key);
    }
    const bool numeric = !shift && isNumeric(key);
    if (!printed.empty() && !(numeric && afterNumeric)) printed += ' ';
    printed += piece;
    afterNumeric = numeric;
    shift.reset();
  }
  return printed;
}

KeystrokeGrouper::NumberPart KeystrokeGrouper::numberPart(const Keys& keys) const {
  if (keys.size() != 1) return NumberPart::none;
  const KeyDescription* description = face_->key(keys.front());
  if (description == nullptr) return NumberPart::none;
  const std::string word = description->main.word();
  if (word == "chs") return NumberPart::sign;
  if (word == "eex" || word == "." || (word.size() == 1 && word[0] >= '0' && word[0] <= '9')) {
    return NumberPart::digits;
  }
  return NumberPart::none;
}

}  // namespace brambling
