// SPDX-License-Identifier: GPL-3.0-or-later
#include "web_session.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>

#include "engine/display_cell.h"
#include "engine/engine.h"
#include "engine/segment_font.h"
#include "localization/application_names.h"
#include "localization/localization.h"
#include "localization/strings.h"
#include "microcode/microcode_calculator.h"
#include "platform/files.h"
#include "platform/text.h"
#include "processor/rom_loader.h"
#include "programs/program_library.h"
#include "programs/program_notes.h"
#include "replica/replica_bank.h"
#include "runtime/app_settings.h"
#include "runtime/calculator_engines.h"
#include "runtime/display_number.h"
#include "runtime/engine_factory.h"
#include "runtime/engine_settings.h"
#include "runtime/program_speed_settings.h"
#include "runtime/register_text.h"
#include "runtime/spoken_display.h"
#include "web_values.h"

namespace brambling::web {

using emscripten::val;

namespace {

// Where the module keeps files: the shipped listings are embedded under
// /resources, ROM files the user gave are put under /roms, the user's
// program files under /user (kept in browser storage).
const std::filesystem::path resourceFolder = "/resources";
// placeROMFiles writes here and the session's ResourceLocator searches here, so both must keep
// using this one path.
const std::filesystem::path romFolder = "/roms";
const std::filesystem::path userFolder = "/user";

// A program at the fast speed runs on for about half of a 60 Hz frame.
constexpr double fastTickSeconds = 0.008;

// Emscripten's clock counts milliseconds; the session works in seconds.
double now() { return emscripten_get_now() / 1000.0; }

// Values an earlier page kept under keys of its own go where the session
// looks for them; the old keys are left alone.
void takeOverEarlierKeys(BrowserStore& store) {
  for (const CalculatorModel& model : CalculatorModel::all()) {
    const std::string memory = "memory." + model.id;
    // For a model with the id "x" the old keys are "memory.x" and "memory.x.microcode", each
    // paired with the key now in use.
    const std::pair<std::string, std::string> moves[] = {
        {memory, ReplicaBank::memoryKey(model)},
        {memory + ".microcode", MicrocodeCalculator::ramKey(model)}};
    for (const auto& [from, to] : moves) {
      // An empty value holds nothing to keep: the calculator starts afresh without a word.
      if (store.text(from) == "") {
        store.remove(from);
        continue;
      }
      // A value already under the new key wins, and the old one then stays where it is. The raw
      // copy keeps the stored form unchanged.
      if (store.text(from) && !store.text(to)) {
        store.copyStored(from, to);
        store.remove(from);
      }
    }
    // The choice was once kept per model but is now a single setting. Only the selected model's
    // old choice counts, and only while the new setting is absent, so a later choice by the user
    // isn't overwritten at the next start.
    if (store.text("engine." + model.id) == "simulation" &&
        !store.text(EngineSettings::useMicrocodeKey) && model.id == store.text(AppSettings::modelKey)) {
      store.setBool(EngineSettings::useMicrocodeKey, false);
    }
  }
  // The language was kept as "de" or "en".
  if (const auto code = store.text(Localization::settingsKey); code == "de" || code == "en") {
    store.setString(Localization::settingsKey, code == "de" ? "german" : "english");
  }
  // This also clears the store's refusal flag, so the next sync speaks only of writes made after
  // the takeover.
  store.sync();
}

// The ROM files kept in browser storage, put where the microcode bank looks.
void placeROMFiles(const BrowserStore& store) {
  // The overloads taking an error code don't throw on file system errors; a folder that already
  // exists is no error either.
  std::error_code error;
  std::filesystem::create_directories(romFolder, error);
  for (const CalculatorModel& model : CalculatorModel::all()) {
    // Without a file name there is neither a storage key to read nor a file to place.
    if (model.romFile.empty()) continue;
    const auto file = romFolder / (model.romFile + ".obj");
    // getBytes accepts both tagged bytes and untagged base64, so ROMs stored in either form are
    // found.
    const auto bytes = store.getBytes("rom." + model.romFile);
    if (bytes && !bytes->empty()) {
      writeFileAtomically(file, std::string(bytes->begin(), bytes->end()));
    } else {
      // With nothing usable in storage the file must go too, so that the folder mirrors the store
      // and no earlier copy is picked up.
      std::filesystem::remove(file, error);
    }
  }
}

std::vector<std::string> strings(const val& array) {
  std::vector<std::string> list;
  // Anything but an array counts as an empty list, and entries that aren't strings are skipped, so
  // the result can be shorter than the array.
  if (!array.isArray()) return list;
  const int length = array["length"].as<int>();
  for (int i = 0; i < length; ++i) {
    if (array[i].isString()) list.push_back(array[i].as<std::string>());
  }
  return list;
}

// The title and notes come from the caller, since they depend on language and source, while the
// name is the program's own. A program with an error is still listed, marked as faulty.
val programValue(const CalculatorProgram& program, const std::string& title,
                 const std::string& notes) {
  return object({{"number", val(program.number)},
                 {"title", val(title)},
                 {"name", val(program.name)},
                 {"notes", val(notes)},
                 {"faulty", val(program.error.has_value())}});
}

}  // namespace

WebSession::WebSession(val storage, val languages)
    : store_(std::make_unique<BrowserStore>(std::move(storage))) {
  // Both steps must come before the session is made: it is built on this store and given the ROM
  // folder, so the keys and files have to be in place by then.
  takeOverEarlierKeys(*store_);
  placeROMFiles(*store_);
  session_ = std::make_unique<CalculatorSession>(
      *store_, CalculatorSession::Options{
                   .resources = ResourceLocator({resourceFolder, romFolder}),
                   .programFolder = userFolder,
                   .preferredLanguages = strings(languages),
                   .beep = {},
                   .programFilesInStore = true,
                   .shownKeyPrefix = BrowserStore::prefix,
               });
  // The policy and the subscriptions work on the session's engines and programs, so they can only
  // follow its construction.
  policy_ = std::make_unique<MemorySavePolicy>(session_->engines());
  // Engine changes and program loads raise the same counter, so a rise tells that something
  // changed but not which of the two. The callbacks capture this object, so it must not move while
  // they are subscribed.
  subscriptions_.push_back(session_->engines().subscribe([this] { ++changes_; }));
  subscriptions_.push_back(session_->programs().subscribeLoaded([this] { ++changes_; }));
  // One reading of the clock serves all engines, so they start from the same moment.
  const double at = now();
  for (Engine* engine : session_->engines().allEngines()) engine->setActive(true, at);
}

WebSession::~WebSession() = default;

const CalculatorModel& WebSession::model(const std::string& id) const {
  return CalculatorModel::with(id);
}

// The engine is asked for anew on each call instead of being kept, so callers here always work
// with the one the session currently hands out.
Engine& WebSession::engine(const std::string& id) const {
  return session_->engines().engine(model(id));
}

// ---- Settings ----

std::string WebSession::modelId() const { return session_->model().id; }

void WebSession::setModel(const std::string& id) {
  // An unknown id is ignored and the current model stays. The test uses find, which can come back
  // empty, where model() uses with.
  if (CalculatorModel::find(id)) session_->appSettings().setModelID(CalculatorModel::find(id)->id);
}

std::string WebSession::language() const {
  // This is the language in effect, not the setting: after setLanguage with an automatic choice it
  // still answers "de" or "en".
  return session_->language() == Language::german ? "de" : "en";
}

void WebSession::setLanguage(const std::string& code) {
  // Any code other than "de" and "en", the empty one included, selects the automatic choice.
  session_->localization().setLanguage(code == "de"   ? Language::german
                                       : code == "en" ? Language::english
                                                      : Language::automatic);
}

bool WebSession::fastSpeed() const {
  return session_->programSpeed().speed() == Engine::ProgramSpeed::fast;
}

void WebSession::setFastSpeed(bool fast) {
  session_->programSpeed().setSpeed(fast ? Engine::ProgramSpeed::fast
                                         : Engine::ProgramSpeed::calculator);
}

bool WebSession::useMicrocode() const { return session_->engineSettings().useMicrocode(); }
void WebSession::setUseMicrocode(bool use) { session_->engineSettings().setUseMicrocode(use); }

bool WebSession::usesMicrocode(const std::string& id) const {
  return session_->engines().usesMicrocode(model(id));
}

bool WebSession::microcodeAvailable(const std::string& id) const {
  return session_->engines().microcodeAvailable(model(id));
}

// ---- Keys, switches, time ----

bool WebSession::canRun(const std::string& id) const {
  return engine(id).canRun();
}

std::string WebSession::problem(const std::string& id) const {
  // An empty text means no problem. Otherwise the hint names the ROM file the model needs, in the
  // interface language.
  if (canRun(id)) return {};
  return Strings::romHint(model(id).romFile, session_->language());
}

void WebSession::keyDown(const std::string& id, int code) { engine(id).keyDown(code); }
void WebSession::keyUp(const std::string& id) { engine(id).keyUp(); }
void WebSession::keyStroke(const std::string& id, int code) { engine(id).keyStroke(code); }
bool WebSession::isOn(const std::string& id) const { return session_->engines().isOn(model(id)); }

void WebSession::setPower(const std::string& id, bool on) {
  session_->engines().setPower(model(id), on);
}

bool WebSession::modeSwitchRight(const std::string& id) const {
  return session_->engines().modeSwitchRight(model(id));
}

void WebSession::setModeSwitch(const std::string& id, bool right) {
  session_->engines().setModeSwitch(model(id), right);
}

bool WebSession::wantsTicks(const std::string& id) const { return engine(id).wantsTicks(); }

void WebSession::setActive(const std::string& id, bool active, double at) {
  engine(id).setActive(active, at);
}

void WebSession::tick(const std::string& id, double at) {
  // The time passed in drives the engine, while the budget runs on the module's own clock.
  // Starting at 12.000 s, the deadline is 12.008 s, however far the caller's time has moved.
  engine(id).tick(at, TickBudget([] { return now(); }, now() + fastTickSeconds));
}

// ---- Display ----

std::string WebSession::displayText(const std::string& id) const {
  return displayLine(engine(id).displayCells());
}

val WebSession::displayCells(const std::string& id) const {
  val list = val::array();
  for (const DisplayCell& cell : engine(id).displayCells()) {
    std::string lit;
    for (const Segment segment : SegmentFont::lit(cell)) {
      // Segments become letters by their enumerator value, 0 to 'a', 1 to 'b' and so on, so the
      // enum's order is part of what the page relies on.
      lit += static_cast<char>('a' + static_cast<int>(segment));
    }
    std::string ch;
    // A cell with the character 0 gets an empty text, not a NUL character; its segments and point
    // are still reported.
    if (cell.ch) appendUtf8(ch, cell.ch);
    list.call<void>("push", object({{"ch", val(ch)},
                                    {"point", val(cell.point)},
                                    {"segments", val(lit)}}));
  }
  return list;
}

bool WebSession::isRunning(const std::string& id) const { return engine(id).isRunning(); }
bool WebSession::isProgramMode(const std::string& id) const { return engine(id).isProgramMode(); }

std::string WebSession::spokenDisplay(const std::string& id) const {
  return SpokenDisplay::read(engine(id).displayCells(), isProgramMode(id), session_->language());
}

std::string WebSession::copyText(const std::string& id) const {
  // The empty text stands for "nothing to copy"; copyRefusal then gives the reason.
  return DisplayNumber::copyText(engine(id).displayCells()).value_or("");
}

std::string WebSession::copyRefusal(const std::string& id) const {
  const auto cells = engine(id).displayCells();
  // The same test as in copyText, so for an unchanged display exactly one of the two methods has
  // something to say. The cells are fetched once, so that the test and the reason judge the same
  // display.
  if (DisplayNumber::copyText(cells)) return {};
  return DisplayNumber::showsError(cells) ? Strings::copyError(session_->language())
                                          : Strings::copyNoNumber(session_->language());
}

std::string WebSession::paste(const std::string& id, const std::string& text) {
  const Language lang = session_->language();
  Engine& target = engine(id);
  // The whole text is turned into strokes before the first key is pressed, from the display and
  // entry state at that moment. A refused paste thus leaves the calculator untouched.
  const auto keys = DisplayNumber::pasteStrokes(text, model(id), target.displayCells(),
                                                target.isEnteringNumber(), lang);
  if (!keys) {
    return Strings::pasteRefused(DisplayNumber::quotedForRefusal(text), model(id).name, lang);
  }
  for (const int key : *keys) {
    // The order of the strokes matters, and each is settled before the next one goes in.
    target.keyStroke(key);
    target.settle(0);
  }
  return {};
}

val WebSession::registers(const std::string& id) const {
  val list = val::array();
  for (const NamedRegister& reg : engine(id).registers()) {
    list.call<void>("push", object({{"name", val(reg.name)}, {"value", val(RegisterText::value(reg))}}));
  }
  return list;
}

// ---- Continuous memory ----

std::string WebSession::memoryChanged() {
  // The page gets a word instead of the enum: "now" asks for a save at once, and any other action
  // reads as "settle".
  return policy_->changed() == MemorySavePolicy::Action::saveNow ? "now" : "settle";
}

bool WebSession::memorySettled() const { return policy_->settled(); }

bool WebSession::save() { return session_->saveContinuousMemory(); }

bool WebSession::leave() { return session_->leave(); }

val WebSession::takeSetAside() {
  val list = val::array();
  // The store's prefix is put in front because the page sees the browser's full keys, while the
  // session works with bare ones.
  for (const auto& value : session_->takeSetAside()) {
    list.call<void>("push", object({{"key", val(BrowserStore::prefix + value.value.asideKey)},
                                    {"message", val(value.message)}}));
  }
  return list;
}

// ---- Programs ----

val WebSession::programView(const std::string& id) const {
  const CalculatorModel& m = model(id);
  const Language lang = session_->language();
  const SessionPrograms& programs = session_->programs();
  // Steps can be missing for two reasons: the model has no program memory, or the session can't
  // give them at present. The title below tells which.
  const auto steps = m.programMemory ? programs.steps(m) : std::nullopt;
  if (!steps) {
    // The same fields as in the full answer, with neutral values, so the page can read either one
    // alike.
    return object({{"available", val(false)},
                   {"title", val(m.programMemory ? Strings::programUnavailable(m.name, lang)
                                                 : Strings::noProgramMemory(m.name, lang))},
                   {"notes", val(std::string())},
                   {"changed", val(false)},
                   {"running", val(false)},
                   {"pointer", val(-1)},
                   {"steps", val::array()}});
  }
  val lines = val::array();
  int step = 0;
  for (const std::string& line : ProgramLibrary::memoryLines(*steps, *m.programMemory)) {
    std::string number = std::to_string(step++);
    // Step numbers have at least two digits: 0 becomes "00", 9 becomes "09", and 10 stays as it
    // is.
    if (number.size() < 2) number.insert(0, "0");
    lines.call<void>("push", object({{"number", val(number)}, {"text", val(line)}}));
  }
  // A missing program pointer is sent as -1, which can't be mistaken for step 0.
  const Engine& serving = engine(id);
  return object({{"available", val(true)},
                 {"title", val(programs.title(m, *steps))},
                 {"notes", val(programs.notes(m))},
                 {"changed", val(programs.changedSinceLoaded(m, *steps))},
                 {"running", val(serving.isRunning())},
                 {"pointer", val(serving.programPointer().value_or(-1))},
                 {"steps", lines}});
}

val WebSession::applications(const std::string& id) const {
  const CalculatorModel& m = model(id);
  const Language lang = session_->language();
  SessionPrograms& programs = session_->programs();
  val groups = val::array();
  if (!m.programMemory) return groups;
  for (const ProgramCollection& collection : programs.applications(m)) {
    const auto file = programs.applicationFile(*m.programMemory, collection.name);
    // Listings are Latin-1 and are converted before the notes are picked out. An unreadable file
    // counts as empty text, so the programs still appear.
    const auto notes = ProgramLibrary::ownNotes(
        latin1ToUtf8(ProgramLibrary::readListingBytes(file).value_or("")), *m.programMemory);
    val items = val::array();
    for (std::size_t i = 0; i < collection.programs.size(); ++i) {
      // Only this copy gets the translated name, for making the title. The original goes into the
      // value, so its "name" field stays as the collection has it.
      CalculatorProgram shown = collection.programs[i];
      shown.name = ApplicationNames::translated(shown.name, lang);
      // Notes belong to programs by position; a program beyond the end of the notes gets an empty
      // one.
      items.call<void>("push", programValue(collection.programs[i], shown.title(lang),
                                            programs.shown(i < notes.size() ? notes[i] : "")));
    }
    groups.call<void>("push",
                      object({{"collection", val(collection.name)},
                              {"title", val(ApplicationNames::translated(collection.name, lang))},
                              {"programs", items}}));
  }
  return groups;
}

val WebSession::userPrograms(const std::string& id) {
  const CalculatorModel& m = model(id);
  SessionPrograms& programs = session_->programs();
  val list = val::array();
  // This check must stay ahead of the lines below, which dereference programMemory.
  if (!m.programMemory) return list;
  const auto file = programs.userFile(*m.programMemory);
  for (const CalculatorProgram& program : programs.userPrograms(m)) {
    list.call<void>("push", programValue(program, program.title(session_->language()),
                                         programs.shown(programs.notesIn(file, *m.programMemory, program))));
  }
  return list;
}

val WebSession::readListing(const val& bytes, const std::string& file, const std::string& id) {
  // The listing is kept so that loadFromListing can later pick from it by number without the page
  // sending the bytes again. Each call replaces the one before, even when the new file has an
  // error.
  listing_ = session_->programs().readListing(bytesOf(bytes), file, model(id));
  const Language lang = session_->language();
  val items = val::array();
  for (std::size_t i = 0; i < listing_->programs.size(); ++i) {
    const CalculatorProgram& program = listing_->programs[i];
    // Program i takes note i, so both lists must be equally long.
    items.call<void>("push", programValue(program, program.title(lang),
                                          session_->programs().shown(listing_->notes[i])));
  }
  return object({{"error", val(listing_->error.value_or(""))}, {"programs", items}});
}

std::string WebSession::loadFromListing(const std::string& id, int number) {
  // No listing has been read yet, so there is nothing to pick from.
  if (!listing_) return Strings::fileUnreadable(session_->language());
  return text(session_->programs().loadFromListing(*listing_, number, model(id)));
}

std::string WebSession::loadApplication(const std::string& id, const std::string& collection,
                                        int number) {
  const CalculatorModel& m = model(id);
  const Language lang = session_->language();
  if (!m.programMemory) return Strings::noProgramMemory(m.name, lang);
  SessionPrograms& programs = session_->programs();
  const auto file = programs.applicationFile(*m.programMemory, collection);
  // An empty path means that the collection name led to no file.
  if (file.empty()) return Strings::fileUnreadable(lang);
  auto listing = programs.readListing(file, m);
  // The shipped programs go by their names in the interface language.
  for (CalculatorProgram& program : listing.programs) {
    // Renaming comes before loading, so the program is loaded under its translated name. The
    // listing is a local copy, and the change ends with this call.
    program.name = ApplicationNames::translated(program.name, lang);
  }
  return text(programs.loadFromListing(listing, number, m));
}

std::string WebSession::loadSaved(const std::string& id, int number) {
  const CalculatorModel& m = model(id);
  SessionPrograms& programs = session_->programs();
  const auto program = programs.userProgram(m, number);
  // This return also has to catch models without program memory, since the load below dereferences
  // it. Their message carries an empty file name.
  if (!program) return Strings::noProgramNumbered(m.programMemory ? m.programMemory->userFile : "", std::to_string(number), session_->language());
  return text(programs.load(*program, m, programs.notesIn(programs.userFile(*m.programMemory), *m.programMemory, *program)));
}

std::string WebSession::saveProgram(const std::string& id, const std::string& name, int over) {
  // Zero is a valid program number, so only a negative value means that none was given: 0 passes
  // program 0, -1 passes nothing.
  return text(session_->programs().saveNumbered(model(id), name,
                                                over >= 0 ? std::optional(over) : std::nullopt));
}

std::string WebSession::removeProgram(const std::string& id, int number) {
  return text(session_->programs().remove(model(id), number));
}

val WebSession::exportListing(const std::string& id) const {
  const auto listing = session_->programs().listingText(model(id));
  if (!listing) return arrayOf({});
  // Text that doesn't fit into Latin-1 gives an empty array, just as a missing listing does.
  return arrayOf(utf8ToLatin1(*listing).value_or(std::string()));
}

std::string WebSession::exportName(const std::string& id) const {
  return session_->programs().exportName(model(id));
}

// Needs no session, so the language comes as a code, and all but "de" means English. The checks go
// from cheap to costly: length, parsing, then a trial run; an empty answer means that the file is
// usable.
std::string romProblem(const std::string& id, const val& bytes, const std::string& file,
                       const std::string& langCode) {
  const Language lang = langCode == "de" ? Language::german : Language::english;
  const CalculatorModel& model = CalculatorModel::with(id);
  const double size = bytes["length"].as<double>();
  if (size == 0) return Strings::romEmpty(file, lang);
  // The length is checked before bytesOf is called, so an oversized file is turned away unread.
  // Shifting by 10 turns bytes into KiB for the message: 65536 would show as 64.
  if (size > static_cast<double>(ROMLoader::maxObjectFileBytes)) {
    return Strings::romTooLarge(file, static_cast<int>(ROMLoader::maxObjectFileBytes >> 10), lang);
  }
  const auto image = ROMLoader::parse(bytesOf(bytes));
  if (!image) return Strings::romNotUsable(file, lang);
  // Parsing alone doesn't prove that the image suits this model, so an engine is built from it and
  // asked whether it can run. It is separate from any session and is dropped on return.
  const auto trial = StandaloneEngine::microcode(model, *image, 0);
  if (!trial || !trial->engine().canRun()) return Strings::romNotUsable(file, lang);
  return {};
}

}  // namespace brambling::web
