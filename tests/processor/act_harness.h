#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "actasm/assembler.h"
#include "processor/act.h"

namespace brambling::testing {

// A chip running the given microcode, assembled with actasm.
inline ACT chipWith(std::string_view source, int ramSize = 16, bool continuousMemory = false) {
  const auto assembly = actasm::assemble(source);
  for (const auto& error : assembly.errors)
    ADD_FAILURE() << "line " << error.line << ": " << error.message;
  return ACT(assembly.rom, ramSize, continuousMemory);
}

inline int labelOf(std::string_view source, const std::string& label) {
  const auto assembly = actasm::assemble(source);
  const auto found = assembly.labels.find(label);
  return found == assembly.labels.end() ? -1 : found->second;
}

// A register word written as 14 hexadecimal digits, digit 13 first;
// shorter texts are padded with leading zeros.
inline ACT::Digits digits(std::string_view text) {
  ACT::Digits out{};
  int position = 0;
  for (auto it = text.rbegin(); it != text.rend() && position < ACT::wsize; ++it, ++position) {
    const char ch = *it;
    out[position] = static_cast<std::uint8_t>(ch <= '9' ? ch - '0' : ch - 'a' + 10);
  }
  return out;
}

inline std::string text(const ACT::Digits& value) {
  std::string out;
  for (int i = ACT::wsize - 1; i >= 0; --i) out += "0123456789abcdef"[value[i] & 0xF];
  return out;
}

inline void run(ACT& chip, int cycles) {
  for (int i = 0; i < cycles; ++i) chip.executeCycle();
}

}  // namespace brambling::testing
