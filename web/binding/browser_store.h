// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emscripten/val.h>

#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace brambling::web {

// The settings store of the web page: the browser's storage, reached through
// a JavaScript object with getItem(key) (text or null), setItem(key, text)
// (false when the browser refused it) and removeItem(key). Keys get the
// prefix "brambling."; text is stored as it is, other types with a tag
// ("=bool:true", "=int:5", "=double:0.5", "=bytes:<base64>", and "=str:" for
// text that itself begins with "="). Untagged base64 text reads as bytes too,
// as the page stored bytes before it had tags.
class BrowserStore : public SettingsStore {
 public:
  static constexpr const char* prefix = "brambling.";

  explicit BrowserStore(emscripten::val storage) : storage_(std::move(storage)) {}

  std::optional<SettingValue> value(const std::string& key) const override;
  void setValue(const std::string& key, const SettingValue& value) override;
  void remove(const std::string& key) override;
  // False when a write since the last sync was refused.
  bool sync() override;
  std::string location() const override { return "browser storage"; }
  std::optional<std::string> storedForm(const std::string& key) const override;
  void copyStored(const std::string& from, const std::string& to) override;
  std::optional<Bytes> getBytes(const std::string& key) const override;

  // The stored text under `key` (without the prefix); none when absent.
  std::optional<std::string> text(const std::string& key) const;
  bool setText(const std::string& key, const std::string& text);

 private:
  emscripten::val storage_;
  bool refused_ = false;
};

std::string toBase64(const Bytes& bytes);
std::optional<Bytes> fromBase64(std::string_view text);

}  // namespace brambling::web
