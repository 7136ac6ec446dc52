#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace brambling {

// The user's choice of interface language; `automatic` follows the system.
enum class Language { automatic, german, english };

inline constexpr std::array<Language, 3> allLanguages{Language::automatic, Language::german,
                                                      Language::english};

// "automatic", "german" or "english": the stored form and the identity in lists.
std::string_view rawValue(Language language);
// The case whose raw value is exactly `raw`; nothing for any other text.
std::optional<Language> languageFromRawValue(std::string_view raw);

}  // namespace brambling
