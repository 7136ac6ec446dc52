#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/damaged_setting.h"
#include "platform/settings_store.h"

namespace brambling {

class UserPrograms;
struct ProgramMemory;

// The user's program files kept in the key-value store instead of on a disk
// of their own (the web page's browser storage), one value per program memory
// kind under "programs.<kind folder>". Before each use the stored file is put
// into the program folder, so every save, replace or delete works on what the
// store holds at that moment, never on a stale copy another tab overwrote;
// after each change the file goes back. A stored value that is no file's
// bytes is kept aside under a numbered ".damaged" key, never overwritten.
class StoredProgramFiles {
 public:
  StoredProgramFiles(SettingsStore& store, UserPrograms& programs);

  static std::string key(const ProgramMemory& memory);

  // Puts the stored file of the kind into the program folder (removes it
  // there when none is stored).
  void refresh(const ProgramMemory& memory);
  // Keeps the program folder's file of the kind in the store; false when the
  // store refused it (full, or storage turned off).
  bool keep(const ProgramMemory& memory);

  // Values found damaged and kept aside since the last call.
  std::vector<DamagedSetting> takeDamaged();

 private:
  SettingsStore& store_;
  UserPrograms& programs_;
  std::vector<DamagedSetting> damaged_;
};

}  // namespace brambling
