#include "localization/language.h"

namespace brambling {

std::string_view rawValue(Language language) {
  switch (language) {
    case Language::automatic:
      return "automatic";
    case Language::german:
      return "german";
    case Language::english:
      return "english";
  }
  return "automatic";
}

std::optional<Language> languageFromRawValue(std::string_view raw) {
  for (const auto language : allLanguages) {
    if (rawValue(language) == raw) return language;
  }
  return std::nullopt;
}

}  // namespace brambling
