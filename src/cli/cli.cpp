#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <ostream>

#include "cli/headless_engine.h"
#include "cli/key_words.h"
#include "cli/listing_commands.h"
#include "localization/strings.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "platform/files.h"
#include "platform/text.h"
#include "programs/program_library.h"
#include "runtime/paper_tape.h"
#include "runtime/register_text.h"
#include "runtime/engine_factory.h"
#include "engine/listing_loader.h"
#include "programs/listing_argument.h"

#ifndef BRAMBLING_VERSION
#define BRAMBLING_VERSION "0.1.0"
#endif

namespace brambling::cli {

namespace {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A non-negative decimal number that fits an int.
std::optional<int> parseCount(std::string_view text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value < 0) return std::nullopt;
  return value;
}

// "--name=value" or "--name value": splits the option and takes its value.
struct OptionReader {
  const std::vector<std::string>& args;
  std::size_t& index;
  std::ostream& err;

  // The option name of args[index] (without "=value").
  std::string name() const {
    const std::string& arg = args[index];
    const auto eq = arg.find('=');
    return eq == std::string::npos ? arg : arg.substr(0, eq);
  }
  bool hasInlineValue() const { return args[index].find('=') != std::string::npos; }
  // The value; reports and answers none when it is missing.
  std::optional<std::string> value() {
    const std::string& arg = args[index];
    const auto eq = arg.find('=');
    if (eq != std::string::npos) return arg.substr(eq + 1);
    if (index + 1 >= args.size()) {
      err << "option " << arg << " needs a value\n";
      return std::nullopt;
    }
    return args[++index];
  }
};

// A model by its id, or by its name as one word where the id says something
// else ("ra25vu" for the RA-25 VU, stored as "hp25qx").
const CalculatorModel* findModel(std::string_view id) { return CalculatorModel::find(id); }

std::string modelIds() {
  std::string ids;
  for (const auto& model : CalculatorModel::all()) {
    if (!ids.empty()) ids += ", ";
    ids += model.id;
  }
  return ids;
}

struct KeysOptions {
  std::string modelId = "hp25";
  std::optional<EngineKind> engine;
  std::vector<std::filesystem::path> romDirs;
  std::optional<std::string> load;
  bool trace = false;
  bool registers = false;
  bool tape = false;
  int settle = 20000;
  int maxSteps = 100000;
};

// Reads the options of `keys` into `options` and the remaining words into
// `typed`; answers the exit code of a usage error.
std::optional<int> readKeysOptions(const std::vector<std::string>& args, KeysOptions& options,
                                   std::vector<std::string>& typed, std::ostream& err) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || arg.size() <= 2 || !arg.starts_with("--")) {
      typed.push_back(arg);
      continue;
    }
    OptionReader reader{args, i, err};
    const std::string name = reader.name();
    if (name == "--trace" && !reader.hasInlineValue()) {
      options.trace = true;
      continue;
    }
    if (name == "--registers" && !reader.hasInlineValue()) {
      options.registers = true;
      continue;
    }
    if (name == "--tape" && !reader.hasInlineValue()) {
      options.tape = true;
      continue;
    }
    if (name != "--model" && name != "--engine" && name != "--rom-dir" && name != "--load" &&
        name != "--settle" && name != "--max-steps") {
      err << "unknown option " << arg << "\n";
      return exitUsage;
    }
    const auto value = reader.value();
    if (!value) return exitUsage;
    if (name == "--model") {
      const CalculatorModel* model = findModel(*value);
      if (!model) {
        err << "unknown model " << *value << " (models: " << modelIds() << ")\n";
        return exitUsage;
      }
      options.modelId = model->id;
    } else if (name == "--engine") {
      const std::string engine = lowerAscii(*value);
      if (engine != "replica" && engine != "simulation" && engine != "microcode") {
        err << "unknown engine " << *value << " (simulation or microcode)\n";
        return exitUsage;
      }
      options.engine = engine == "microcode" ? EngineKind::microcode : EngineKind::replica;
    } else if (name == "--rom-dir") {
      options.romDirs.emplace_back(*value);
    } else if (name == "--load") {
      options.load = *value;
    } else {
      const auto count = parseCount(*value);
      if (!count) {
        err << name << " needs a whole number, not " << *value << "\n";
        return exitUsage;
      }
      (name == "--settle" ? options.settle : options.maxSteps) = *count;
    }
  }
  return std::nullopt;
}

// The key words of the model, each with its text; none after a usage error.
std::optional<std::vector<std::pair<std::string, KeyWord>>> readKeyWords(
    const std::vector<std::string>& typed, const CalculatorModel& model, std::ostream& err) {
  std::vector<std::pair<std::string, KeyWord>> words;
  for (const std::string& text : typed) {
    const auto word = parseKeyWord(text, model);
    if (!word) {
      if (isKeyWordOfAnyModel(text)) {
        err << "the " << model.name << " has no key " << text << "\n";
      } else {
        err << "unknown key word " << text << "\n";
      }
      return std::nullopt;
    }
    words.emplace_back(text, *word);
  }
  return words;
}

// The engine the factory builds: as asked, else microcode when the ROM is
// there, else the replica where the model has one. None after a usage error.
std::unique_ptr<HeadlessEngine> makeEngine(const KeysOptions& options,
                                           const CalculatorModel& model,
                                           const Environment& environment, std::ostream& err) {
  ResourceLocator resources = environment.resources;
  for (auto dir = options.romDirs.rbegin(); dir != options.romDirs.rend(); ++dir) {
    resources.prepend(*dir);
  }
  auto built = EngineFactory::build(model, options.engine, resources, options.settle);
  if (built.problem == EngineFactory::Problem::noReplica) {
    err << "no replica engine for " << model.id << "\n";
    return nullptr;
  }
  if (built.problem == EngineFactory::Problem::noROM) {
    err << "no ROM for " << model.id << "\n";
    return nullptr;
  }
  // The microcode settles by its cycles and takes no step limit.
  return std::make_unique<HeadlessEngine>(model, std::move(built.engine), options.maxSteps);
}

// Loads the program FILE#N names into the engine; answers the exit code of
// a failure.
std::optional<int> loadListing(const std::string& argument, const CalculatorModel& model,
                               HeadlessEngine& engine, std::ostream& err) {
  using Kind = ListingLoadError::Kind;
  const ListingArgument listing = ListingArgument::parse(argument);
  const std::string& file = listing.file;
  const ListingLoad loaded = engine.load(listing);
  if (!loaded.sameNumberLines.empty()) {
    // A number two programs share: say which one runs.
    const auto& lines = loaded.sameNumberLines;
    err << file << ": program " << *listing.number << " is there " << lines.size()
        << " times (lines";
    for (const int line : lines) err << ' ' << line;
    err << "); the one on line " << lines.front() << " is loaded\n";
  }
  if (!loaded.error) return std::nullopt;
  const ListingLoadError& error = *loaded.error;
  switch (error.kind) {
    case Kind::negativeNumber:
      err << "#" << listing.numberText << ": program numbers are never negative\n";
      break;
    case Kind::noProgramMemory: err << model.id << " has no program memory\n"; break;
    case Kind::tooLarge: err << error.text(model, nullptr, Language::english) << "\n"; break;
    case Kind::unreadable:
      err << "cannot read " << file << ": " << unreadableReason(file) << "\n";
      break;
    case Kind::otherKind:
      err << file << " is a listing for another kind of calculator (" << error.header << "); "
          << model.id << " takes " << model.programMemory->header << " listings\n";
      break;
    case Kind::noSuchProgram: err << file << " has no program " << error.number << "\n"; break;
    case Kind::noProgram: err << file << " holds no program\n"; break;
    case Kind::faultyProgram:
      err << file << ": " << loaded.program->title(Language::english) << "\n";
      return exitFaulty;
    case Kind::notLoaded:
      err << file << ": " << loaded.program->title(Language::english) << ": "
          << error.text(model, nullptr, Language::english) << "\n";
      return exitFaulty;
  }
  return exitUsage;
}

// With --registers: one line "name value" per register the engine tells;
// with --tape then the paper tape's lines, as its Copy writes them.
void printAfterKeys(const HeadlessEngine& engine, const PaperTape& tape, const KeysOptions& options,
                    std::ostream& out) {
  if (options.registers) {
    for (const auto& named : engine.engine().registers()) out << RegisterText::line(named) << '\n';
  }
  if (options.tape) out << tape.text();
}

// Carries out the words, recording them on a paper tape, and prints the
// display (after each with --trace), then the registers and the tape where
// asked.
int playWords(const std::vector<std::pair<std::string, KeyWord>>& words, HeadlessEngine& engine,
              const CalculatorModel& model, const KeysOptions& options, std::ostream& out,
              std::ostream& err) {
  PaperTape tape{model};
  for (const auto& [text, word] : words) {
    if (word.kind == KeyWord::Kind::key) tape.keyPressed(engine.engine(), word.keyCode);
    const bool stopped = engine.apply(word);
    tape.engineChanged(engine.engine());
    if (options.trace) out << text << '\t' << displayLine(engine.display()) << '\n';
    if (!stopped) {
      if (!options.trace) out << displayLine(engine.display()) << '\n';
      printAfterKeys(engine, tape, options, out);
      err << "still running after " << options.maxSteps << " steps\n";
      out.flush();
      return exitStillRunning;
    }
  }
  if (!options.trace) out << displayLine(engine.display()) << '\n';
  printAfterKeys(engine, tape, options, out);
  out.flush();
  return exitOk;
}

int runKeys(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const Environment& environment) {
  KeysOptions options;
  std::vector<std::string> typed;
  if (const auto usage = readKeysOptions(args, options, typed, err)) return *usage;
  const CalculatorModel& model = *findModel(options.modelId);
  const auto words = readKeyWords(typed, model, err);
  if (!words) return exitUsage;
  const auto engine = makeEngine(options, model, environment, err);
  if (!engine) return exitUsage;
  if (options.load) {
    if (const auto failed = loadListing(*options.load, model, *engine, err)) return *failed;
  }
  return playWords(*words, *engine, model, options, out, err);
}

}  // namespace

std::optional<KeyWord> parseKeyWord(std::string_view word, const CalculatorModel& model) {
  const std::string w = lowerAscii(word);
  if (w == "on") return KeyWord{KeyWord::Kind::on};
  if (w == "off") return KeyWord{KeyWord::Kind::off};
  if (w == "prgm") return KeyWord{KeyWord::Kind::prgm};
  if (w == "run") return KeyWord{KeyWord::Kind::run};
  if (w.size() == 1 && w[0] >= '0' && w[0] <= '9') return KeyWord{KeyWord::Kind::key, w[0] - '0'};
  if (w.size() == 3 && w[0] == '#' && w[1] >= '0' && w[1] <= '9' && w[2] >= '0' && w[2] <= '9') {
    const int code = (w[1] - '0') * 10 + (w[2] - '0');
    if (Keyboard::contains(code)) return KeyWord{KeyWord::Kind::key, code};
    return std::nullopt;
  }
  if (const auto code = KeyWords::keyCode(w, model)) return KeyWord{KeyWord::Kind::key, *code};
  return std::nullopt;
}

bool isKeyWordOfAnyModel(std::string_view word) {
  const std::string w = lowerAscii(word);
  for (const auto& family : KeyWords::families()) {
    for (const auto& [name, code] : family.words) {
      if (name == w) return true;
    }
  }
  return false;
}

namespace {

// The models that have a replica, for --help: "hp25, hp25c".
std::string replicaModelIds() {
  std::string ids;
  for (const auto& model : CalculatorModel::all()) {
    if (!model.hasReplica()) continue;
    if (!ids.empty()) ids += ", ";
    ids += model.id;
  }
  return ids;
}

// The key words of every model family, for --help.
std::string keyWordsHelp() {
  std::string text =
      "Key words (any letter case): 0-9, #NN for the key with key code NN, the\n"
      "switch words on, off, prgm (mode switch left: PRGM, DEG, BEGIN), run (right),\n"
      "and the legends of the chosen model's keys (a shifted legend names the key\n"
      "that carries it: g lbl 1):\n";
  for (const auto& family : KeyWords::families()) {
    text += "  " + std::string(family.name) + ": " + KeyWords::wordList(family) + "\n";
  }
  return text;
}

}  // namespace

std::string usageText() {
  return R"(Usage:
  brambling-cli keys [options] KEY...
  brambling-cli listing check [--kind hp25|hp29] FILE...
  brambling-cli listing format [--kind hp25|hp29] [--output OUT] FILE
  brambling-cli --help | --version

keys: a freshly switched-on calculator receives the keys in order; then its
display is printed as one line (each cell's character, "." after a lit
point, trailing spaces removed).
  --model ID         hp21, hp22, hp25 (default), hp25c, hp25qx (also ra25vu:
                     the RA-25 VU), hp27, hp29c
  --engine ENGINE    simulation or microcode; default: microcode when the
                     model's ROM is found, else the simulation where the
                     model has one ()" + replicaModelIds() + R"(). The simulation
                     engine is the calculator written as code, the Engine
                     menu's "Simulation"; "replica" names it too
  --rom-dir DIR      searched for ROM files before the usual places
  --load FILE[#N]    load program N (default: the first) of a listing first;
                     the listing is read as the model's program kind (a
                     listing whose header names another kind is refused)
  --trace            print "KEY<tab>display" after every key instead
  --registers        then print the registers, one "NAME VALUE" line each:
                     X, Y, Z, T, LAST X, storage, money and statistics
                     registers of the simulation (numbers in full, up to ten
                     digits), or the chip's registers in hexadecimal digits
  --tape             then print the paper tape of the keys, one
                     "KEYS<tab>NUMBER" line per function as keyed (STO + 3,
                     ln after f 7, the digits of one number together) with
                     the number the display showed after it
  --settle N         microcode: cycles run after power-on and after every
                     key stroke or switch (default 20000)
  --max-steps N      simulation: steps a started program may run (default
                     100000)
)" + keyWordsHelp() + R"(
listing check: one line per fault ("FILE: line N: " and what is wrong): a
faulty program (with its title), a program the reader skips (a PROGRAM line
without a number, or a program without END), and a line that belongs to no
program or is not understood as a step. The kind comes from the header line
(HP25 or HP29), else from --kind.
listing format: the file's programs in the standard listing layout on
standard output (ISO 8859-1, like the files), comment lines kept above the
program they stand before. A file with faults is not written.
  --output OUT       write the listing to the file OUT instead, replacing it
                     as a whole or not at all (OUT may be FILE itself)

Exit codes: 0 done; 1 a faulty program; 2 a usage error, an unreadable file,
a missing ROM ("no ROM for MODEL") or output that could not be written; 3 a
program still running after --max-steps (simulation engine).
)";
}

std::string versionText() { return std::string("brambling-cli ") + BRAMBLING_VERSION; }

namespace {

int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const Environment& environment) {
  if (args.empty()) {
    err << usageText();
    return exitUsage;
  }
  const std::string& command = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << usageText();
    return exitOk;
  }
  if (command == "--version") {
    out << versionText() << '\n';
    return exitOk;
  }
  if (command == "keys") {
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
      out << usageText();
      return exitOk;
    }
    return runKeys(rest, out, err, environment);
  }
  if (command == "listing") {
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
      out << usageText();
      return exitOk;
    }
    if (rest.empty()) {
      err << "listing needs check or format\n";
      return exitUsage;
    }
    const std::vector<std::string> operands(rest.begin() + 1, rest.end());
    if (rest.front() == "check") return runListingCheck(operands, out, err);
    if (rest.front() == "format") return runListingFormat(operands, out, err);
    err << "unknown listing command " << rest.front() << "\n";
    return exitUsage;
  }
  err << "unknown command " << command << "\n";
  return exitUsage;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Environment& environment) {
  const int result = dispatch(args, out, err, environment);
  // A full disk or a closed pipe: the output is cut off, which is no success.
  out.flush();
  if (!out) {
    const int error = errno;
    err << "cannot write the output" << (error != 0 ? ": " : "")
        << (error != 0 ? std::strerror(error) : "") << "\n";
    return exitUsage;
  }
  return result;
}

}  // namespace brambling::cli
