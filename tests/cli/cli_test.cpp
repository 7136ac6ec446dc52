// brambling-cli, through its entry point cli::run.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "cli/cli.h"
#include "cli/headless_engine.h"
#include "platform/files.h"
#include "programs/program_library.h"
#include "models/calculator_model.h"
#include "microcode/firmware_fixture.h"
#include "microcode/microcode_calculator.h"

namespace brambling {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the command line with no usual resource folders, so that ROM files a
// developer keeps do not change the outcome.
Result cli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  cli::Environment environment{ResourceLocator(std::vector<fs::path>{})};
  const int code = cli::run(args, out, err, environment);
  return {code, out.str(), err.str()};
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  std::string word;
  while (in >> word) result.push_back(word);
  return result;
}

Result keys(const std::string& text) {
  auto args = words(text);
  args.insert(args.begin(), "keys");
  return cli(args);
}

// A temporary folder removed again at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() /
            ("brambling-cli-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

  // Writes `bytes` as `name` and answers its path as text.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream file(path_ / name, std::ios::binary);
    file << bytes;
    return (path_ / name).string();
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---- keys on the replica engine (no ROM anywhere) -------------------------

TEST(CliKeys, EveryKeyWordReachesItsKey) {
  struct Case {
    std::string keys;
    std::string display;
  };
  const std::vector<Case> cases{
      {"1 enter 2 +", " 3.00"},
      {"7 enter 2 -", " 5.00"},
      {"6 enter 7 *", " 42.00"},
      {"1 enter 0 /", " Error"},
      {"1 eex 3 chs", " 1.       -03"},
      {"1 . 5", " 1.5"},
      {"5 clx", " 0.00"},
      {"2 f 2", " 1.41"},
      {"2 g 2", " 4.00"},
      {"7 sto 3 clx rcl 3", " 7.00"},
      {"1 enter 2 swap", " 1.00"},
      {"1 enter 2 roll", " 1.00"},
      {"4 sigma+", " 1.00"},
      {"prgm sto + 3", " 01 23 51 03"},
      {"prgm 1 2 bst", " 01       01"},
      {"prgm gto 4 9", " 01    13 49"},
      {"prgm 1 2 bst sst", " 02       02"},
      {"run r/s", " 0.00"},
      {"9 #31 1 #51", " 10.00"},  // key codes of ENTER and +
      {"Enter CHS R/S", " 0.00"},  // any letter case
      {"off", ""},                 // a blank display prints an empty line
      {"3 off on", " 0.00"},       // switching on starts afresh
  };
  for (const auto& c : cases) {
    const Result result = keys(c.keys);
    EXPECT_EQ(result.code, cli::exitOk) << c.keys;
    EXPECT_EQ(result.out, c.display + "\n") << c.keys;
    EXPECT_EQ(result.err, "") << c.keys;
  }
}

TEST(CliKeys, TracePrintsEveryKeyWithItsDisplay) {
  const Result result = keys("--trace 1 ENTER 2 + off");
  EXPECT_EQ(result.code, cli::exitOk);
  EXPECT_EQ(result.out, "1\t 1.\nENTER\t 1.00\n2\t 2.\n+\t 3.00\noff\t\n");
  // No keys: nothing to trace; without --trace the fresh display.
  EXPECT_EQ(keys("--trace").out, "");
  EXPECT_EQ(keys("").out, " 0.00\n");
}

TEST(CliKeys, RegistersFollowTheDisplay) {
  // M+ on the HP-21: 20 in Y, 4 in X, 24 in M.
  EXPECT_EQ(keys("--engine simulation --model hp21 --registers 2 0 sto 4 g +").out,
            " 4.00\nX 4\nY 20\nZ 0\nT 0\nM 24\n");
  // An HP-22 loan of 100000 at 0.5 % a month over 360 months.
  const Result loan =
      keys("--engine simulation --model hp22 --registers 3 6 0 n . 5 i 1 0 0 0 0 0 pv pmt");
  EXPECT_EQ(loan.code, cli::exitOk);
  EXPECT_EQ(loan.out,
            " 599.55\n"
            "X 599.5505252\nY 100000\nZ 0.5\nT 360\n"
            "R0 0\nR1 0\nR2 0\nR3 0\nR4 0\nR5 Σxy 0\nR6 Σy 0\nR7 n 0\nR8 Σx² 0\nR9 Σx 0\n"
            "n 360\ni 0.5\nPMT 599.5505252\nPV 100000\nFV 0\n");
  // With --trace the registers come after the last key's line.
  EXPECT_EQ(keys("--engine simulation --model hp21 --trace --registers 7").out,
            "7\t 7.\nX 7\nY 0\nZ 0\nT 0\nM 0\n");
}

TEST(CliKeys, UnknownWordsAndOptionsRunNothing) {
  struct Case {
    std::string args;
    std::string named;  // what the error line must name
  };
  const std::vector<Case> cases{
      {"1 enter bogus +", "bogus"},
      {"--bogus 1", "--bogus"},
      {"#99", "#99"},  // not a key code of the keyboard
      {"#16", "#16"},
      {"#7", "#7"},
      {"12", "12"},  // digits are keyed one by one
      {"--model hp99 1", "hp99"},
      {"--engine fast 1", "fast"},
      {"--settle -1 1", "-1"},
      {"--max-steps many 1", "many"},
      {"--trace=yes 1", "--trace=yes"},
      {"1 --model", "--model"},  // an option without its value
  };
  for (const auto& c : cases) {
    const Result result = keys(c.args);
    EXPECT_EQ(result.code, cli::exitUsage) << c.args;
    EXPECT_EQ(result.out, "") << c.args;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << c.args << ": " << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

TEST(CliKeys, EngineChoiceWithoutROM) {
  // Every model falls back to its replica; only an explicit microcode
  // engine needs the ROM.
  EXPECT_EQ(keys("--model HP25C 2 enter 3 *").out, " 6.00\n");
  EXPECT_EQ(keys("--model hp21 2 enter 3 *").out, " 6.00\n");
  EXPECT_EQ(keys("--model hp21 --engine replica 2 enter 3 *").out, " 6.00\n");
  EXPECT_EQ(keys("--model hp22 2 enter 3 *").out, " 6.00\n");
  EXPECT_EQ(keys("--model hp27 --engine replica 2 enter 3 *").out, " 6.00\n");
  struct Case {
    std::string args;
    std::string error;
  };
  const std::vector<Case> cases{
      {"--model hp22 --engine microcode 1", "no ROM for hp22\n"},
      {"--model hp21 --engine microcode 1", "no ROM for hp21\n"},
      {"--model hp29c --engine microcode 1", "no ROM for hp29c\n"},
      {"--engine microcode 1", "no ROM for hp25\n"},
      {"--model hp27 --engine microcode 1", "no ROM for hp27\n"},
  };
  for (const auto& c : cases) {
    const Result result = keys(c.args);
    EXPECT_EQ(result.code, cli::exitUsage) << c.args;
    EXPECT_EQ(result.out, "") << c.args;
    EXPECT_EQ(result.err, c.error) << c.args;
  }
}

// The HP-21's words name the legends on its own keys: STO and RCL sit one
// place further right than on the HP-25, g is its blue key, DSP its last key.
TEST(CliKeys, HP21WordsReachItsKeys) {
  struct Case {
    std::string keys;
    std::string display;
  };
  const std::vector<Case> cases{
      {"7 sto clx rcl", " 7.00"},
      {"5 sto 3 g + clx rcl", " 8.00"},  // M+
      {"3 enter 4 g roll", " 5.00"},     // →P
      {"3 0 enter 2 g swap", " 1.73"},  // →R
      {"2 eex 3", " 2.        03"},
      {"2 dsp 4", " 2.0000"},
      {"2 dsp . 1", " 2.0       00"},
      {"2 g chs", " 1.41"},  // √x
      {"1 g #14", " 45.00"},  // TAN⁻¹ at DEG, the switch on the left
      {"run 1 g #14", " 0.79"},  // the switch on the right is RAD
      {"run prgm 1 g #14", " 45.00"},
      {"5 enter 0 /", " Error"},
      {"9 off on", " 0.00"},
  };
  for (const auto& c : cases) {
    const Result result = keys("--model hp21 " + c.keys);
    EXPECT_EQ(result.code, cli::exitOk) << c.keys << ": " << result.err;
    EXPECT_EQ(result.out, c.display + "\n") << c.keys;
  }
  // Words for legends the HP-21 does not have are usage errors naming it.
  for (const std::string word : {"f", "gto", "sst", "bst", "sigma+", "r/s"}) {
    const Result result = keys("--model hp21 1 " + word);
    EXPECT_EQ(result.code, cli::exitUsage) << word;
    EXPECT_EQ(result.out, "") << word;
    EXPECT_EQ(result.err, "the HP-21 has no key " + word + "\n");
  }
  // And the HP-21's own word is none of the HP-25's.
  EXPECT_EQ(keys("dsp").err, "the HP-25 has no key dsp\n");
}

// ---- keys with a listing (--load) ----------------------------------------

const std::string listing =
    "HP25\n"
    "PROGRAM 1\nNAME Double\n01 2\n02 *\nEND\n"
    "PROGRAM 5\nNAME Pause then seven\n01 PAUSE\n02 7\nEND\n"
    "PROGRAM 7\nNAME Forever\n01 GTO 01\nEND\n"
    "PROGRAM 8\nNAME Broken\n01 1\n03 2\nEND\n"
    "PROGRAM 9\nNAME Odd step\n01 1\n02 #D6\nEND\n";

// The financial models' words are their legends in lower case; without ROM
// files they run on their replicas.
TEST(CliKeys, TheHp22AndHp27TakeTheWordsOfTheirLegends) {
  struct Case {
    std::string args;
    std::string display;
  };
  const std::vector<Case> cases{
      {"--model hp22 3 6 0 n . 5 i 1 0 0 0 0 0 pv pmt", " 599.55"},
      {"--model hp22 prgm 3 6 0 n . 5 i 1 0 0 0 0 0 pv pmt", " 596.57"},
      {"--model hp22 3 0 f 12x 1 2 f 12/ rcl i", " 1.00"},
      {"--model hp22 2 f sqrt", " 1.41"},
      {"--model hp22 5 0 enter 6 0 f delta%", " 20.00"},
      {"--model hp27 2 f 2", " 1.41"},
      {"--model hp27 2 f sqrt", " 1.41"},
      {"--model hp27 3 0 f sin", " 0.50"},
      {"--model hp27 1 0 0 0 chs sto 0 5 0 0 sto 1 7 0 0 sto 2 2 f n g irr", " 12.32"},
      {"--model hp27 1 2 3 . 4 5 6 7 8 9 f eng 2", " 123.46    00"},
  };
  for (const auto& c : cases) {
    const Result result = keys(c.args);
    EXPECT_EQ(result.code, cli::exitOk) << c.args << ": " << result.err;
    EXPECT_EQ(result.out, c.display + "\n") << c.args;
  }
  // Words of the other models' keys are not theirs.
  EXPECT_EQ(keys("--model hp22 eex").err, "the HP-22 has no key eex\n");
  EXPECT_EQ(keys("--model hp27 dsp").err, "the HP-27 has no key dsp\n");
}

TEST(CliKeys, LoadRunsAProgramToItsEnd) {
  TempFolder folder;
  const std::string file = folder.write("programs.txt", listing);
  EXPECT_EQ(keys("--load " + file + " 2 1 r/s").out, " 42.00\n");
  EXPECT_EQ(keys("--load " + file + "#1 2 1 r/s").out, " 42.00\n");
  // A PAUSE does not wait.
  const Result paused = keys("--load " + file + "#5 --trace r/s");
  EXPECT_EQ(paused.code, cli::exitOk);
  EXPECT_EQ(paused.out, "r/s\t 7.00\n");
  // A "#" not followed by a number belongs to the file name.
  const std::string odd = folder.write("odd#name.txt", listing);
  EXPECT_EQ(keys("--load " + odd + " 4 r/s").out, " 8.00\n");
}

TEST(CliKeys, ProgramStillRunningAfterTheStepLimit) {
  TempFolder folder;
  const std::string file = folder.write("programs.txt", listing);
  const Result result = keys("--load " + file + "#7 --max-steps 500 r/s 1 2 3");
  EXPECT_EQ(result.code, cli::exitStillRunning);
  EXPECT_EQ(result.out, "\n");  // the display is dark while a program runs
  EXPECT_EQ(result.err, "still running after 500 steps\n");

  const Result traced = keys("--load " + file + "#7 --trace r/s 1");
  EXPECT_EQ(traced.code, cli::exitStillRunning);
  EXPECT_EQ(traced.out, "r/s\t\n");
  EXPECT_EQ(traced.err, "still running after 100000 steps\n");
}

// The paper tape after the display (and the registers): each function as
// keyed, a tab, the number the display showed after it.
TEST(CliKeys, TapePrintsAFunctionALine) {
  struct Case {
    const char* args;
    const char* out;
  };
  const Case cases[] = {
      {"--engine simulation --tape 1 . 2 5 chs sto + 3 chs f 7",
       " 0.22\n1.25 CHS\t-1.25\nSTO + 3\t-1.25\nCHS\t1.25\nln\t0.22\n"},
      // GTO 1 finds no label; the 2 after it only clears the Error.
      {"--engine simulation --model hp29c --tape 1 eex 3 gto 1 2",
       " 1000.00\n1 EEX 3\t1. 03\nGTO 1\tError\n2\t1000.00\n"},
      {"--engine simulation --model hp21 --tape 5 dsp . 3 dsp 4 5",
       " 5.\n5\t5\nDSP .3\t5.000 00\nDSP 4\t5.0000\n5\t5\n"},
      {"--engine simulation --model hp21 --registers --tape 7 sto",
       " 7.00\nX 7\nY 0\nZ 0\nT 0\nM 7\n7\t7\nSTO\t7.00\n"},
      {"--engine simulation --trace --tape 2 enter", "2\t 2.\nenter\t 2.00\n2\t2\nENTER↑\t2.00\n"},
      {"--engine simulation --tape", " 0.00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result result = keys(c.args);
    EXPECT_EQ(result.code, cli::exitOk);
    EXPECT_EQ(result.out, c.out);
  }
  // A program run is one line, with the number once it has stopped.
  TempFolder folder;
  const std::string file = folder.write("programs.txt", listing);
  EXPECT_EQ(keys("--load " + file + " --tape 2 1 r/s").out, " 42.00\n21\t21\nR/S\t42.00\n");
}

TEST(CliKeys, LoadFailures) {
  TempFolder folder;
  const std::string file = folder.write("programs.txt", listing);
  struct Case {
    std::string args;
    int code;
    std::string errorPart;
  };
  const std::vector<Case> cases{
      {"--load " + file + "#8 1", cli::exitFaulty, "8  Broken  (step 02 expected, found 03)"},
      {"--load " + file + "#9 1", cli::exitFaulty, "step 02 (#D6) cannot be keyed in"},
      {"--load " + file + "#3 1", cli::exitUsage, "has no program 3"},
      {"--load " + (folder.path() / "missing.txt").string() + " 1", cli::exitUsage,
       "missing.txt: No such file or directory"},
      {"--load " + folder.path().string() + " 1", cli::exitUsage,
       "cannot read " + folder.path().string() + ": is a folder"},
      {"--load " + folder.write("empty.txt", "HP25\n") + " 1", cli::exitUsage, "holds no program"},
      {"--model hp27 --engine replica --load " + file, cli::exitUsage, "hp27 has no program memory"},
      {"--model hp21 --load " + file, cli::exitUsage, "hp21 has no program memory"},
      // A number no program can have is still a program number.
      {"--load " + file + "#99999999999 1", cli::exitUsage,
       "programs.txt has no program 99999999999"},
      // Program numbers are never negative.
      {"--load " + file + "#-5 1", cli::exitUsage, "#-5: program numbers are never negative"},
      // The header names the kind the listing was written for.
      {"--load " + folder.write("hp29.txt", "HP29\nPROGRAM 1\nNAME L\n01 RTN\nEND\n") + " 1",
       cli::exitUsage, "hp29.txt is a listing for another kind of calculator (HP29)"},
  };
  for (const auto& c : cases) {
    const Result result = keys(c.args);
    EXPECT_EQ(result.code, c.code) << c.args;
    EXPECT_EQ(result.out, "") << c.args;
    EXPECT_NE(result.err.find(c.errorPart), std::string::npos) << c.args << ": " << result.err;
  }
}

TEST(CliKeys, TheHp29cTakesTheWordsOfItsLegends) {
  struct Case {
    std::string keys;
    std::string display;
  };
  const std::vector<Case> cases{
      {"2 enter 3 *", " 6.00"},
      {"1 enter 2 x<>y", " 1.00"},
      {"5 sto . 3 clx rcl . 3", " 5.00"},
      {"2 0 sto 0 7 sto g i clx g i", " 7.00"},
      {"5 sto 0 g dsz rcl 0", " 4.00"},
      {"5 sto 0 g isz rcl 0", " 6.00"},
      {"prgm g lbl 1", " 01 15 13 01"},
      {"prgm sto g i", " 01    23 22"},
      {"prgm gsb 3", " 01    12 03"},
      {"prgm 1 2 g bst", " 01       01"},
      {"prgm 1 2 g bst g del", " 00"},
      {"prgm 1 2 g bst sst", " 02       02"},
      {"prgm g lbl 1 - g rtn run 7 enter 3 gsb 1", " 4.00"},
      {"prgm g lbl 1 roll g rtn run 7 enter 3 g lbl 1 gto 1 r/s", " 7.00"},
  };
  for (const auto& c : cases) {
    const Result result = keys("--model hp29c " + c.keys);
    EXPECT_EQ(result.code, cli::exitOk) << c.keys << ": " << result.err;
    EXPECT_EQ(result.out, c.display + "\n") << c.keys;
  }
  EXPECT_EQ(keys("--model hp29c 1 dsp").err, "the HP-29C has no key dsp\n");
  EXPECT_EQ(keys("--model hp25 1 gsb").err, "the HP-25 has no key gsb\n");
}

TEST(CliKeys, TheHp29cLoadsHp29Listings) {
  const std::string mathematics = std::string(BRAMBLING_SOURCE_DIR) + "/Resources/HP29CMathematics.txt";
  EXPECT_EQ(keys("--model hp29c --load " + mathematics + "#2 5 r/s").out, " 120.00\n");
  EXPECT_EQ(keys("--model hp29c --load " + mathematics + "#1 1 2 enter 1 8 r/s r/s").out,
            " 36.00\n");
  TempFolder folder;
  const Result hp25 = keys("--model hp29c --load " + folder.write("p.txt", listing) + " 1");
  EXPECT_EQ(hp25.code, cli::exitUsage);
  EXPECT_NE(hp25.err.find("another kind of calculator (HP25)"), std::string::npos) << hp25.err;
  const Result odd = keys("--model hp29c --load " +
                          folder.write("odd.txt", "HP29\nPROGRAM 1\nNAME Odd\n01 1\n02 #7A\nEND\n") +
                          " 1");
  EXPECT_EQ(odd.code, cli::exitFaulty);
  EXPECT_NE(odd.err.find("step 02 (#7A) is no HP-29C instruction"), std::string::npos) << odd.err;
}

// ---- keys on the microcode engine (the test firmware as ROM) -------------

// What the test firmware shows after a key: the chip code, the mode switch
// and the key count (see its header comment).
std::string echoed(int keyCode, bool switchLeft, int count) {
  const auto& codes = CalculatorModel::hp25().actKeyCodes;
  const int chip = codes.at(keyCode);
  std::string line = switchLeft ? "-" : " ";
  for (const int digit : {chip >> 4, chip & 15}) {
    line += static_cast<char>(MicrocodeCalculator::characters[digit]);
  }
  char counter[8];
  std::snprintf(counter, sizeof counter, "%03d", count);
  return line + ". .     " + counter;
}

TEST(CliMicrocode, KeysAreStrokesOnTheChip) {
  testfirmware::FirmwareFolder roms({"HP25"});
  const std::string romDir = "--rom-dir " + roms.path().string();
  const Result result = keys(romDir + " --trace 1 #61 prgm 3 off on 4");
  EXPECT_EQ(result.code, cli::exitOk) << result.err;
  EXPECT_EQ(result.out, "1\t" + echoed(1, false, 1) + "\n" +      //
                            "#61\t" + echoed(61, false, 2) + "\n" +  //
                            "prgm\t" + echoed(61, false, 2) + "\n" +
                            "3\t" + echoed(3, true, 3) + "\n" +  //
                            "off\t\n" +                          //
                            "on\t-00. .     000\n" +             //
                            "4\t" + echoed(4, true, 1) + "\n");
  // The ROM is found, so it is the default engine; the replica engine can
  // still be chosen.
  EXPECT_EQ(keys(romDir + " 2").out, echoed(2, false, 1) + "\n");
  EXPECT_EQ(keys(romDir + " --engine replica 2").out, " 2.\n");
  // Without settle cycles the stroke itself still reaches the chip.
  EXPECT_EQ(keys(romDir + " --settle 0 --model hp25c 7").out, echoed(7, false, 1) + "\n");
  // The ROM of another model is still missing.
  EXPECT_EQ(keys(romDir + " --model hp21 --engine microcode 1").err, "no ROM for hp21\n");
}

TEST(CliMicrocode, LoadUsesTheDriver) {
  testfirmware::FirmwareFolder roms({"HP25"});
  TempFolder folder;
  const std::string file = folder.write("programs.txt", listing);
  const std::string romDir = "--rom-dir " + roms.path().string();
  // Loading plays the load keys (two strokes in RUN), then the key is the third.
  const Result loaded = keys(romDir + " --load " + file + "#9 5");
  EXPECT_EQ(loaded.code, cli::exitOk) << loaded.err;
  EXPECT_EQ(loaded.out, echoed(5, false, 3) + "\n");
  const Result faulty = keys(romDir + " --load " + file + "#8 5");
  EXPECT_EQ(faulty.code, cli::exitFaulty);
  EXPECT_NE(faulty.err.find("Broken"), std::string::npos);
}

TEST(CliMicrocode, LoadedStepsArriveInProgramMemory) {
  const CalculatorProgram program{1, "P", {0xC1, 0xF6, 0x00, 0xC2, 0xF1}, std::nullopt};
  const auto engine =
      cli::HeadlessEngine::microcode(CalculatorModel::hp25(), testfirmware::image(), 2000);
  EXPECT_EQ(engine->load(program), std::nullopt);
  EXPECT_EQ(engine->engine().readProgram(), program.steps);

  const auto hp29 =
      cli::HeadlessEngine::microcode(CalculatorModel::hp29c(), testfirmware::image(), 2000);
  const CalculatorProgram tooLong{2, "Long", std::vector<StepCode>(99, 0x01), std::nullopt};
  EXPECT_EQ(hp29->load(tooLong), "the program has more than 98 steps");
  const auto hp21 =
      cli::HeadlessEngine::microcode(CalculatorModel::hp21(), testfirmware::image(), 2000);
  EXPECT_EQ(hp21->load(program), "hp21 has no program memory");
}

// ---- listing check and listing format -------------------------------------

TEST(CliListing, CheckReportsFaultyAndSkippedPrograms) {
  const std::string mixed = std::string(BRAMBLING_TEST_FIXTURES) + "/programs/mixed_user_file.txt";
  TempFolder folder;
  const std::string clean = folder.write("clean.txt", "HP25\nPROGRAM 1\nNAME A\n01 1\nEND\n");
  const Result result = cli({"listing", "check", clean, mixed});
  EXPECT_EQ(result.code, cli::exitFaulty);
  EXPECT_EQ(result.out, mixed + ": line 14: 2  Broken  (step 02 expected, found 03)\n" + mixed +
                            ": line 24: PROGRAM 4  (no END line: the program is skipped)\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(cli({"listing", "check", clean}).code, cli::exitOk);
  EXPECT_EQ(cli({"listing", "check", clean}).out, "");
}

TEST(CliListing, CheckReadsTheKindFromTheHeader) {
  TempFolder folder;
  const std::string body = "PROGRAM 1\nNAME Label\n01 LBL 1\n02 RTN\nEND\n";
  const std::string hp29 = folder.write("hp29.txt", "\n  hp29  \n" + body);
  const std::string hp25 = folder.write("hp25.txt", "HP25\n" + body);
  const std::string bare = folder.write("bare.txt", body);
  EXPECT_EQ(cli({"listing", "check", hp29}).code, cli::exitOk);
  EXPECT_EQ(cli({"listing", "check", "--kind", "hp25", hp29}).code, cli::exitOk);  // header wins
  EXPECT_EQ(cli({"listing", "check", hp25}).out, hp25 + ": line 4: 1  Label  (" +
                ProgramError::unknownMnemonic(1, "LBL 1").text(Language::english) + ")\n");
  EXPECT_EQ(cli({"listing", "check", "--kind=hp29", bare}).code, cli::exitOk);
  const Result noKind = cli({"listing", "check", bare});
  EXPECT_EQ(noKind.code, cli::exitUsage);
  EXPECT_NE(noKind.err.find("--kind"), std::string::npos);
}

TEST(CliListing, UnreadableFileIsAUsageErrorButTheOthersAreChecked) {
  TempFolder folder;
  const std::string broken = folder.write("broken.txt", "HP25\nPROGRAM 1\nNAME B\n02 1\nEND\n");
  const std::string missing = (folder.path() / "missing.txt").string();
  const Result result = cli({"listing", "check", missing, broken});
  EXPECT_EQ(result.code, cli::exitUsage);
  EXPECT_EQ(result.err, "cannot read " + missing + ": No such file or directory\n");
  EXPECT_EQ(result.out, broken + ": line 4: 1  B  (step 01 expected, found 02)\n");
  EXPECT_EQ(cli({"listing", "format", folder.path().string()}).err,
            "cannot read " + folder.path().string() + ": is a folder\n");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"listing"}, {"listing", "check"}, {"listing", "lint", broken},
           {"listing", "check", "--kind", "hp41", broken}, {"listing", "format", broken, broken}}) {
    EXPECT_EQ(cli(args).code, cli::exitUsage) << args.back();
  }
}

TEST(CliListing, FormatWritesTheStandardLayoutKeepingComments) {
  TempFolder folder;
  // Latin-1 on disk: the name holds an e acute.
  const std::string messy =
      "hp25\n"
      "# Doubles x.\n"
      "\n"
      "program   2\n"
      "name   Caf\xe9   double  \n"
      "1 02\n"
      "# inside the program\n"
      "2   61\n"
      "end\n"
      "\n\n"
      "PROGRAM 3\r\n"
      "NAME Empty\r\n"
      "END\r\n"
      "# the end\n";
  const std::string file = folder.write("messy.txt", messy);
  const Result result = cli({"listing", "format", file});
  EXPECT_EQ(result.code, cli::exitOk) << result.err;
  const std::string expected =
      "HP25\n"
      "\n"
      "# Doubles x.\n"
      "# inside the program\n"
      "PROGRAM 2\n"
      "NAME Caf\xe9 double\n"
      "\n"
      "01  02       2\n"
      "02  61       *\n"
      "\n"
      "END\n"
      "\n"
      "PROGRAM 3\n"
      "NAME Empty\n"
      "\n"
      "\n"
      "END\n"
      "\n"
      "# the end\n";
  EXPECT_EQ(result.out, expected);
  // Formatting the result changes nothing.
  const std::string again = folder.write("again.txt", result.out);
  EXPECT_EQ(cli({"listing", "format", again}).out, expected);
}

TEST(CliListing, FormatRefusesAFileWithFaults) {
  TempFolder folder;
  const std::string file =
      folder.write("faulty.txt", "HP25\nPROGRAM 1\nNAME F\n01 1\n02 BOGUS\n03 2\nEND\n");
  const Result result = cli({"listing", "format", file});
  EXPECT_EQ(result.code, cli::exitFaulty);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, file + ": line 5: 1  F  (" +
                ProgramError::unknownMnemonic(2, "BOGUS").text(Language::english) + ")\n");
}

// A line the reader passes over is a fault of the listing, with its line
// number; listing format refuses such a file rather than drop the line.
TEST(CliListing, EveryLineTheReaderWouldLoseIsAFault) {
  TempFolder folder;
  const std::string program = "PROGRAM 1\nNAME A\n01 R/S\nEND\n";
  const std::string outside = "  (outside any program: the line is ignored)";
  struct Case {
    std::string what;
    std::string text;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases{
      {"a misspelt PROGRAM line",
       "HP25\nPROGRAM1\nNAME A\n01 R/S\nEND\n",
       {"line 3: NAME A" + outside, "line 4: 01 R/S" + outside, "line 5: END" + outside}},
      {"steps after END",
       "HP25\n" + program + "02 STO 1\n03 R/S\n",
       {"line 6: 02 STO 1" + outside, "line 7: 03 R/S" + outside}},
      {"a name above the PROGRAM line", "HP25\nNAME Early\n" + program,
       {"line 2: NAME Early" + outside}},
      {"step numbers too large for an integer",
       "HP25\nPROGRAM 1\nNAME A\n01 R/S\n2147483648 STO 1\n99999999999999999999 R/S\nEND\n",
       {"line 5: 2147483648 STO 1  (step number out of range: the line is ignored)",
        "line 6: 99999999999999999999 R/S  (step number out of range: the line is ignored)"}},
      {"a step number alone", "HP25\nPROGRAM 1\nNAME A\n01 R/S\n02\nEND\n",
       {"line 5: 02  (a step number without a step: the line is ignored)"}},
      {"two names", "HP25\nPROGRAM 1\nNAME A\nNAME B\n01 R/S\nEND\n",
       {"line 4: NAME B  (a second name: only the last one is kept)"}},
      {"the lines of a skipped program count with it", "HP25\nPROGRAM\nNAME A\n01 R/S\nEND\n",
       {"line 2: PROGRAM  (no program number: the program is skipped)"}},
      {"the lines after a fault count with it",
       "HP25\nPROGRAM 1\nNAME A\n02 R/S\n03\n99999999999 R/S\nEND\n",
       {"line 4: 1  A  (step 01 expected, found 02)"}},
      {"comments and blank lines are no faults",
       "HP25\n# note\n; another note\n\n" + program + "  \n# the end\n", {}},
      {"runs of blank lines count line by line", "HP25\n\n \n\t\nNAME Early\n" + program,
       {"line 5: NAME Early" + outside}},
      {"blank lines inside a program count too", "HP25\nPROGRAM 1\n\n\n\n02 R/S\nEND\n",
       {"line 6: 1    (step 01 expected, found 02)"}},
      {"two programs with one number",
       "HP25\n" + program + "\n" + program + "PROGRAM 2\nEND\n" + program,
       {"line 2: PROGRAM 1  (program number 1 is used by 3 programs, on lines 2, 7, 13; --load "
        "FILE#1 takes the one on line 2)"}},
      {"a negative program number", "HP25\nPROGRAM -5\nNAME N\n01 R/S\nEND\n",
       {"line 2: PROGRAM -5  (a negative program number: the program is skipped)"}},
      // ISO 8859-1 byte 0x85 is U+0085; in a UTF-8 file it ends "Å" (C3 85).
      {"a next-line character inside a name", "HP25\nPROGRAM 1\nNAME Loan\x85payment\nEND\n",
       {"line 3: NAME Loan payment  (U+0085 (next line) inside the line: read as a blank, not as "
        "a line break)"}},
      {"a vertical tab or form feed inside a line", "HP25\n# a\vb\nPROGRAM 1\n01 R/S\fEND\n",
       {"line 2: # a b  (a vertical tab inside the line: read as a blank, not as a line break)",
        "line 3: PROGRAM 1  (no END line: the program is skipped)",
        "line 4: 01 R/S END  (a form feed inside the line: read as a blank, not as a line break)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder.write("listing.txt", c.text);
    std::string reported;
    for (const auto& fault : c.faults) reported += file + ": " + fault + "\n";

    const Result check = cli({"listing", "check", file});
    EXPECT_EQ(check.code, c.faults.empty() ? cli::exitOk : cli::exitFaulty);
    EXPECT_EQ(check.out, reported);

    const Result format = cli({"listing", "format", file});
    if (c.faults.empty()) {
      EXPECT_EQ(format.code, cli::exitOk) << format.err;
    } else {
      EXPECT_EQ(format.code, cli::exitFaulty);
      EXPECT_EQ(format.out, "");
      EXPECT_EQ(format.err, reported);
    }
  }
}

TEST(CliKeys, LoadNamesAProgramNumberTwoProgramsShare) {
  TempFolder folder;
  const std::string file = folder.write(
      "twice.txt", "HP25\nPROGRAM 1\nNAME A\n01 1\nEND\nPROGRAM 1\nNAME B\n01 2\nEND\n");
  const Result result = keys("--load " + file + "#1 r/s");
  EXPECT_EQ(result.code, cli::exitOk);
  EXPECT_EQ(result.out, " 1.00\n");
  EXPECT_EQ(result.err, file + ": program 1 is there 2 times (lines 2 6); the one on line 2 is loaded\n");
}

// A listing beyond the reader's limit is refused before it is read; one of
// blank lines below it is read line by line without a string per line.
TEST(CliListing, AListingOverTheSizeLimitIsRefused) {
  TempFolder folder;
  std::string blank(ProgramLibrary::maxListingBytes - 40, '\n');
  const std::string fits = folder.write("fits.txt", "HP25\n" + blank + "PROGRAM 1\nNAME A\nEND\n");
  EXPECT_EQ(cli({"listing", "check", fits}).code, cli::exitOk);
  blank.append(41, '\n');
  const std::string large = folder.write("large.txt", "HP25\n" + blank + "PROGRAM 1\nEND\n");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"listing", "check", large}, {"listing", "format", large}, {"keys", "--load", large, "1"}}) {
    const Result result = cli(args);
    EXPECT_EQ(result.code, cli::exitUsage) << args[1];
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, large + ": larger than 16 MB \xE2\x80\x93 listings that large are not read.\n");
  }
}

TEST(CliListing, FormatOutputReplacesTheFileWholeOrNotAtAll) {
  TempFolder folder;
  const std::string messy = "HP25\n# mine\nPROGRAM 1\nNAME  A\n01 1\nEND\n";
  const std::string tidy = "HP25\n\n# mine\nPROGRAM 1\nNAME A\n\n01  01       1\n\nEND\n";
  const std::string file = folder.write("messy.txt", messy);
  // In place: the file read is the file written.
  const Result inPlace = cli({"listing", "format", "--output", file, file});
  EXPECT_EQ(inPlace.code, cli::exitOk) << inPlace.err;
  EXPECT_EQ(inPlace.out, "");
  EXPECT_EQ(readFileBytes(file), tidy);
  EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"messy.txt"});

  const std::string source = folder.write("source.txt", messy);
  const std::string blocked = (folder.path() / "no-such-folder" / "tidy.txt").string();
  const Result failed = cli({"listing", "format", "--output=" + blocked, source});
  EXPECT_EQ(failed.code, cli::exitUsage);
  EXPECT_EQ(failed.err.rfind("cannot write " + blocked + ": ", 0), 0u) << failed.err;
  EXPECT_FALSE(fs::exists(blocked));
  EXPECT_EQ(cli({"listing", "format", "--output", source}).code, cli::exitUsage);
  EXPECT_EQ(cli({"listing", "check", "--output", file, source}).code, cli::exitUsage);
}

// A FIFO (or a device) named as the output is neither replaced nor written.
TEST(CliListing, FormatOutputRefusesWhatIsNotAFile) {
  TempFolder folder;
  const std::string source = folder.write("source.txt", "HP25\nPROGRAM 1\nNAME A\n01 1\nEND\n");
  const fs::path fifo = folder.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const Result result = cli({"listing", "format", "--output", fifo.string(), source});
  EXPECT_EQ(result.code, cli::exitUsage);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "cannot write " + fifo.string() + ": not a regular file\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"pipe", "source.txt"}));
}

// Many programs with one number: the number is told once, with how many
// programs have it and the first of their lines, so the report grows with
// the listing and not with its square.
TEST(CliListing, AProgramNumberManyProgramsShareIsToldOnce) {
  TempFolder folder;
  std::string text = "HP25\n";
  for (int i = 0; i < 8; ++i) text += "PROGRAM 1\nNAME A\n01 R/S\nEND\n";
  text += "PROGRAM 2\nEND\nPROGRAM 2\nEND\n";
  const std::string file = folder.write("shared.txt", text);
  const std::string expected =
      file + ": line 2: PROGRAM 1  (program number 1 is used by 8 programs, on lines 2, 6, 10, "
             "14, 18 and 3 more; --load FILE#1 takes the one on line 2)\n" +
      file + ": line 34: PROGRAM 2  (program number 2 is used by 2 programs, on lines 34, 36; "
             "--load FILE#2 takes the one on line 34)\n";
  const Result check = cli({"listing", "check", file});
  EXPECT_EQ(check.code, cli::exitFaulty);
  EXPECT_EQ(check.out, expected);
  const Result format = cli({"listing", "format", file});
  EXPECT_EQ(format.code, cli::exitFaulty);
  EXPECT_EQ(format.err, expected);
}

// Formatting adds key codes to every step line: a listing the reader takes
// may format to one it would refuse, which is then not written.
TEST(CliListing, FormatWritesNothingTheReaderWouldRefuse) {
  TempFolder folder;
  std::string text = "HP25\n";
  std::string steps;
  for (int step = 1; step <= 49; ++step) steps += std::to_string(step) + " R/S\n";
  for (int number = 1; text.size() < ProgramLibrary::maxListingBytes / 2; ++number) {
    text += "PROGRAM " + std::to_string(number) + "\n" + steps + "END\n";
  }
  const std::string file = folder.write("long.txt", text);
  const std::string output = (folder.path() / "tidy.txt").string();
  const Result result = cli({"listing", "format", "--output", output, file});
  EXPECT_EQ(result.code, cli::exitUsage);
  EXPECT_EQ(result.err, file + ": formatted, larger than 16 MB \xE2\x80\x93 listings that large "
                               "are not read; nothing written\n");
  EXPECT_FALSE(fs::exists(output));
}

TEST(CliListing, AUtf16FileIsNoListing) {
  TempFolder folder;
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("HP25\nPROGRAM 1\nNAME A\n01 R/S\nEND\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  const std::string file = folder.write("utf16.txt", utf16);

  const Result unnamed = cli({"listing", "check", file});
  EXPECT_EQ(unnamed.code, cli::exitUsage);
  EXPECT_EQ(unnamed.err, file + ": not ISO 8859-1 text (a UTF-16 file?)\n");

  std::string reported;
  for (int line = 1; line <= 6; ++line) {  // the last holds the NUL after the last line feed
    reported += file + ": line " + std::to_string(line) +
                ": NUL bytes  (not ISO 8859-1 text; a UTF-16 file?)\n";
  }
  const Result check = cli({"listing", "check", "--kind", "hp25", file});
  EXPECT_EQ(check.code, cli::exitFaulty);
  EXPECT_EQ(check.out, reported);
  const Result format = cli({"listing", "format", "--kind", "hp25", file});
  EXPECT_EQ(format.code, cli::exitFaulty);
  EXPECT_EQ(format.out, "");
}

// ---- help, version, commands --------------------------------------------

TEST(CliCommands, HelpVersionAndUnknownCommands) {
  const Result help = cli({"--help"});
  EXPECT_EQ(help.code, cli::exitOk);
  for (const char* part : {"keys [options] KEY...", "listing check", "listing format", "--model",
                           "--engine", "--rom-dir", "--load", "--trace", "--settle",
                           "--max-steps", "sigma+", "r/s", "#NN", "--version"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(cli({"keys", "--help"}).out, help.out);
  EXPECT_EQ(cli({"--version"}).out.rfind("brambling-cli ", 0), 0u);
  EXPECT_EQ(cli({"--version"}).code, cli::exitOk);

  const Result none = cli({});
  EXPECT_EQ(none.code, cli::exitUsage);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(cli({"compute"}).code, cli::exitUsage);
}

TEST(CliDisplayLine, CellsPointsAndTrailingBlanks) {
  DisplayRow row = blankDisplayRow();
  EXPECT_EQ(displayLine(row), "");
  row[0] = DisplayCell(U'-');
  row[1] = DisplayCell(U'1', true);
  row[3] = DisplayCell(U' ', true);
  EXPECT_EQ(displayLine(row), "-1.  .");
  row[11] = DisplayCell(U'\u00b0');  // characters beyond ASCII come out as UTF-8
  EXPECT_EQ(displayLine(row), "-1.  .       \xc2\xb0");
}

// ---- the installed binary -------------------------------------------------

// The brambling-cli executable of this build: the test runs from
// <build>/tests, the command line lies in <build>/src.
std::optional<fs::path> binary() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  for (fs::path dir = self.parent_path(); !dir.empty() && dir != dir.root_path();
       dir = dir.parent_path()) {
    for (const fs::path& candidate : {dir / "src" / "brambling-cli", dir / "brambling-cli"}) {
      if (fs::is_regular_file(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

TEST(CliBinary, RunsFromAShell) {
  const auto path = binary();
  if (!path) GTEST_SKIP() << "brambling-cli not built beside the tests";
  auto shell = [&](const std::string& arguments) {
    const std::string command = "'" + path->string() + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
  };
  EXPECT_EQ(shell("keys --engine replica 1 enter 2 '+'"),
            std::make_pair(0, std::string(" 3.00\n")));
  EXPECT_EQ(shell("keys --engine replica 1 bogus"),
            std::make_pair(2, std::string("unknown key word bogus\n")));
}

// Output that cannot be written (a full disk) is a failure, not a success
// with a cut-off result.
TEST(CliBinary, AFullDiskIsExitTwo) {
  const auto path = binary();
  if (!path) GTEST_SKIP() << "brambling-cli not built beside the tests";
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempFolder folder;
  std::string big = "HP25\n";
  for (int i = 1; i <= 300; ++i) big += "PROGRAM " + std::to_string(i) + "\nNAME N\n01 R/S\nEND\n";
  const std::string file = folder.write("big.txt", big);
  for (const std::string& arguments :
       {"listing format '" + file + "'", std::string("keys --engine replica 1"),
        std::string("--help")}) {
    const std::string run = "'" + path->string() + "' " + arguments + " 2>&1 >/dev/full";
    FILE* pipe = popen(run.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << arguments;
    EXPECT_EQ(output, "cannot write the output: No space left on device\n") << arguments;
  }
}

}  // namespace
}  // namespace brambling
