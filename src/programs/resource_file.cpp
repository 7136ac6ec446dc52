#include "programs/resource_file.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace brambling::ResourceFile {

namespace {

// The name's extension: the text after its last dot, if the dot is not the
// first character.
std::string_view extensionOf(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return fileName.substr(dot + 1);
}

bool matches(std::string_view fileName, std::string_view prefix, std::string_view extension) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  if (extensionOf(fileName) != extension) return false;
  return fileName.substr(0, dot).starts_with(prefix);
}

}  // namespace

std::optional<std::filesystem::path> url(const ResourceLocator& locator, std::string_view name,
                                         std::string_view extension) {
  std::string fileName(name);
  fileName += '.';
  fileName += extension;
  return locator.find(fileName);
}

std::vector<std::filesystem::path> urls(const ResourceLocator& locator, std::string_view prefix,
                                        std::string_view extension) {
  for (const auto& directory : locator.directories()) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code typeError;
      if (!it->is_regular_file(typeError)) continue;
      if (matches(it->path().filename().string(), prefix, extension)) found.push_back(it->path());
    }
    if (found.empty()) continue;
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return a.filename().string() < b.filename().string();
    });
    return found;
  }
  return {};
}

}  // namespace brambling::ResourceFile
