#include "session/stored_program_files.h"

#include <filesystem>

#include "models/program_memory.h"
#include "platform/files.h"
#include "programs/program_library.h"
#include "programs/user_programs.h"

namespace brambling {

StoredProgramFiles::StoredProgramFiles(SettingsStore& store, UserPrograms& programs)
    : store_(store), programs_(programs) {}

std::string StoredProgramFiles::key(const ProgramMemory& memory) { return "programs." + memory.folder; }

void StoredProgramFiles::refresh(const ProgramMemory& memory) {
  const std::string name = key(memory);
  const auto file = programs_.url(memory);
  const auto bytes = store_.getBytes(name);
  if (!bytes && store_.storedForm(name)) {
    if (auto aside = keepDamagedSetting(store_, name)) {
      damaged_.push_back({name, std::move(*aside), memory.folder});
    }
    store_.remove(name);
  }
  std::error_code error;
  if (!bytes || bytes->empty()) {
    std::filesystem::remove(file, error);
  } else {
    writeFileAtomically(file, std::string(bytes->begin(), bytes->end()));
  }
  programs_.checkForChanges();
}

bool StoredProgramFiles::keep(const ProgramMemory& memory) {
  const auto bytes = ProgramLibrary::readListingBytes(programs_.url(memory));
  if (!bytes || bytes->empty()) {
    store_.remove(key(memory));
  } else {
    store_.setBytes(key(memory), Bytes(bytes->begin(), bytes->end()));
  }
  return store_.sync();
}

std::vector<DamagedSetting> StoredProgramFiles::takeDamaged() {
  auto taken = std::move(damaged_);
  damaged_.clear();
  return taken;
}

}  // namespace brambling
