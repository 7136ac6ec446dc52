// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's way into the core, through embind: the models'
// descriptions and texts, and the calculator session of the tab
// (web_session.h). Nothing here computes and nothing decides: every key goes
// to the session's engines, every text comes from the core's tables.
// Results are JavaScript values; file contents are Uint8Arrays of their bytes.
#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "localization/spoken_text.h"
#include "localization/strings.h"
#include "models/calculator_model.h"
#include "models/key_map.h"
#include "platform/text.h"
#include "programs/program_name_filter.h"
#include "runtime/key_speech.h"
#include "runtime/keyboard_help.h"
#include "json.h"
#include "web_session.h"

namespace brambling::web {

using emscripten::val;

// The largest file the page reads into the module (a listing or ROM file).
constexpr int maxInputMegabytes = 16;

namespace {

Language languageOf(const std::string& lang) {
  return lang.rfind("de", 0) == 0 ? Language::german : Language::english;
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

// The page reads a result as a value, never as text it must parse.
val parsed(const std::string& json) { return val::global("JSON").call<val>("parse", val(json)); }

}  // namespace

// ---- Models and texts -----------------------------------------------------

val catalogue(const std::string& lang) {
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
  return parsed(Json::array(models));
}

val description(const std::string& id, const std::string& langName) {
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

  return parsed(Json::object({{"id", Json::string(model.id)},
                       {"name", Json::string(model.name)},
                       {"nameplate", Json::string(face.nameplate)},
                       {"tanCase", Json::boolean(face.tanCase)},
                       {"power", modeText(face.power)},
                       {"mode", modeText(face.mode)},
                       {"keys", Json::array(keys)},
                       {"clearBracket", Json::array(bracket)},
                       {"words", Json::array(words)},
                       {"computerKeys", Json::array(computerKeys)},
                       {"keyboardHelp", Json::array(help)}}));
}

val strings(const std::string& langName, const std::string& id) {
  const Language lang = languageOf(langName);
  const CalculatorModel& model = CalculatorModel::with(id);
  std::vector<std::string> replicaNames;
  for (const CalculatorModel& m : CalculatorModel::all()) {
    if (m.hasReplica()) replicaNames.push_back(m.name);
  }
  const std::string romFile = model.romFile + ".obj";
  const auto s = [](std::string text) { return Json::string(text); };
  return parsed(Json::object({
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
      {"notKept", s(Strings::notKeptInBrowser(lang))},
      {"calculatorMoved", s(Strings::calculatorMovedToTab(model.name, lang))},
      {"takeBack", s(Strings::takeCalculatorBack(lang))},
      {"fileTooLargeTemplate", s(Strings::fileTooLarge("%1", maxInputMegabytes, lang))},
      {"searchPrograms", s(Strings::searchPrograms(lang))},
      {"updateReady", s(Strings::updateReady(lang))},
      {"reloadForUpdate", s(Strings::reloadForUpdate(lang))},
  }));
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

}  // namespace brambling::web

EMSCRIPTEN_BINDINGS(brambling) {
  using namespace emscripten;
  using brambling::web::WebSession;
  constant("maxInputBytes", brambling::web::maxInputMegabytes * 1024 * 1024);
  function("catalogue", &brambling::web::catalogue);
  function("description", &brambling::web::description);
  function("strings", &brambling::web::strings);
  function("findModel", &brambling::web::findModel);
  function("deleteQuestion", &brambling::web::deleteQuestion);
  function("romProblem", &brambling::web::romProblem);
  class_<WebSession>("Session")
      .constructor<emscripten::val, emscripten::val>()
      .function("modelId", &WebSession::modelId)
      .function("setModel", &WebSession::setModel)
      .function("language", &WebSession::language)
      .function("setLanguage", &WebSession::setLanguage)
      .function("fastSpeed", &WebSession::fastSpeed)
      .function("setFastSpeed", &WebSession::setFastSpeed)
      .function("useMicrocode", &WebSession::useMicrocode)
      .function("setUseMicrocode", &WebSession::setUseMicrocode)
      .function("usesMicrocode", &WebSession::usesMicrocode)
      .function("microcodeAvailable", &WebSession::microcodeAvailable)
      .function("canRun", &WebSession::canRun)
      .function("problem", &WebSession::problem)
      .function("keyDown", &WebSession::keyDown)
      .function("keyUp", &WebSession::keyUp)
      .function("keyStroke", &WebSession::keyStroke)
      .function("isOn", &WebSession::isOn)
      .function("setPower", &WebSession::setPower)
      .function("modeSwitchRight", &WebSession::modeSwitchRight)
      .function("setModeSwitch", &WebSession::setModeSwitch)
      .function("wantsTicks", &WebSession::wantsTicks)
      .function("setActive", &WebSession::setActive)
      .function("tick", &WebSession::tick)
      .function("changeCount", &WebSession::changeCount)
      .function("displayText", &WebSession::displayText)
      .function("displayCells", &WebSession::displayCells)
      .function("isRunning", &WebSession::isRunning)
      .function("isProgramMode", &WebSession::isProgramMode)
      .function("spokenDisplay", &WebSession::spokenDisplay)
      .function("copyText", &WebSession::copyText)
      .function("copyRefusal", &WebSession::copyRefusal)
      .function("paste", &WebSession::paste)
      .function("registers", &WebSession::registers)
      .function("memoryChanged", &WebSession::memoryChanged)
      .function("memorySettled", &WebSession::memorySettled)
      .function("save", &WebSession::save)
      .function("leave", &WebSession::leave)
      .function("takeSetAside", &WebSession::takeSetAside)
      .function("programView", &WebSession::programView)
      .function("applications", &WebSession::applications)
      .function("userPrograms", &WebSession::userPrograms)
      .function("readListing", &WebSession::readListing)
      .function("loadFromListing", &WebSession::loadFromListing)
      .function("loadApplication", &WebSession::loadApplication)
      .function("loadSaved", &WebSession::loadSaved)
      .function("saveProgram", &WebSession::saveProgram)
      .function("removeProgram", &WebSession::removeProgram)
      .function("exportListing", &WebSession::exportListing)
      .function("exportName", &WebSession::exportName);
}
