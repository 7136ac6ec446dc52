// SPDX-License-Identifier: GPL-3.0-or-later
// JavaScript values for the page's results: objects built field by field,
// and Uint8Arrays for file contents.
#pragma once

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace brambling::web {

// Fields are set in list order, so a name given twice keeps its last value.
inline emscripten::val object(std::initializer_list<std::pair<const char*, emscripten::val>> fields) {
  emscripten::val result = emscripten::val::object();
  for (const auto& [name, value] : fields) result.set(name, value);
  return result;
}

// Null or undefined gives an empty string, just as an empty array does; zero bytes inside the data
// are kept, since the length comes from the range.
inline std::string bytesOf(const emscripten::val& array) {
  if (array.isNull() || array.isUndefined()) return {};
  const auto bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
  return std::string(bytes.begin(), bytes.end());
}

inline emscripten::val arrayOf(std::string_view bytes) {
  emscripten::val array = emscripten::val::global("Uint8Array").new_(bytes.size());
  if (!bytes.empty()) {
    // The view only aliases WebAssembly memory, so `set` copies it at once into the array
    // JavaScript owns; returning the view itself would leave the page with bytes that change or
    // vanish once `bytes` is freed or the heap grows.
    array.call<void>("set", emscripten::val(emscripten::typed_memory_view(
                                bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()))));
  }
  return array;
}

}  // namespace brambling::web
