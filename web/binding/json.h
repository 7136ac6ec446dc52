// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The little JSON the web module writes: values are built as text, strings
// escaped (UTF-8 passes as it is), objects keep their fields' order.
namespace brambling::web::Json {

// Builds JSON text piece by piece, with no value tree in between. Strings and field names are
// quoted and escaped here, while array items and field values are pasted in as given. Callers must
// therefore pass those already in JSON form, for instance from string, number or a nested object.
inline std::string string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

inline std::string number(long long value) { return std::to_string(value); }

inline std::string boolean(bool value) { return value ? "true" : "false"; }

inline std::string array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += items[i];
  }
  return out + "]";
}

inline std::string object(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out = "{";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += string(fields[i].first) + ':' + fields[i].second;
  }
  return out + "}";
}

}  // namespace brambling::web::Json
