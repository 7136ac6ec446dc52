#include "platform/paths.h"

#include <cstdlib>

namespace brambling {

namespace {
std::filesystem::path homeDirectory() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
}
}  // namespace

std::filesystem::path userDataDirectory() {
#ifdef __APPLE__
  return homeDirectory() / "Library" / "Application Support" / "Brambling";
#else
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "Brambling";
  return homeDirectory() / ".local" / "share" / "Brambling";
#endif
}

std::filesystem::path executableDirectory(const std::string& argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.parent_path();
  if (argv0.empty()) return {};
  return std::filesystem::path(argv0).parent_path();
}

}  // namespace brambling
