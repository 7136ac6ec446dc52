#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "platform/files.h"

namespace brambling::testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("brambling-store-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string readText(const std::filesystem::path& path) {
  return readFileBytes(path).value_or("<unreadable>");
}

// Writes a file as another program would, and moves its modification time
// on so the change shows even within one tick of the file system clock.
inline void writeText(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  const bool existed = std::filesystem::exists(path);
  const auto before = existed ? std::filesystem::last_write_time(path)
                              : std::filesystem::file_time_type::clock::now();
  ASSERT_FALSE(writeFileAtomically(path, bytes).has_value());
  std::filesystem::last_write_time(path, before + std::chrono::seconds(3));
}

inline std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(BRAMBLING_TEST_FIXTURES) / "programs" / name;
}

}  // namespace brambling::testing
