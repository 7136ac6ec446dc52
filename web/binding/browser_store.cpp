// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser_store.h"

#include <cstdint>
#include <cstring>

#include <cerrno>
#include <cstdlib>
#include <variant>

namespace brambling::web {

using emscripten::val;

namespace {

// Keeps typed settings as text in the page's storage object and reads them back. A write passes
// through encode, which gives plain or tagged text, then setText, which adds the key prefix and
// notes a refusal. A read passes through text and then decode, which answers nothing for a tag it
// can't read. Doubles and byte strings travel as base64, both directions working from this
// alphabet. A refused write stays noted in refused_ until sync reports and clears it.
constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A character's place in the alphabet is its six-bit value: 'A' gives 0, '/' gives 63. Padding '='
// isn't in the alphabet and gives -1.
int sextet(char c) {
  const auto at = alphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Text without a leading '=', the empty text included, is a string as it stands. Text with one
// must match a known tag in full, so "=bool:yes" gives no value.
std::optional<SettingValue> decode(const std::string& text) {
  if (text.empty() || text[0] != '=') return SettingValue{text};
  const std::string_view body(text);
  if (startsWith(body, "=str:")) return SettingValue{std::string(body.substr(5))};
  if (body == "=bool:true") return SettingValue{true};
  if (body == "=bool:false") return SettingValue{false};
  if (startsWith(body, "=int:")) {
    const std::string digits(body.substr(5));
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(digits.c_str(), &end, 10);
    // strtoll reports overflow through errno, hence the reset before the call, and stops at the
    // first foreign character, so "12x" leaves *end at 'x'. Empty digits would pass both tests and
    // read as 0.
    if (digits.empty() || errno || *end) return std::nullopt;
    return SettingValue{static_cast<std::int64_t>(v)};
  }
  if (startsWith(body, "=double:")) {
    const auto bytes = fromBase64(body.substr(8));
    // The size must match exactly, as memcpy below fills the double from these raw bytes.
    if (!bytes || bytes->size() != sizeof(double)) return std::nullopt;
    double v = 0;
    std::memcpy(&v, bytes->data(), sizeof v);
    return SettingValue{v};
  }
  if (startsWith(body, "=bytes:")) {
    auto bytes = fromBase64(body.substr(7));
    if (!bytes) return std::nullopt;
    return SettingValue{std::move(*bytes)};
  }
  return std::nullopt;
}

std::string encode(const SettingValue& value) {
  struct Encoder {
    std::string operator()(bool v) const { return v ? "=bool:true" : "=bool:false"; }
    std::string operator()(std::int64_t v) const { return "=int:" + std::to_string(v); }
    std::string operator()(double v) const {
      Bytes bits(sizeof v);
      std::memcpy(bits.data(), &v, sizeof v);
      return "=double:" + toBase64(bits);
    }
    std::string operator()(const std::string& v) const {
      // The text "=5" is stored as "=str:=5"; otherwise decode would look for a tag in it.
      return !v.empty() && v[0] == '=' ? "=str:" + v : v;
    }
    std::string operator()(const Bytes& v) const { return "=bytes:" + toBase64(v); }
  };
  return std::visit(Encoder{}, value);
}

}  // namespace

std::string toBase64(const Bytes& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes fill 24 bits, cut into four sextets. The single byte 77 gives sextets 19 and 16,
    // then two pads: "TQ==".
    const std::uint32_t chunk = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
    out += alphabet[(chunk >> 18) & 63];
    out += alphabet[(chunk >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[chunk & 63] : '=';
  }
  return out;
}

std::optional<Bytes> fromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int values[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + static_cast<std::size_t>(k)];
      // Padding only at the very end, and only in the last two places.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        values[k] = 0;
        ++padding;
        continue;
      }
      // Once a '=' was taken, only another may follow, so "TQ=A" is refused.
      if (padding) return std::nullopt;
      values[k] = sextet(c);
      if (values[k] < 0) return std::nullopt;
    }
    const std::uint32_t chunk = (static_cast<std::uint32_t>(values[0]) << 18) |
                                (static_cast<std::uint32_t>(values[1]) << 12) |
                                (static_cast<std::uint32_t>(values[2]) << 6) |
                                static_cast<std::uint32_t>(values[3]);
    out.push_back(static_cast<std::uint8_t>(chunk >> 16));
    // One pad leaves two bytes of the group, two pads leave one.
    if (padding < 2) out.push_back(static_cast<std::uint8_t>((chunk >> 8) & 0xFF));
    if (padding < 1) out.push_back(static_cast<std::uint8_t>(chunk & 0xFF));
  }
  return out;
}

std::optional<std::string> BrowserStore::text(const std::string& key) const {
  const val stored = storage_.call<val>("getItem", std::string(prefix) + key);
  // An absent key comes back as null, not as a string, which keeps it apart from a stored empty
  // text.
  if (!stored.isString()) return std::nullopt;
  return stored.as<std::string>();
}

bool BrowserStore::setText(const std::string& key, const std::string& text) {
  const bool kept = storage_.call<bool>("setItem", std::string(prefix) + key, text);
  if (!kept) refused_ = true;
  return kept;
}

std::optional<SettingValue> BrowserStore::value(const std::string& key) const {
  const auto stored = text(key);
  if (!stored) return std::nullopt;
  return decode(*stored);
}

void BrowserStore::setValue(const std::string& key, const SettingValue& value) {
  // The result is dropped here; a refusal shows at the next sync.
  setText(key, encode(value));
}

void BrowserStore::remove(const std::string& key) {
  storage_.call<void>("removeItem", std::string(prefix) + key);
}

bool BrowserStore::sync() {
  const bool kept = !refused_;
  refused_ = false;
  return kept;
}

std::optional<std::string> BrowserStore::storedForm(const std::string& key) const {
  return text(key);
}

void BrowserStore::copyStored(const std::string& from, const std::string& to) {
  // The raw text is copied without decoding, so tags survive, even unreadable ones.
  if (const auto stored = text(from)) setText(to, *stored);
}

std::optional<Bytes> BrowserStore::getBytes(const std::string& key) const {
  const auto stored = value(key);
  if (!stored) return std::nullopt;
  if (const auto* bytes = std::get_if<Bytes>(&*stored)) return *bytes;
  if (const auto* text = std::get_if<std::string>(&*stored)) return fromBase64(*text);
  return std::nullopt;
}

}  // namespace brambling::web
