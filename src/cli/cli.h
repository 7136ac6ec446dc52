#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/calculator_model.h"
#include "platform/resource_locator.h"
#include "engine/display_cell.h"

// The headless command line, brambling-cli:
//
//   brambling-cli keys [options] KEY...
//   brambling-cli listing check [--kind hp25|hp29] FILE...
//   brambling-cli listing format [--kind hp25|hp29] [--output OUT] FILE
//   brambling-cli --help | --version
//
// See usageText() for the words and options. Exit codes: 0 done; 1 a faulty
// program (keys --load, listing check, listing format); 2 a usage error, an
// unreadable file, a missing ROM or output that could not be written (`out`
// is flushed and checked at the end); 3 a replica program still running
// after --max-steps.
namespace brambling::cli {

inline constexpr int exitOk = 0;
inline constexpr int exitFaulty = 1;
inline constexpr int exitUsage = 2;
inline constexpr int exitStillRunning = 3;

// Where the command line looks for ROM files. `--rom-dir` folders are
// searched before these.
struct Environment {
  ResourceLocator resources = ResourceLocator::standard();
};

// Runs the command line with `args` (without the program name), writing
// results to `out` and diagnostics to `err`; answers the exit code.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Environment& environment = {});

// The text of --help.
std::string usageText();
// The text of --version (one line).
std::string versionText();

// ---- Keys -----------------------------------------------------------------

// One word of the keys subcommand.
struct KeyWord {
  enum class Kind { key, on, off, prgm, run };
  Kind kind = Kind::key;
  int keyCode = 0;  // Kind::key: a code of Keyboard::rows
  friend bool operator==(const KeyWord&, const KeyWord&) = default;
};

// The meaning of a key word (case-insensitive) on `model`: "0".."9", "#NN"
// for any key code of the keyboard, the switch words "on", "off", "prgm",
// "run", and the words naming the legends of the model's keys (see
// cli/key_words.h; on the HP-25: ".", "enter", "chs", "eex", "clx", "+",
// "-", "*", "/", "sto", "rcl", "f", "g", "gto", "sst", "bst", "swap",
// "roll", "sigma+", "r/s"). None for anything else.
std::optional<KeyWord> parseKeyWord(std::string_view word,
                                    const CalculatorModel& model = CalculatorModel::hp25());
// The word names a legend on some model's keyboard.
bool isKeyWordOfAnyModel(std::string_view word);

}  // namespace brambling::cli
