#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "localization/observable.h"
#include "platform/paths.h"
#include "platform/resource_locator.h"
#include "programs/application_library.h"
#include "programs/calculator_program.h"
#include "programs/program_memory.h"

namespace brambling {

// One state of a file on disk; two reads of an unchanged file give equal
// stamps. Besides the modification time it holds the size and the file's
// identity, so an edit within one tick of the file system clock, or a file
// replaced by another, is still noticed.
struct FileStamp {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  std::uintmax_t size = 0;
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path`; nothing when it does not exist or cannot
// be inspected.
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);

// The user's own programs: one listing file per program memory kind inside
// the per-user program folder, which also receives, once, the application
// listings that ship beside the program.
//
//   <folder>/HP25/HP25Programs.txt   the user's HP-25 programs
//   <folder>/HP25/*.txt              application listings
//   <folder>/HP29/HP29Programs.txt   ...
//
// Reads are cached until the file changes. Rewriting the user file changes
// only the program a save or delete names: every other line of the file,
// including faulty programs, comments and an unterminated program at its end,
// comes back as it was (only the numbers of renumbered programs change).
// Observable: subscribers are notified whenever `revision` changes.
class UserPrograms {
 public:
  explicit UserPrograms(std::filesystem::path folder = userDataDirectory(),
                        ResourceLocator resources = ResourceLocator::standard());
  UserPrograms(const UserPrograms&) = delete;
  UserPrograms& operator=(const UserPrograms&) = delete;

  // The program folder.
  const std::filesystem::path& folder() const { return folder_; }

  // The kind's folder. When nothing exists at its path yet, it is created and
  // the shipped application files of the kind are copied into it; failures
  // there are ignored (the menus then show fewer applications).
  std::filesystem::path folder(const ProgramMemory& memory);

  // The user file of a kind (through folder(for:), so it may install).
  std::filesystem::path url(const ProgramMemory& memory);

  // The user programs of a kind; answered from the cache while the file is
  // unchanged. A missing or unreadable file has no programs.
  std::vector<CalculatorProgram> programs(const ProgramMemory& memory);

  // Replaces the first program numbered `number`, or appends a new program
  // numbered one more than the count of programs. Returns the error's text
  // when the folder cannot be created or the file cannot be written (also for
  // a name that cannot be written in ISO 8859-1, and for an existing file that
  // cannot be read, which is never overwritten); the file and the cache then
  // stay as they were. Nothing on success.
  [[nodiscard]] std::optional<std::string> save(const std::vector<StepCode>& steps,
                                                const std::string& name,
                                                std::optional<int> number,
                                                const ProgramMemory& memory);

  // Drops every program numbered `number` and numbers the rest 1, 2, 3, ...
  // in file order. Failure as for save.
  [[nodiscard]] std::optional<std::string> remove(int number, const ProgramMemory& memory);

  // Looks for user files changed since they were last read or written and
  // for changed application files; a change raises `revision` once and makes
  // the next programs(for:) read the file again.
  void checkForChanges();

  // Starts at 0; grows by 1 after every successful write and every detected
  // outside change.
  std::uint64_t revision() const { return revision_; }

  [[nodiscard]] Subscription subscribe(std::function<void()> callback) {
    return observers_.subscribe(std::move(callback));
  }

  const ResourceLocator& resources() const { return resources_; }
  ProgramLibrary::CollectionCache& applicationCache() { return applications_; }

 private:
  struct Entry {
    ProgramMemory memory;
    // Absent after an outside change: the next read fills it again.
    std::optional<std::vector<CalculatorProgram>> programs;
    // The file's text as last read or written (UTF-8), rewritten around the
    // changed program on the next save or delete.
    std::string text;
    std::optional<FileStamp> stamp;
    // False when the file exists but could not be read: it is then never
    // overwritten, so its content cannot be lost.
    bool readable = true;
  };

  Entry& read(const ProgramMemory& memory);
  std::optional<std::string> write(Entry& entry, std::string text);
  void installApplications(const std::filesystem::path& kindFolder, const ProgramMemory& memory);
  void bumpRevision();

  std::filesystem::path folder_;
  ResourceLocator resources_;
  std::map<std::string, Entry> entries_;  // keyed by the kind's userFile
  ProgramLibrary::CollectionCache applications_;
  std::uint64_t revision_ = 0;
  Observable observers_;
};

}  // namespace brambling
