#include "session/session_programs.h"

#include <algorithm>

#include "engine/listing_loader.h"
#include "localization/strings.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "programs/listing_kind.h"
#include "programs/program_library.h"
#include "programs/program_name_filter.h"
#include "programs/program_notes.h"
#include "programs/program_with_notes.h"
#include "programs/user_programs.h"
#include "runtime/calculator_engines.h"
#include "session/stored_program_files.h"

namespace brambling {

namespace {

// Steps as readProgram gives them: without the empty steps at the end.
std::vector<StepCode> withoutEmptyEnd(std::vector<StepCode> steps) {
  while (!steps.empty() && steps.back() == 0) steps.pop_back();
  return steps;
}

}  // namespace

SessionPrograms::SessionPrograms(CalculatorEngines& engines, UserPrograms& userPrograms,
                                 std::function<Language()> language,
                                 StoredProgramFiles* storedFiles)
    : engines_(engines),
      userPrograms_(userPrograms),
      language_(std::move(language)),
      storedFiles_(storedFiles) {}

bool SessionPrograms::isAvailable(const CalculatorModel& model) const {
  return engines_.canLoadProgram(model);
}

std::optional<std::vector<StepCode>> SessionPrograms::steps(const CalculatorModel& model) const {
  return engines_.readProgram(model);
}

std::vector<ProgramCollection> SessionPrograms::applications(const CalculatorModel& model) const {
  return engines_.collections(model);
}

std::filesystem::path SessionPrograms::applicationFile(const ProgramMemory& memory,
                                                       const std::string& collection) {
  for (const auto& file : ProgramLibrary::applicationFiles(userPrograms_.folder(memory), memory)) {
    if (ProgramLibrary::collectionName(file.filename().string(), memory) == collection) return file;
  }
  return {};
}

void SessionPrograms::refresh(const ProgramMemory& memory) const {
  if (storedFiles_) storedFiles_->refresh(memory);
}

std::optional<std::string> SessionPrograms::kept(const ProgramMemory& memory,
                                                 std::optional<std::string> error) {
  if (error || !storedFiles_) return error;
  if (!storedFiles_->keep(memory)) return Strings::storageFailed(language());
  return std::nullopt;
}

std::vector<CalculatorProgram> SessionPrograms::userPrograms(const CalculatorModel& model) const {
  if (!model.programMemory) return {};
  refresh(*model.programMemory);
  return userPrograms_.programs(*model.programMemory);
}

std::optional<CalculatorProgram> SessionPrograms::userProgram(const CalculatorModel& model,
                                                              int number) {
  for (CalculatorProgram& program : userPrograms(model)) {
    if (program.number == number) return std::move(program);
  }
  return std::nullopt;
}

std::filesystem::path SessionPrograms::userFile(const ProgramMemory& memory) {
  return userPrograms_.url(memory);
}

std::string SessionPrograms::notesIn(const std::filesystem::path& file, const ProgramMemory& memory,
                                     const CalculatorProgram& program) const {
  return ProgramLibrary::ownNotesInFile(file, memory, program);
}

std::optional<std::string> SessionPrograms::load(const CalculatorProgram& program,
                                                 const CalculatorModel& model,
                                                 const std::string& notes,
                                                 const std::optional<std::string>& title,
                                                 const std::optional<std::string>& name) {
  const Language lang = language();
  if (const auto error = engines_.load(program, model)) {
    return error->kind == ProgramLoadError::Kind::faultyProgram ? program.title(lang)
                                                                : error->text(lang);
  }
  remember(model, {title ? *title : program.title(lang), name ? *name : program.name, notes,
                   program.steps});
  return std::nullopt;
}

SessionPrograms::Listing SessionPrograms::readListing(std::string bytes, const std::string& file,
                                                      const CalculatorModel& model) const {
  const Language lang = language();
  Listing listing{.file = file, .bytes = std::move(bytes)};
  if (!model.programMemory) {
    listing.error = Strings::noProgramMemory(model.name, lang);
    return listing;
  }
  const ProgramMemory& memory = *model.programMemory;
  const std::string text = latin1ToUtf8(listing.bytes);
  if (const ProgramMemory* kind = ProgramLibrary::kindFromHeader(text);
      kind && kind->header != memory.header) {
    listing.error = Strings::listingOfOtherKind(file, kind->header, model.name, lang);
    return listing;
  }
  listing.programs = ProgramLibrary::parseBytes(listing.bytes, memory, nullptr, lang);
  listing.notes = ProgramLibrary::ownNotes(text, memory);
  listing.notes.resize(listing.programs.size());
  if (listing.programs.empty()) listing.error = Strings::noProgramInFile(file, lang);
  return listing;
}

SessionPrograms::Listing SessionPrograms::readListing(const std::filesystem::path& path,
                                                      const CalculatorModel& model) const {
  const std::string name = path.filename().string();
  ListingFile file = brambling::readListing(path.string());
  if (file.error) {
    file.error->file = name;
    return {.file = name, .error = file.error->text(model, nullptr, language())};
  }
  return readListing(std::move(file.bytes), name, model);
}

std::optional<std::string> SessionPrograms::loadFromListing(const Listing& listing,
                                                            std::optional<int> number,
                                                            const CalculatorModel& model) {
  const Language lang = language();
  if (listing.error) return listing.error;
  const auto chosen = std::find_if(listing.programs.begin(), listing.programs.end(),
                                   [&](const auto& p) { return !number || p.number == *number; });
  if (chosen == listing.programs.end()) {
    return Strings::noProgramNumbered(listing.file, std::to_string(number.value_or(0)), lang);
  }
  if (chosen->error) return listing.file + ": " + chosen->title(lang);
  const auto index = static_cast<std::size_t>(chosen - listing.programs.begin());
  return load(*chosen, model, listing.notes[index], chosen->title(lang), chosen->name);
}

SessionPrograms::FileLoad SessionPrograms::loadFile(
    const std::filesystem::path& path, const CalculatorModel& current,
    const std::function<void(const CalculatorModel&)>& show) {
  const Language lang = language();
  const std::string name = path.filename().string();
  const auto fail = [](std::string why) { return FileLoad{std::nullopt, std::move(why)}; };
  ListingFile listing = brambling::readListing(path.string());
  if (listing.error) return fail(listing.error->text(current, nullptr, lang));
  // Once read, the file goes by its name alone.
  listing.file = name;
  if (!listing.kind) return fail(Strings::notAListing(name, lang));

  const CalculatorModel* target = nullptr;
  if (current.programMemory && current.programMemory->header == listing.kind->header) {
    target = &current;
  } else {
    for (const CalculatorModel& model : CalculatorModel::all()) {
      if (!model.programMemory || model.programMemory->header != listing.kind->header) continue;
      if (!target || (!engines_.canRun(*target) && engines_.canRun(model))) target = &model;
    }
  }
  if (!target) return fail(Strings::notAListing(name, lang));

  const CalculatorModel model = *target;
  ListingLoad chosen =
      chooseProgram(listing, ListingArgument{.file = listing.file}, *model.programMemory, lang);
  const auto failChosen = [&] {
    const ListingLoadError& error = *chosen.error;
    const std::string why = error.text(model, chosen.program ? &*chosen.program : nullptr, lang);
    return fail(error.kind == ListingLoadError::Kind::faultyProgram ? name + ": " + why : why);
  };
  if (chosen.error) return failChosen();

  if (show && model.id != current.id) show(model);
  if (!isAvailable(model)) return fail(Strings::modelCannotTakeProgram(model.name, lang));
  loadChosen(chosen, engines_.engine(model));
  if (chosen.error) return failChosen();
  const CalculatorProgram& first = *chosen.program;
  const auto notes = ProgramLibrary::ownNotes(listing.text(), *model.programMemory);
  remember(model, {name + ": " + first.title(lang), first.name,
                   notes.empty() ? std::string() : notes.front(), first.steps});
  return {model, std::nullopt};
}

std::optional<std::string> SessionPrograms::saveNumbered(const CalculatorModel& model,
                                                         const std::string& name,
                                                         std::optional<int> over) {
  // A program deleted meanwhile (in another tab) is saved as a new one.
  return save(model, name, over ? userProgram(model, *over) : std::nullopt);
}

std::optional<std::string> SessionPrograms::save(const CalculatorModel& model,
                                                 const std::string& name,
                                                 const std::optional<CalculatorProgram>& replaced) {
  const Language lang = language();
  if (!model.programMemory) return Strings::noProgramMemory(model.name, lang);
  const auto steps = engines_.readProgram(model);
  if (!steps) return Strings::programUnavailable(model.name, lang);
  if (steps->empty()) return Strings::nothingToSave(lang);
  const auto finalName = ProgramNameFilter::finalName(ProgramNameFilter::filter(name).text);
  if (!finalName) return Strings::nameInfo(ProgramNameFilter::maxLength, lang);
  const ProgramMemory& memory = *model.programMemory;
  refresh(memory);
  const LoadedProgram* before = loaded(model);
  const std::string notes = before ? before->notes : std::string();
  if (auto error = kept(memory, userPrograms_.save(*steps, *finalName, replaced, memory, notes))) {
    return error;
  }
  remember(model, {*finalName, *finalName, notes, *steps});
  return std::nullopt;
}

std::optional<std::string> SessionPrograms::remove(const CalculatorModel& model, int number) {
  if (!model.programMemory) return std::nullopt;
  const auto program = userProgram(model, number);
  if (!program) return std::nullopt;  // gone already: nothing left to delete
  return kept(*model.programMemory, userPrograms_.remove(*program, *model.programMemory));
}

std::optional<std::string> SessionPrograms::remove(const CalculatorModel& model,
                                                   const CalculatorProgram& program) {
  if (!model.programMemory) return std::nullopt;
  refresh(*model.programMemory);
  return kept(*model.programMemory, userPrograms_.remove(program, *model.programMemory));
}

void SessionPrograms::remember(const CalculatorModel& model, LoadedProgram program) {
  if (loadedStore_) LoadedProgramSettings::write(*loadedStore_, model, program);
  loaded_[model.id] = std::move(program);
  loadedObservers_.notify();
}

void SessionPrograms::keepLoadedIn(SettingsStore& store) {
  loadedStore_ = &store;
  for (const CalculatorModel& model : CalculatorModel::all()) {
    if (auto kept = LoadedProgramSettings::read(store, model)) loaded_[model.id] = std::move(*kept);
  }
  loadedObservers_.notify();
}

const LoadedProgram* SessionPrograms::loaded(const CalculatorModel& model) const {
  const auto it = loaded_.find(model.id);
  return it == loaded_.end() ? nullptr : &it->second;
}

bool SessionPrograms::changedSinceLoaded(const CalculatorModel& model,
                                         const std::vector<StepCode>& steps) const {
  const LoadedProgram* record = loaded(model);
  return record && withoutEmptyEnd(record->steps) != withoutEmptyEnd(steps);
}

std::string SessionPrograms::title(const CalculatorModel& model,
                                   const std::vector<StepCode>& steps) const {
  const Language lang = language();
  const LoadedProgram* record = loaded(model);
  if (!record) return Strings::keyedProgram(lang);
  return changedSinceLoaded(model, steps) ? record->title + Strings::changedSinceLoaded(lang)
                                          : record->title;
}

std::string SessionPrograms::notes(const CalculatorModel& model) const {
  const LoadedProgram* record = loaded(model);
  return record ? shown(record->notes) : std::string();
}

std::string SessionPrograms::shown(const std::string& notes) const {
  return ProgramLibrary::shownNotes(notes, language());
}

std::string SessionPrograms::listingText(const CalculatorModel& model,
                                         const std::vector<StepCode>& steps) const {
  if (!model.programMemory) return {};
  const LoadedProgram* record = loaded(model);
  CalculatorProgram program;
  program.number = 1;
  program.name = record && !record->name.empty() ? record->name : model.name;
  program.steps = steps;
  return ProgramLibrary::formatWithNotes(program, record ? record->notes : std::string(),
                                         *model.programMemory);
}

std::optional<std::string> SessionPrograms::listingText(const CalculatorModel& model) const {
  const auto steps = engines_.readProgram(model);
  if (!steps) return std::nullopt;
  return listingText(model, *steps);
}

std::string SessionPrograms::exportName(const CalculatorModel& model) const {
  const LoadedProgram* record = loaded(model);
  const std::string name = record && !record->name.empty() ? record->name : model.name;
  std::string file;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (plain) {
      file += c;
    } else if (c == ' ' && !file.empty() && file.back() != '-') {
      file += '-';
    }
  }
  while (!file.empty() && file.back() == '-') file.pop_back();
  if (file.size() > 60) file.resize(60);
  return (file.empty() ? std::string("program") : file) + ".txt";
}

}  // namespace brambling
