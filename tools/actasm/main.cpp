// actasm: assembles ACT microcode into a ROM object file.
// Usage: actasm [-o OUTPUT] SOURCE
#include <cstdio>
#include <iostream>
#include <string>

#include "actasm/assembler.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  std::string source;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (source.empty() && !arg.empty() && arg[0] != '-') {
      source = arg;
    } else {
      source.clear();
      break;
    }
  }
  if (source.empty()) {
    std::cerr << "usage: actasm [-o OUTPUT] SOURCE\n";
    return 1;
  }
  const auto text = brambling::readFileBytes(source);
  if (!text) {
    std::cerr << source << ": cannot read the file\n";
    return 1;
  }
  const auto assembly = brambling::actasm::assemble(*text);
  for (const auto& error : assembly.errors)
    std::cerr << source << ":" << error.line << ": " << error.message << "\n";
  if (!assembly.ok()) return 1;
  const auto object = brambling::actasm::objectText(assembly.rom);
  if (output.empty()) {
    std::cout << object;
    return std::cout.flush() ? 0 : 1;
  }
  if (const auto failure = brambling::writeFileAtomically(output, object)) {
    std::cerr << output << ": " << *failure << "\n";
    return 1;
  }
  return 0;
}
