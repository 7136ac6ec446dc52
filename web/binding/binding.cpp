// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's way into the core: the models' descriptions and texts, one
// calculator per model through the Engine interface, and the program
// listings, for JavaScript through embind. Nothing here computes: every key
// goes to an engine the engine factory makes, every text comes from the
// core's tables. Results that are structures are JSON text; file contents
// and memory images are Uint8Arrays of their bytes.
#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/listing_loader.h"
#include "engine/segment_font.h"
#include "localization/spoken_text.h"
#include "localization/strings.h"
#include "models/calculator_model.h"
#include "models/key_map.h"
#include "platform/files.h"
#include "platform/resource_locator.h"
#include "platform/text.h"
#include "processor/rom_loader.h"
#include "programs/application_library.h"
#include "programs/listing_argument.h"
#include "programs/program_library.h"
#include "programs/program_notes.h"
#include "programs/program_name_filter.h"
#include "programs/program_with_notes.h"
#include "programs/user_programs.h"
#include "runtime/display_number.h"
#include "runtime/engine_factory.h"
#include "runtime/key_speech.h"
#include "runtime/keyboard_help.h"
#include "runtime/loaded_program.h"
#include "runtime/register_text.h"
#include "runtime/spoken_display.h"
#include "json.h"

namespace brambling::web {

using emscripten::val;

namespace {

// Where the module keeps files: the shipped listings are embedded under
// /resources, the user's program files live under /user (the page keeps
// them in the browser's storage and puts them back at start), imported
// listings pass through /import.
const std::filesystem::path resourceFolder = "/resources";
const std::filesystem::path userFolder = "/user";
const std::filesystem::path importFolder = "/import";

// Microcode cycles run at each settle(); the web front end ticks instead.
constexpr int settleCycles = 0;

Language languageOf(const std::string& lang) {
  return lang.rfind("de", 0) == 0 ? Language::german : Language::english;
}

double now() { return emscripten_get_now() / 1000.0; }

std::string bytesOf(const val& array) {
  if (array.isNull() || array.isUndefined()) return {};
  const auto bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
  return std::string(bytes.begin(), bytes.end());
}

val arrayOf(std::string_view bytes) {
  val array = val::global("Uint8Array").new_(bytes.size());
  if (!bytes.empty()) {
    array.call<void>("set", val(emscripten::typed_memory_view(
                                bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()))));
  }
  return array;
}

UserPrograms& store() {
  static UserPrograms programs(userFolder, ResourceLocator({resourceFolder}));
  return programs;
}

const ProgramMemory* memoryOfKind(const std::string& kind) {
  for (const ProgramMemory* memory : ProgramMemory::all()) {
    if (memory->folder == kind) return memory;
  }
  return nullptr;
}

std::string modeText(const std::optional<SwitchDescription>& mode) {
  if (!mode) return "null";
  return Json::object({{"left", Json::string(mode->left)},
                       {"right", Json::string(mode->right)},
                       {"startsRight", Json::boolean(mode->startsRight)}});
}

std::string_view colourName(KeyColour colour) {
  switch (colour) {
    case KeyColour::dark: return "dark";
    case KeyColour::light: return "light";
    case KeyColour::gold: return "gold";
    case KeyColour::blue: return "blue";
    case KeyColour::black: return "black";
  }
  return "dark";
}

std::string_view colourName(LegendColour colour) {
  switch (colour) {
    case LegendColour::white: return "white";
    case LegendColour::black: return "black";
    case LegendColour::gold: return "gold";
    case LegendColour::blue: return "blue";
  }
  return "white";
}

std::string legendJson(const Legend& legend) {
  return Json::object({{"text", Json::string(legend.text)},
                       {"colour", Json::string(colourName(legend.colour))}});
}

std::string_view identityName(KeyEvent::Identity identity) {
  switch (identity) {
    case KeyEvent::Identity::returnKey: return "return";
    case KeyEvent::Identity::keypadEnter: return "keypadEnter";
    case KeyEvent::Identity::deleteBackward: return "backspace";
    case KeyEvent::Identity::deleteForward: return "delete";
    case KeyEvent::Identity::other: return "char";
  }
  return "char";
}

std::string character(char32_t c) {
  std::string text;
  if (c) appendUtf8(text, c);
  return text;
}

// A program of a listing as the page lists it.
std::string programJson(const CalculatorProgram& program, const std::string& notes, Language lang,
                        const std::string& file = {}) {
  std::vector<std::pair<std::string, std::string>> fields = {
      {"number", Json::number(program.number)},
      {"title", Json::string(program.title(lang))},
      {"name", Json::string(program.name)},
      {"notes", Json::string(notes)},
      {"faulty", Json::boolean(program.error.has_value())}};
  if (!file.empty()) fields.emplace_back("file", Json::string(file));
  return Json::object(fields);
}

std::string outcome(const std::optional<std::string>& error) {
  return Json::object({{"ok", Json::boolean(!error)}, {"error", Json::string(error.value_or(""))}});
}

}  // namespace

// ---- Models and texts -----------------------------------------------------

std::string catalogue(const std::string& lang) {
  (void)lang;
  std::vector<std::string> models;
  for (const CalculatorModel& model : CalculatorModel::all()) {
    models.push_back(Json::object(
        {{"id", Json::string(model.id)},
         {"name", Json::string(model.name)},
         {"hasReplica", Json::boolean(model.hasReplica())},
         {"programmable", Json::boolean(model.programMemory.has_value())},
         {"continuousMemory", Json::boolean(model.continuousMemory)},
         {"memoryKind", Json::string(model.programMemory ? model.programMemory->folder : "")},
         {"romFile", Json::string(model.romFile)}}));
  }
  return Json::array(models);
}

std::string description(const std::string& id, const std::string& langName) {
  const Language lang = languageOf(langName);
  const CalculatorModel& model = CalculatorModel::with(id);
  const ModelDescription& face = *model.face;

  std::vector<std::string> keys;
  for (const KeyDescription& key : face.keys) {
    keys.push_back(Json::object(
        {{"code", Json::number(key.code)},
         {"row", Json::number(key.row)},
         {"column", Json::number(key.column)},
         {"width", Json::number(key.width)},
         {"colour", Json::string(colourName(key.colour))},
         {"main", legendJson(key.main)},
         {"f", legendJson(key.f)},
         {"g", legendJson(key.g)},
         {"spokenName", Json::string(KeySpeech::name(model, key.code, lang))},
         {"spokenDescription", Json::string(KeySpeech::description(model, key.code, lang))},
         {"tooltip", Json::string(KeyboardHelp::tooltip(model, key.code, lang))}}));
  }
  std::vector<std::string> computerKeys;
  for (const KeyMap::ComputerKey& key : KeyMap::computerKeys(model)) {
    computerKeys.push_back(Json::object({{"identity", Json::string(identityName(key.identity))},
                                         {"character", Json::string(character(key.character))},
                                         {"code", Json::number(key.code)}}));
  }
  std::vector<std::string> help;
  for (const KeyboardHelp::Row& row : KeyboardHelp::rows(model, lang)) {
    help.push_back(Json::object({{"computerKey", Json::string(row.computerKey)},
                                 {"calculatorKey", Json::string(row.calculatorKey)},
                                 {"code", Json::number(row.code)}}));
  }
  std::vector<std::string> words;
  for (const auto& [word, code] : face.words()) {
    words.push_back(Json::object({{"word", Json::string(word)}, {"code", Json::number(code)}}));
  }
  std::vector<std::string> bracket;
  for (const int code : face.clearBracket) bracket.push_back(Json::number(code));

  return Json::object({{"id", Json::string(model.id)},
                       {"name", Json::string(model.name)},
                       {"nameplate", Json::string(face.nameplate)},
                       {"tanCase", Json::boolean(face.tanCase)},
                       {"power", modeText(face.power)},
                       {"mode", modeText(face.mode)},
                       {"keys", Json::array(keys)},
                       {"clearBracket", Json::array(bracket)},
                       {"words", Json::array(words)},
                       {"computerKeys", Json::array(computerKeys)},
                       {"keyboardHelp", Json::array(help)}});
}

std::string strings(const std::string& langName, const std::string& id) {
  const Language lang = languageOf(langName);
  const CalculatorModel& model = CalculatorModel::with(id);
  std::vector<std::string> replicaNames;
  for (const CalculatorModel& m : CalculatorModel::all()) {
    if (m.hasReplica()) replicaNames.push_back(m.name);
  }
  const std::string romFile = model.romFile + ".obj";
  const auto s = [](std::string text) { return Json::string(text); };
  return Json::object({
      {"model", s(Strings::model(lang))},
      {"engine", s(Strings::engine(lang))},
      {"microcode", s(Strings::microcode(lang))},
      {"replicaEngine", s(Strings::replicaEngine(lang))},
      {"programSpeed", s(Strings::programSpeed(lang))},
      {"speedOfCalculator", s(Strings::speedOfCalculator(lang))},
      {"speedFast", s(Strings::speedFast(lang))},
      {"programs", s(Strings::programs(lang))},
      {"noPrograms", s(Strings::noPrograms(model.name, lang))},
      {"loadApplication", s(Strings::loadApplication(lang))},
      {"loadProgram", s(Strings::loadProgram(lang))},
      {"saveProgram", s(Strings::saveProgram(lang))},
      {"deleteItem", s(Strings::deleteItem(lang))},
      {"deleteProgram", s(Strings::deleteProgram(lang))},
      {"showProgram", s(Strings::showProgram(lang))},
      {"programWindowTitle", s(Strings::programWindowTitle(model.name, lang))},
      {"noProgramMemory", s(Strings::noProgramMemory(model.name, lang))},
      {"programUnavailable", s(Strings::programUnavailable(model.name, lang))},
      {"keyedProgram", s(Strings::keyedProgram(lang))},
      {"changedSinceLoaded", s(Strings::changedSinceLoaded(lang))},
      {"noInstructions", s(Strings::noInstructions(lang))},
      {"stepUnknown", s(Strings::stepUnknown(lang))},
      {"copyListing", s(Strings::copyListing(lang))},
      {"copy", s(Strings::copy(lang))},
      {"paste", s(Strings::paste(lang))},
      {"languageLabel", s(Strings::languageLabel())},
      {"english", s(Strings::languageName(Language::english, lang))},
      {"german", s(Strings::languageName(Language::german, lang))},
      {"importListing", s(Strings::importListing(lang))},
      {"exportListing", s(Strings::exportListing(lang))},
      {"dropListing", s(Strings::dropListing(lang))},
      {"chooseProgram", s(Strings::chooseProgram(lang))},
      {"romFilesItem", s(Strings::romFilesItem(lang))},
      {"romFilesWebInfo", s(Strings::romFilesWebInfo(lang))},
      {"romHint", s(Strings::romHint(model.romFile, lang))},
      {"romNotUsable", s(Strings::romNotUsable(romFile, lang))},
      {"runWithoutROM", s(Strings::runWithoutROM(replicaNames, lang))},
      {"save", s(Strings::save(lang))},
      {"cancel", s(Strings::cancel(lang))},
      {"close", s(Strings::close(lang))},
      {"nameInfo", s(Strings::nameInfo(ProgramNameFilter::maxLength, lang))},
      {"namePlaceholder", s(Strings::namePlaceholder())},
      {"saveNewTitle", s(Strings::saveNewTitle(lang))},
      {"noSavedPrograms", s(Strings::noSavedPrograms(lang))},
      {"noApplications", s(Strings::noApplications(lang))},
      {"nothingToSave", s(Strings::nothingToSave(lang))},
      {"saveFailed", s(Strings::saveFailed(lang))},
      {"loadFailed", s(Strings::loadFailed(lang))},
      {"deleteInfo", s(Strings::deleteInfo(lang))},
      {"display", s(SpokenText::display(lang))},
      {"keyboardHelp", s(SpokenText::keyboardHelp(lang))},
      {"helpMenu", s(Strings::helpMenu(lang))},
      {"keyboardItem", s(Strings::keyboardItem(lang))},
      {"keyboardTitle", s(Strings::keyboardTitle(model.name, lang))},
      {"keyboardIntro", s(Strings::keyboardIntro(model.name, lang))},
      {"computerKeyHeader", s(Strings::computerKeyHeader(lang))},
      {"calculatorKeyHeader", s(Strings::calculatorKeyHeader(lang))},
      {"copyNoNumber", s(Strings::copyNoNumber(lang))},
      {"copyError", s(Strings::copyError(lang))},
      {"memoryDamaged", s(Strings::damagedMemoryInBrowser(model.name, "brambling.memory." + model.id + ".damaged", lang))},
      {"settingsTitle", s(Strings::settingsTitle(lang))},
      {"power", s(SpokenText::powerSwitch(true, lang))},
      {"mode", s(model.face->mode ? SpokenText::modeSwitch(model.face->mode->left, lang) : "")},
      {"menu", s(Strings::webMenu(lang))},
      {"closeMenu", s(Strings::closeMenu(lang))},
      {"replaceQuestionTemplate", s(Strings::replaceQuestion("%1", lang))},
      {"replace", s(Strings::replace(lang))},
      {"powerSwitch", s(Strings::powerSwitchName(lang))},
      {"modeSwitch", s(Strings::modeSwitchName(lang))},
      {"clipboardFailed", s(Strings::clipboardFailed(lang))},
      {"pasteUnavailable", s(Strings::pasteUnavailable(lang))},
      {"copied", s(Strings::copied("%1", lang))},
      {"listingCopied", s(Strings::listingCopied(lang))},
      {"fileUnreadable", s(Strings::fileUnreadable(lang))},
      {"romNotMatched", s(Strings::romNotMatched("%1", lang))},
      {"romStored", s(Strings::romStored(lang))},
      {"romNone", s(Strings::romNone(lang))},
      {"romChoose", s(Strings::romChoose(lang))},
      {"romStorageFull", s(Strings::romStorageFull(lang))},
      {"storageFailed", s(Strings::storageFailed(lang))},
      {"showRegisters", s(Strings::showRegisters(lang))},
      {"registersTitle", s(Strings::registersWindowTitle("%1", lang))},
      {"updateReady", s(Strings::updateReady(lang))},
      {"reloadForUpdate", s(Strings::reloadForUpdate(lang))},
  });
}

// The id of the model a person names (its id or its name as one word:
// "hp25c", "ra25vu"); empty for no model.
std::string findModel(const std::string& word) {
  const CalculatorModel* model = CalculatorModel::find(word);
  return model ? model->id : std::string();
}

// The question before a saved program is deleted.
std::string deleteQuestion(int number, const std::string& name, const std::string& lang) {
  return Strings::deleteQuestion(number, name, languageOf(lang));
}

// ---- Program listings -------------------------------------------------------

std::string applications(const std::string& kind, const std::string& langName) {
  const ProgramMemory* memory = memoryOfKind(kind);
  if (!memory) return "[]";
  const Language lang = languageOf(langName);
  struct Collection {
    std::string name;
    std::string json;
  };
  std::vector<Collection> collections;
  for (const auto& file : ProgramLibrary::applicationFiles(store().folder(*memory), *memory)) {
    const auto bytes = ProgramLibrary::readListingBytes(file);
    if (!bytes) continue;
    const auto programs = ProgramLibrary::parseBytes(*bytes, *memory, nullptr, lang);
    const auto notes = ProgramLibrary::notes(latin1ToUtf8(*bytes), *memory, lang);
    std::vector<std::string> items;
    for (std::size_t i = 0; i < programs.size(); ++i) {
      items.push_back(programJson(programs[i], i < notes.size() ? notes[i] : "", lang, file.string()));
    }
    const std::string name = ProgramLibrary::collectionName(file.filename().string(), *memory);
    collections.push_back({name, Json::object({{"collection", Json::string(name)},
                                               {"programs", Json::array(items)}})});
  }
  std::stable_sort(collections.begin(), collections.end(), [](const auto& a, const auto& b) {
    return ProgramLibrary::naturalCompare(a.name, b.name) < 0;
  });
  std::vector<std::string> list;
  for (const auto& c : collections) list.push_back(c.json);
  return Json::array(list);
}

std::string userPrograms(const std::string& kind, const std::string& langName) {
  const ProgramMemory* memory = memoryOfKind(kind);
  if (!memory) return "[]";
  const Language lang = languageOf(langName);
  const auto file = store().url(*memory);
  std::vector<std::string> items;
  for (const CalculatorProgram& program : store().programs(*memory)) {
    items.push_back(programJson(program, ProgramLibrary::notesInFile(file, *memory, program, lang), lang));
  }
  return Json::array(items);
}

std::string removeUser(const std::string& kind, int number, const std::string& langName) {
  const ProgramMemory* memory = memoryOfKind(kind);
  if (!memory) return outcome(Strings::saveFailed(languageOf(langName)));
  for (const CalculatorProgram& program : store().programs(*memory)) {
    if (program.number == number) return outcome(store().remove(program, *memory));
  }
  return outcome(std::nullopt);
}

val userFile(const std::string& kind) {
  const ProgramMemory* memory = memoryOfKind(kind);
  if (!memory) return arrayOf({});
  const auto bytes = ProgramLibrary::readListingBytes(store().url(*memory));
  return arrayOf(bytes.value_or(std::string()));
}

bool setUserFile(const std::string& kind, const val& array) {
  const ProgramMemory* memory = memoryOfKind(kind);
  if (!memory) return false;
  const auto file = store().url(*memory);
  const bool written = !writeFileAtomically(file, bytesOf(array)).has_value();
  store().checkForChanges();
  return written;
}

// ---- A calculator -------------------------------------------------------------

class Calculator {
 public:
  Calculator(const std::string& id, const val& rom) : model_(CalculatorModel::with(id)) {
    const std::string romBytes = bytesOf(rom);
    if (!romBytes.empty()) {
      auto image = ROMLoader::parse(romBytes);
      romUnusable_ = !image;
      standalone_ = StandaloneEngine::microcode(model_, image.value_or(MicrocodeCalculator::ROMImage{}),
                                                settleCycles);
    } else {
      standalone_ = StandaloneEngine::replica(model_);
    }
    if (standalone_) {
      engine_ = &standalone_->engine();
      subscription_ = engine_->subscribe([this] { ++changes_; });
      engine_->setActive(true, now());
    }
  }

  bool canRun() const { return engine_ && engine_->canRun() && !romUnusable_; }
  std::string problem(const std::string& lang) const {
    const std::string romFile = model_.romFile + ".obj";
    if (!engine_) return Strings::romHint(model_.romFile, languageOf(lang));
    if (!canRun()) return Strings::romNotUsable(romFile, languageOf(lang));
    return {};
  }

  void keyDown(int code) {
    if (engine_) engine_->keyDown(code);
  }
  void keyUp() {
    if (engine_) engine_->keyUp();
  }
  void keyStroke(int code) {
    if (engine_) engine_->keyStroke(code);
  }
  bool isOn() const { return engine_ && engine_->isOn(); }
  void setPower(bool on) {
    if (engine_) engine_->setPower(on);
  }
  bool hasModeSwitch() const { return model_.hasModeSwitch(); }
  bool modeSwitchRight() const { return engine_ && engine_->modeSwitchRight(); }
  void setModeSwitch(bool right) {
    if (engine_) engine_->setModeSwitch(right);
  }
  void setProgramSpeed(bool fast) {
    if (engine_) {
      engine_->setProgramSpeed(fast ? Engine::ProgramSpeed::fast : Engine::ProgramSpeed::calculator);
    }
  }
  bool wantsTicks() const { return engine_ && engine_->wantsTicks(); }
  void setActive(bool active, double at) {
    if (engine_) engine_->setActive(active, at);
  }
  // A tick at `at` (seconds); a program at the fast speed runs on for about
  // half of a 60 Hz frame.
  void tick(double at) {
    if (engine_) engine_->tick(at, TickBudget([] { return now(); }, now() + fastTickSeconds));
  }
  double changeCount() const { return static_cast<double>(changes_); }

  DisplayRow cells() const { return engine_ ? engine_->displayCells() : blankDisplayRow(); }

  std::string displayText() const { return displayLine(cells()); }

  // Each cell's character, point and the segments it lights (the display's
  // own font, or the cell's explicit segments), as "abcdefg" letters.
  std::string displayCells() const {
    std::vector<std::string> list;
    for (const DisplayCell& cell : cells()) {
      std::string lit;
      for (const Segment segment : SegmentFont::lit(cell)) {
        lit += static_cast<char>('a' + static_cast<int>(segment));
      }
      list.push_back(Json::object({{"ch", Json::string(character(cell.ch))},
                                   {"point", Json::boolean(cell.point)},
                                   {"segments", Json::string(lit)}}));
    }
    return Json::array(list);
  }

  bool isRunning() const { return engine_ && engine_->isRunning(); }
  bool isProgramMode() const { return engine_ && engine_->isProgramMode(); }
  bool isEnteringNumber() const { return engine_ && engine_->isEnteringNumber(); }

  std::string spokenDisplay(const std::string& lang) const {
    return SpokenDisplay::read(cells(), isProgramMode(), languageOf(lang));
  }

  std::string copyText() const { return DisplayNumber::copyText(cells()).value_or(""); }
  std::string copyRefusal(const std::string& lang) const {
    if (DisplayNumber::copyText(cells())) return {};
    return DisplayNumber::showsError(cells()) ? Strings::copyError(languageOf(lang))
                                              : Strings::copyNoNumber(languageOf(lang));
  }

  std::string paste(const std::string& text, const std::string& langName) {
    const Language lang = languageOf(langName);
    const auto keys =
        DisplayNumber::pasteStrokes(text, model_, cells(), engine_ && engine_->isEnteringNumber(), lang);
    if (!keys || !engine_) {
      return Strings::pasteRefused(DisplayNumber::quotedForRefusal(text), model_.name, lang);
    }
    for (const int key : *keys) {
      engine_->keyStroke(key);
      engine_->settle(0);
    }
    return {};
  }

  // ---- Programs ----

  std::string programView(const std::string& langName) const {
    const Language lang = languageOf(langName);
    const ProgramMemory* memory = model_.programMemory ? &*model_.programMemory : nullptr;
    const auto steps = engine_ && memory ? engine_->readProgram() : std::nullopt;
    if (!memory || !steps) {
      return Json::object(
          {{"available", Json::boolean(false)},
           {"title", Json::string(memory ? Strings::programUnavailable(model_.name, lang)
                                         : Strings::noProgramMemory(model_.name, lang))},
           {"notes", Json::string("")},
           {"changed", Json::boolean(false)},
           {"pointer", Json::number(-1)},
           {"steps", "[]"}});
    }
    std::string title = loaded_ ? loaded_->title : Strings::keyedProgram(lang);
    const bool changed = loaded_ && withoutEmptyEnd(loaded_->steps) != *steps;
    if (changed) title += Strings::changedSinceLoaded(lang);
    std::vector<std::string> lines;
    int step = 0;
    for (const std::string& line : ProgramLibrary::memoryLines(*steps, *memory)) {
      std::string number = std::to_string(step++);
      if (number.size() < 2) number.insert(0, "0");
      lines.push_back(Json::object({{"number", Json::string(number)}, {"text", Json::string(line)}}));
    }
    const auto pointer = engine_->programPointer();
    return Json::object({{"available", Json::boolean(true)},
                         {"title", Json::string(title)},
                         {"notes", Json::string(loaded_ ? loaded_->notes : "")},
                         {"changed", Json::boolean(changed)},
                         {"running", Json::boolean(engine_->isRunning())},
                         {"pointer", Json::number(pointer.value_or(-1))},
                         {"steps", Json::array(lines)}});
  }

  // Loads program `number` (-1: the first) of the listing `bytes`.
  std::string loadListing(const val& bytes, int number, const std::string& lang) {
    std::error_code error;
    std::filesystem::create_directories(importFolder, error);
    const auto file = importFolder / "listing.txt";
    if (const auto failed = writeFileAtomically(file, bytesOf(bytes))) {
      return Json::object({{"ok", Json::boolean(false)}, {"error", Json::string(*failed)},
                           {"title", Json::string("")}, {"programs", "[]"}});
    }
    const std::string result = loadFile(file.string(), number, lang, "");
    std::filesystem::remove(file, error);
    return result;
  }

  // Loads program `number` (-1: the first) of the listing file `path` of the
  // module's file system; `collection` goes before the title in the record
  // of what was loaded (an application's collection).
  std::string loadFile(const std::string& path, int number, const std::string& langName,
                       const std::string& collection) {
    const Language lang = languageOf(langName);
    const auto failure = [](const std::string& text, const std::string& programs) {
      return Json::object({{"ok", Json::boolean(false)}, {"error", Json::string(text)},
                           {"title", Json::string("")}, {"programs", programs}});
    };
    if (!engine_) return failure(problem(langName), "[]");
    ListingFile listing = readListingFor(path, model_);
    listing.file = std::filesystem::path(path).filename().string();
    if (listing.error) return failure(listing.error->text(model_, nullptr, lang), "[]");
    const ProgramMemory& memory = *model_.programMemory;

    const auto programs = ProgramLibrary::parseBytes(listing.bytes, memory, nullptr, lang);
    const auto notes = ProgramLibrary::notes(listing.text(), memory, lang);
    std::vector<std::string> items;
    for (std::size_t i = 0; i < programs.size(); ++i) {
      items.push_back(programJson(programs[i], i < notes.size() ? notes[i] : "", lang));
    }
    const std::string list = Json::array(items);

    ListingArgument argument{path};
    if (number >= 0) {
      argument.numberText = std::to_string(number);
      argument.number = number;
    }
    ListingLoad load = chooseProgram(listing, argument, memory, lang);
    if (!load.error) loadChosen(load, *engine_);
    if (load.error) {
      return failure(load.error->text(model_, load.program ? &*load.program : nullptr, lang), list);
    }
    const CalculatorProgram& program = *load.program;
    std::string programNotes;
    for (std::size_t i = 0; i < programs.size(); ++i) {
      if (programs[i] == program) {
        programNotes = i < notes.size() ? notes[i] : "";
        break;
      }
    }
    const std::string title =
        collection.empty() ? program.title(lang) : collection + ": " + program.title(lang);
    loaded_ = LoadedProgram{title, program.name, programNotes, program.steps};
    ++changes_;
    return Json::object({{"ok", Json::boolean(true)}, {"error", Json::string("")},
                         {"title", Json::string(title)}, {"programs", list}});
  }

  // The program memory as a listing file of one program, with the loaded
  // program's name and instructions; empty when programs cannot be read.
  val exportListing() const {
    const auto steps = engine_ && model_.programMemory ? engine_->readProgram() : std::nullopt;
    if (!steps) return arrayOf({});
    CalculatorProgram program;
    program.number = 1;
    program.name = loaded_ && !loaded_->name.empty() ? loaded_->name : model_.name;
    program.steps = *steps;
    const std::string text =
        ProgramLibrary::formatWithNotes(program, loaded_ ? loaded_->notes : "", *model_.programMemory);
    return arrayOf(utf8ToLatin1(text).value_or(std::string()));
  }

  // A name for the exported file: the loaded program's name, else the model's.
  std::string exportName() const {
    std::string name = loaded_ && !loaded_->name.empty() ? loaded_->name : model_.name;
    std::string file;
    for (const char c : name) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '_';
      file += plain ? c : (c == ' ' && !file.empty() && file.back() != '-' ? '-' : '\0');
    }
    file.erase(std::remove(file.begin(), file.end(), '\0'), file.end());
    while (!file.empty() && file.back() == '-') file.pop_back();
    return (file.empty() ? std::string("program") : file) + ".txt";
  }

  // Saves the program memory as a user program named `name`, over the saved
  // program numbered `over` (-1: as a new one).
  std::string saveUser(const std::string& name, int over, const std::string& langName) {
    const Language lang = languageOf(langName);
    const auto steps = engine_ && model_.programMemory ? engine_->readProgram() : std::nullopt;
    if (!steps) return outcome(Strings::programUnavailable(model_.name, lang));
    if (steps->empty()) return outcome(Strings::nothingToSave(lang));
    const auto finalName = ProgramNameFilter::finalName(ProgramNameFilter::filter(name).text);
    if (!finalName) return outcome(Strings::nameInfo(ProgramNameFilter::maxLength, lang));
    const std::string& filtered = *finalName;
    const ProgramMemory& memory = *model_.programMemory;
    std::optional<CalculatorProgram> replaced;
    for (const CalculatorProgram& program : store().programs(memory)) {
      if (program.number == over) replaced = program;
    }
    const std::string notes = loaded_ ? loaded_->notes : "";
    const auto error = store().save(*steps, filtered, replaced, memory, notes);
    if (!error) {
      loaded_ = LoadedProgram{filtered, filtered, notes, *steps};
      ++changes_;
    }
    return outcome(error);
  }

  // What was loaded, for the page to keep beside continuous memory.
  std::string loadedRecord() const {
    if (!loaded_) return "null";
    std::vector<std::string> steps;
    for (const StepCode code : loaded_->steps) steps.push_back(Json::number(code));
    return Json::object({{"title", Json::string(loaded_->title)},
                         {"name", Json::string(loaded_->name)},
                         {"notes", Json::string(loaded_->notes)},
                         {"steps", Json::array(steps)}});
  }

  // Takes back a record loadedRecord() gave; false, changing nothing, when it
  // holds more steps than program memory or a step out of range.
  bool restoreLoadedRecord(const std::string& title, const std::string& name, const std::string& notes,
                           const val& steps) {
    if (!model_.programMemory) return false;
    const auto codes = emscripten::convertJSArrayToNumberVector<int>(steps);
    if (static_cast<int>(codes.size()) > model_.programMemory->steps) return false;
    LoadedProgram record{title, name, notes, {}};
    for (const int code : codes) {
      if (code < 0 || code > 255) return false;
      record.steps.push_back(static_cast<StepCode>(code));
    }
    loaded_ = std::move(record);
    ++changes_;
    return true;
  }

  // ---- Continuous memory ----

  val savedMemory() const {
    if (!engine_) return arrayOf({});
    const auto bytes = engine_->savedMemory();
    return arrayOf(std::string(bytes.begin(), bytes.end()));
  }

  bool restoreMemory(const val& array) {
    if (!engine_) return false;
    const std::string bytes = bytesOf(array);
    return engine_->restoreMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }

  std::string registers() const {
    std::vector<std::string> list;
    if (engine_) {
      for (const NamedRegister& reg : engine_->registers()) {
        list.push_back(Json::object({{"name", Json::string(reg.name)}, {"value", Json::string(RegisterText::value(reg))}}));
      }
    }
    return Json::array(list);
  }

 private:
  static constexpr double fastTickSeconds = 0.008;

  static std::vector<StepCode> withoutEmptyEnd(std::vector<StepCode> steps) {
    while (!steps.empty() && steps.back() == 0) steps.pop_back();
    return steps;
  }

  const CalculatorModel& model_;
  std::unique_ptr<StandaloneEngine> standalone_;
  Engine* engine_ = nullptr;
  Subscription subscription_;
  bool romUnusable_ = false;
  std::uint64_t changes_ = 0;
  std::optional<LoadedProgram> loaded_;
};

}  // namespace brambling::web

EMSCRIPTEN_BINDINGS(brambling) {
  using namespace emscripten;
  using brambling::web::Calculator;
  function("catalogue", &brambling::web::catalogue);
  function("description", &brambling::web::description);
  function("strings", &brambling::web::strings);
  function("findModel", &brambling::web::findModel);
  function("deleteQuestion", &brambling::web::deleteQuestion);
  function("applications", &brambling::web::applications);
  function("userPrograms", &brambling::web::userPrograms);
  function("removeUser", &brambling::web::removeUser);
  function("userFile", &brambling::web::userFile);
  function("setUserFile", &brambling::web::setUserFile);
  class_<Calculator>("Calculator")
      .constructor<const std::string&, const emscripten::val&>()
      .function("canRun", &Calculator::canRun)
      .function("problem", &Calculator::problem)
      .function("keyDown", &Calculator::keyDown)
      .function("keyUp", &Calculator::keyUp)
      .function("keyStroke", &Calculator::keyStroke)
      .function("isOn", &Calculator::isOn)
      .function("setPower", &Calculator::setPower)
      .function("hasModeSwitch", &Calculator::hasModeSwitch)
      .function("modeSwitchRight", &Calculator::modeSwitchRight)
      .function("setModeSwitch", &Calculator::setModeSwitch)
      .function("setProgramSpeed", &Calculator::setProgramSpeed)
      .function("wantsTicks", &Calculator::wantsTicks)
      .function("setActive", &Calculator::setActive)
      .function("tick", &Calculator::tick)
      .function("changeCount", &Calculator::changeCount)
      .function("displayText", &Calculator::displayText)
      .function("displayCells", &Calculator::displayCells)
      .function("isRunning", &Calculator::isRunning)
      .function("isProgramMode", &Calculator::isProgramMode)
      .function("isEnteringNumber", &Calculator::isEnteringNumber)
      .function("spokenDisplay", &Calculator::spokenDisplay)
      .function("copyText", &Calculator::copyText)
      .function("copyRefusal", &Calculator::copyRefusal)
      .function("paste", &Calculator::paste)
      .function("programView", &Calculator::programView)
      .function("loadListing", &Calculator::loadListing)
      .function("loadFile", &Calculator::loadFile)
      .function("exportListing", &Calculator::exportListing)
      .function("exportName", &Calculator::exportName)
      .function("saveUser", &Calculator::saveUser)
      .function("loadedRecord", &Calculator::loadedRecord)
      .function("restoreLoadedRecord", &Calculator::restoreLoadedRecord)
      .function("savedMemory", &Calculator::savedMemory)
      .function("restoreMemory", &Calculator::restoreMemory)
      .function("registers", &Calculator::registers);
}
