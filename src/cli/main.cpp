#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  brambling::cli::Environment environment{
      brambling::ResourceLocator::standard(argc > 0 ? argv[0] : "")};
  return brambling::cli::run(args, std::cout, std::cerr, environment);
}
