#pragma once

#include <filesystem>
#include <string>

namespace brambling {

// The per-user data folder: $XDG_DATA_HOME/Brambling (default
// ~/.local/share/Brambling) on Linux, ~/Library/Application Support/Brambling
// on macOS. Not created here.
std::filesystem::path userDataDirectory();

// The folder holding the running program: /proc/self/exe where the system
// has it, else `argv0` without its last component.
std::filesystem::path executableDirectory(const std::string& argv0 = {});

}  // namespace brambling
