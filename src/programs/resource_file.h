#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/resource_locator.h"

// Finds files that ship beside the program: the folders of a ResourceLocator
// are searched in their order.
namespace brambling::ResourceFile {

// The first existing file `name` + "." + `extension` in the locator's folders.
std::optional<std::filesystem::path> url(const ResourceLocator& locator, std::string_view name,
                                         std::string_view extension);

// The files of the first folder that holds any file whose extension is
// exactly `extension` (letter case counts) and whose name without extension
// begins with `prefix`; sorted by file name. Folders that cannot be listed
// hold nothing; no match anywhere gives the empty list.
std::vector<std::filesystem::path> urls(const ResourceLocator& locator, std::string_view prefix,
                                        std::string_view extension);

}  // namespace brambling::ResourceFile
