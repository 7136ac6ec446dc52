#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "localization/language.h"
#include "models/calculator_model.h"
#include "platform/observable.h"
#include "programs/calculator_program.h"
#include "runtime/loaded_program.h"

namespace brambling {

class CalculatorEngines;
class SettingsStore;
class StoredProgramFiles;
class UserPrograms;

// The program actions of every face, without a dialog of its own: load an
// application, a saved program or program N of a listing; save, replace and
// delete the user's programs; the program memory as a listing; and the
// record of what was loaded, by which the program shown is titled and a
// change since is told. Each action answers the user's message when it did
// not happen (in the session's language); the face shows it.
class SessionPrograms {
 public:
  SessionPrograms(CalculatorEngines& engines, UserPrograms& userPrograms,
                  std::function<Language()> language, StoredProgramFiles* storedFiles = nullptr);

  // The engine serving the model can take and give a program: the model has
  // program memory, and the engine runs (ROM or replica) and is switched on.
  bool isAvailable(const CalculatorModel& model) const;
  // The steps in the model's program memory without the empty ones at its
  // end; none while the serving engine cannot give them.
  std::optional<std::vector<StepCode>> steps(const CalculatorModel& model) const;
  std::vector<ProgramCollection> applications(const CalculatorModel& model) const;
  // The file of the application collection named `collection`; empty when none is.
  std::filesystem::path applicationFile(const ProgramMemory& memory, const std::string& collection);
  // The model's saved programs as the store holds them now; none for a model
  // without program memory.
  std::vector<CalculatorProgram> userPrograms(const CalculatorModel& model) const;
  // The saved program numbered `number`; none when there is none.
  std::optional<CalculatorProgram> userProgram(const CalculatorModel& model, int number);
  // The file of the user's programs of the model's kind.
  std::filesystem::path userFile(const ProgramMemory& memory);
  // Instructions are kept in both languages, German lines marked (see
  // ProgramLibrary::ownNotes); shown() gives what the session's reader sees.
  std::string shown(const std::string& notes) const;
  // The instructions of `program` in its listing `file`.
  std::string notesIn(const std::filesystem::path& file, const ProgramMemory& memory,
                      const CalculatorProgram& program) const;

  // Loads into the engine serving the model; `notes`, `title` and `name` are
  // what loaded() keeps of it (title and name default to the program's own).
  std::optional<std::string> load(const CalculatorProgram& program, const CalculatorModel& model,
                                  const std::string& notes = {},
                                  const std::optional<std::string>& title = std::nullopt,
                                  const std::optional<std::string>& name = std::nullopt);

  // The programs of a listing, read and not loaded: a chooser offers them,
  // a faulty one disabled.
  struct Listing {
    std::string file{};  // the file as messages name it
    std::string bytes{};
    std::vector<CalculatorProgram> programs{};
    std::vector<std::string> notes{};  // each program's instructions
    std::optional<std::string> error{};
  };
  // A listing for the model's program memory from `bytes` (ISO 8859-1);
  // `file` names it in messages.
  Listing readListing(std::string bytes, const std::string& file,
                      const CalculatorModel& model) const;
  Listing readListing(const std::filesystem::path& path, const CalculatorModel& model) const;
  // Loads program `number` of the listing (the first when none).
  std::optional<std::string> loadFromListing(const Listing& listing, std::optional<int> number,
                                             const CalculatorModel& model);

  // Loads the first program of the listing file at `path`: into `current`
  // when its program memory reads the listing's kind (its header line),
  // otherwise into the first model that does and can run, which `show` puts
  // on screen first. Answers the model the program went into, or why none.
  struct FileLoad {
    std::optional<CalculatorModel> model;
    std::optional<std::string> error;
  };
  FileLoad loadFile(const std::filesystem::path& path, const CalculatorModel& current,
                    const std::function<void(const CalculatorModel&)>& show);

  // Saves the program in the model's calculator as `name`, a new program or
  // over the saved program numbered `over`. The instructions of the program
  // loaded into the model are saved with it. Answers why nothing was saved.
  std::optional<std::string> saveNumbered(const CalculatorModel& model, const std::string& name,
                                          std::optional<int> over);
  // The same over `over` as read before from the user's file (two saved
  // programs may share a number).
  std::optional<std::string> save(const CalculatorModel& model, const std::string& name,
                                  const std::optional<CalculatorProgram>& over);
  // Deletes the saved program numbered `number` of the model's kind; the
  // calculator is not involved.
  std::optional<std::string> remove(const CalculatorModel& model, int number);
  // Deletes `program`, read before from the user's file.
  std::optional<std::string> remove(const CalculatorModel& model, const CalculatorProgram& program);

  // The program last loaded into (or saved from) the model; none before.
  const LoadedProgram* loaded(const CalculatorModel& model) const;
  // The title of the program memory `steps` (readProgram's): the loaded
  // program's, with "(changed since loaded)" once it differs, else "Keyed
  // program".
  std::string title(const CalculatorModel& model, const std::vector<StepCode>& steps) const;
  bool changedSinceLoaded(const CalculatorModel& model, const std::vector<StepCode>& steps) const;
  // The loaded program's instructions as the reader is shown them; empty when none.
  std::string notes(const CalculatorModel& model) const;
  // The program memory `steps` as a listing file of one program, with the
  // loaded program's name and instructions (UTF-8).
  std::string listingText(const CalculatorModel& model, const std::vector<StepCode>& steps) const;
  // The same for what the model's calculator holds now; none when it cannot
  // be read.
  std::optional<std::string> listingText(const CalculatorModel& model) const;
  // A file name for that listing: the loaded program's name, else the model's.
  std::string exportName(const CalculatorModel& model) const;

  // Keeps the records of the models with continuous memory in `store`, as
  // their programs outlive a restart: takes those kept there now and writes
  // each one that changes from now on.
  void keepLoadedIn(SettingsStore& store);
  // Told after loaded() changed.
  [[nodiscard]] Subscription subscribeLoaded(std::function<void()> callback) {
    return loadedObservers_.subscribe(std::move(callback));
  }

 private:
  Language language() const { return language_(); }
  void remember(const CalculatorModel& model, LoadedProgram program);
  // Reads the user's file again where the store keeps it (see StoredProgramFiles).
  void refresh(const ProgramMemory& memory) const;
  std::optional<std::string> kept(const ProgramMemory& memory, std::optional<std::string> error);

  CalculatorEngines& engines_;
  UserPrograms& userPrograms_;
  std::function<Language()> language_;
  StoredProgramFiles* storedFiles_;
  std::map<std::string, LoadedProgram> loaded_;
  SettingsStore* loadedStore_ = nullptr;
  Observable loadedObservers_;
};

}  // namespace brambling
