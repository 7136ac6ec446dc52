#include "models/calculator_model.h"

#include "models/key_code.h"

namespace brambling {

namespace {

using namespace KeyCode;

// Keyboard wiring of the HP-21: what the chip reads for each key position.
const std::map<int, std::uint8_t>& hp21KeyCodes() {
  static const std::map<int, std::uint8_t> codes{
      {sst, 0xB4},   {bst, 0xB3},      {gto, 0xB2}, {f, 0xB1},   {g, 0xB0},
      {swap, 0x44},  {rollDown, 0x43}, {sto, 0x42}, {rcl, 0x41}, {sigmaPlus, 0x40},
      {enter, 0xD4}, {chs, 0xD2},      {eex, 0xD1}, {clx, 0xD0},
      {minus, 0x64}, {7, 0x63},        {8, 0x62},   {9, 0x61},
      {plus, 0xA4},  {4, 0xA3},        {5, 0xA2},   {6, 0xA1},
      {times, 0x74}, {1, 0x73},        {2, 0x72},   {3, 0x71},
      {divide, 0x94}, {0, 0x93},       {point, 0x92}, {runStop, 0x91},
  };
  return codes;
}

// The faceplate's facts the catalogue keeps at hand: the switches, the
// front-face legends that key help shows, the letters.
CalculatorModel withFace(CalculatorModel model, const ModelDescription& face) {
  model.face = &face;
  model.powerKnobOff = face.power.knobLeft;
  model.powerKnobOn = face.power.knobRight;
  if (face.mode) {
    model.modeKnobLeft = face.mode->knobLeft;
    model.modeKnobRight = face.mode->knobRight;
    model.modeSwitchLabels = ModeSwitchLabels{face.mode->left, face.mode->right};
    model.modeSwitchStartsRight = face.mode->startsRight;
  }
  for (const KeyDescription& key : face.keys) {
    if (key.g.text.empty()) continue;
    model.blueLabels.emplace(key.code, key.g.text);
    model.blackLabels = key.g.colour == LegendColour::black;
  }
  for (const auto& [character, code] : face.letters) model.letterKeys.emplace(character, code);
  return model;
}

}  // namespace

bool CalculatorModel::hasKeySequences() const { return id == ra25vu().id; }

const std::map<int, std::uint8_t>& CalculatorModel::hp25KeyCodes() {
  static const std::map<int, std::uint8_t> codes{
      {sst, 0xB3},   {bst, 0xB2},      {gto, 0xB1}, {f, 0xB0},   {g, 0xB4},
      {swap, 0x43},  {rollDown, 0x42}, {sto, 0x41}, {rcl, 0x40}, {sigmaPlus, 0x44},
      {enter, 0xD3}, {chs, 0xD1},      {eex, 0xD0}, {clx, 0xD4},
      {minus, 0x63}, {7, 0x62},        {8, 0x61},   {9, 0x60},
      {plus, 0xA3},  {4, 0xA2},        {5, 0xA1},   {6, 0xA0},
      {times, 0x73}, {1, 0x72},        {2, 0x71},   {3, 0x70},
      {divide, 0x93}, {0, 0x92},       {point, 0x91}, {runStop, 0x90},
  };
  return codes;
}

const CalculatorModel& CalculatorModel::hp21() {
  static const CalculatorModel model = withFace(CalculatorModel{
      .id = "hp21",
      .name = "HP-21",
      .romFile = "HP21",
      .image = "hp21",
      .knob = "knob21",
      .actKeyCodes = hp21KeyCodes(),
      .replica = ReplicaKind::hp21,
  }, ModelDescription::hp21());
  return model;
}

const CalculatorModel& CalculatorModel::hp22() {
  static const CalculatorModel model = withFace(CalculatorModel{
      .id = "hp22",
      .name = "HP-22",
      .romFile = "HP22",
      .image = "hp22",
      .knob = "knob22",
      .actKeyCodes = hp25KeyCodes(),
      .replica = ReplicaKind::hp22,
  }, ModelDescription::hp22());
  return model;
}

const CalculatorModel& CalculatorModel::hp25() {
  static const CalculatorModel model = withFace(CalculatorModel{
      .id = "hp25",
      .name = "HP-25",
      .romFile = "HP25",
      .image = "hp25",
      .knob = "knob",
      .actKeyCodes = hp25KeyCodes(),
      .programMemory = hp25ProgramMemory(),
      .instructionsPerSecond = hp25InstructionsPerSecond,
      // The HP-25 ROM's key-wait loop.
      .keyWaitAddresses = {0x1E2, 0x1E3, 0x1E5, 0x1EE, 0x1F0},
      .replica = ReplicaKind::hp25,
  }, ModelDescription::hp25());
  return model;
}

// The HP-25C is the HP-25 with continuous memory and its own photograph.
const CalculatorModel& CalculatorModel::hp25c() {
  static const CalculatorModel model = [] {
    CalculatorModel m = hp25();
    m.id = "hp25c";
    m.name = "HP-25C";
    m.image = "hp25c";
    m.knob = "knob25c";
    m.face = &ModelDescription::hp25c();
    m.continuousMemory = true;
    return m;
  }();
  return model;
}

// The RA-25 VU is an HP-25C with the key-sequence layer: the same machine
// under another name, which its nameplate shows.
const CalculatorModel& CalculatorModel::ra25vu() {
  static const CalculatorModel model = [] {
    CalculatorModel m = hp25c();
    m.id = "hp25qx";
    m.name = "RA-25 VU";
    // The HP-25C's face with "RA-25 VU" on its nameplate.
    m.image = "hp25qx";
    m.face = &ModelDescription::ra25vu();
    return m;
  }();
  return model;
}

const CalculatorModel& CalculatorModel::hp27() {
  static const CalculatorModel model = withFace(CalculatorModel{
      .id = "hp27",
      .name = "HP-27",
      .romFile = "HP27",
      .image = "hp27",
      .knob = "knob27",
      .actKeyCodes = hp25KeyCodes(),
      .replica = ReplicaKind::hp27,
  }, ModelDescription::hp27());
  return model;
}

const CalculatorModel& CalculatorModel::hp29c() {
  static const CalculatorModel model = withFace(CalculatorModel{
      .id = "hp29c",
      .name = "HP-29C",
      .romFile = "HP29C",
      .image = "hp29c",
      .knob = "knob29c",
      .actKeyCodes = hp25KeyCodes(),
      .ramRegisters = 48,
      .continuousMemory = true,
      .programMemory = hp29ProgramMemory(),
      .replica = ReplicaKind::hp29c,
  }, ModelDescription::hp29c());
  return model;
}

const std::vector<CalculatorModel>& CalculatorModel::all() {
  static const std::vector<CalculatorModel> models{hp21(), hp22(), hp25(), hp25c(),
                                                   ra25vu(), hp27(), hp29c()};
  return models;
}

const CalculatorModel* CalculatorModel::find(std::string_view word) {
  const auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  };
  const std::string wanted = lower(word);
  for (const auto& model : all()) {
    std::string name = lower(model.name);
    std::erase_if(name, [](char c) { return c == '-' || c == ' '; });
    if (model.id == wanted || name == wanted) return &model;
  }
  return nullptr;
}

const CalculatorModel& CalculatorModel::with(std::string_view id) {
  for (const auto& model : all()) {
    if (model.id == id) return model;
  }
  return hp25();
}

}  // namespace brambling
