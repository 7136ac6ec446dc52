#include "platform/resource_locator.h"

#include <algorithm>
#include <set>

#include "platform/paths.h"

#ifndef BRAMBLING_INSTALL_DATADIR
#define BRAMBLING_INSTALL_DATADIR "/usr/local/share/brambling"
#endif

namespace brambling {

ResourceLocator::ResourceLocator(std::vector<std::filesystem::path> directories)
    : directories_(std::move(directories)) {}

std::filesystem::path ResourceLocator::userResourceDirectory() {
  return userDataDirectory() / "Resources";
}

ResourceLocator ResourceLocator::standard(const std::string& argv0) {
  auto exeDir = executableDirectory(argv0);
  auto besideExe = exeDir.empty() ? std::filesystem::path("..") : exeDir / "..";
  std::vector<std::filesystem::path> dirs{
      userResourceDirectory(),
      std::filesystem::path(BRAMBLING_INSTALL_DATADIR) / "Resources",
  };
  // An installation moved to another prefix finds its data relative to itself.
  auto relocated = besideExe / "share" / "brambling" / "Resources";
  if (relocated.lexically_normal() != dirs.back().lexically_normal()) dirs.push_back(relocated);
  dirs.push_back("Resources");
  dirs.push_back(besideExe / "Resources");
  return ResourceLocator(std::move(dirs));
}

void ResourceLocator::prepend(const std::filesystem::path& directory) {
  directories_.insert(directories_.begin(), directory);
}

std::vector<std::filesystem::path> ResourceLocator::candidates(const std::string& fileName) const {
  std::vector<std::filesystem::path> out;
  out.reserve(directories_.size());
  for (const auto& dir : directories_) out.push_back(dir / fileName);
  return out;
}

std::optional<std::filesystem::path> ResourceLocator::find(const std::string& fileName) const {
  for (const auto& candidate : candidates(fileName)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> ResourceLocator::findAll(const std::string& prefix,
                                                            const std::string& suffix) const {
  std::vector<std::filesystem::path> out;
  std::set<std::string> seen;
  for (const auto& dir : directories_) {
    std::error_code ec;
    std::vector<std::filesystem::path> here;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      auto name = it->path().filename().string();
      std::error_code typeError;
      if (!it->is_regular_file(typeError)) continue;
      if (name.size() < prefix.size() + suffix.size()) continue;
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      if (seen.insert(name).second) here.push_back(it->path());
    }
    std::sort(here.begin(), here.end());
    out.insert(out.end(), here.begin(), here.end());
  }
  return out;
}

}  // namespace brambling
