#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brambling {

// Finds files that ship beside the program (ROM object files, application
// listings, photographs) by searching an ordered list of folders.
class ResourceLocator {
 public:
  explicit ResourceLocator(std::vector<std::filesystem::path> directories = {});

  // The usual folders, in order: the per-user resource folder
  // (<user data>/Resources), the installed data folder
  // (<prefix>/share/brambling/Resources) and its counterpart relative to the
  // executable (<exe>/../share/brambling/Resources), "Resources/" under the
  // working directory, and "../Resources/" beside the executable.
  static ResourceLocator standard(const std::string& argv0 = {});

  // The per-user resource folder, where people put ROM files and photographs.
  static std::filesystem::path userResourceDirectory();

  // Searched before all others (for example a folder named on the command line).
  void prepend(const std::filesystem::path& directory);

  const std::vector<std::filesystem::path>& directories() const { return directories_; }

  // Every candidate path for `fileName`, in search order, existing or not.
  std::vector<std::filesystem::path> candidates(const std::string& fileName) const;

  // The first candidate that is a regular file.
  std::optional<std::filesystem::path> find(const std::string& fileName) const;

  // Every regular file, across all folders, whose name starts with `prefix`
  // and ends with `suffix`; a name found in an earlier folder hides the same
  // name in later ones.
  std::vector<std::filesystem::path> findAll(const std::string& prefix,
                                             const std::string& suffix) const;

 private:
  std::vector<std::filesystem::path> directories_;
};

}  // namespace brambling
