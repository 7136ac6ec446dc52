#include "localization/localization.h"

#include <utility>

#include "platform/settings_store.h"

namespace brambling {

Localization::Localization(SettingsStore& store, std::vector<std::string> preferredLanguages)
    : store_(store), preferredLanguages_(std::move(preferredLanguages)) {
  if (const auto stored = store_.getString(settingsKey)) {
    language_ = languageFromRawValue(*stored).value_or(Language::automatic);
  }
}

void Localization::setLanguage(Language language) {
  language_ = language;
  store_.setString(settingsKey, std::string(rawValue(language)));
  observers_.notify();
}

void Localization::setPreferredLanguages(std::vector<std::string> preferredLanguages) {
  preferredLanguages_ = std::move(preferredLanguages);
  observers_.notify();
}

bool Localization::isGerman() const {
  switch (language_) {
    case Language::german:
      return true;
    case Language::english:
      return false;
    case Language::automatic:
      break;
  }
  return !preferredLanguages_.empty() && preferredLanguages_.front().starts_with("de");
}

}  // namespace brambling
