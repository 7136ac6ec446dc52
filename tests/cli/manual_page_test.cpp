// The manual page of brambling-cli (packaging/brambling-cli.1.in, the page
// before the build fills in the catalogue's models) against the
// program's own --help.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "cli/key_words.h"
#include "models/calculator_model.h"
#include "platform/files.h"

namespace brambling {
namespace {

// The page as plain text: roff's "\-" is a "-".
std::string manualPage() {
  const auto bytes = readFileBytes(BRAMBLING_SOURCE_DIR "/packaging/brambling-cli.1.in");
  if (!bytes) return {};
  const std::string& text = *bytes;
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
    plain += text[i];
  }
  return plain;
}

// The text of one section: from its ".SH NAME" line to the next ".SH".
std::string section(const std::string& page, const std::string& name) {
  const auto start = page.find(".SH " + name + "\n");
  if (start == std::string::npos) return {};
  const auto end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::set<std::string> optionNames(const std::string& text) {
  static const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator();
       ++it) {
    names.insert(it->str());
  }
  return names;
}

TEST(ManualPage, NamesTheOptionsOfHelp) {
  const std::string page = manualPage();
  ASSERT_FALSE(page.empty());
  const auto help = optionNames(cli::usageText());
  EXPECT_EQ(optionNames(page), help);
  // Each option has its own entry.
  const std::string options = section(page, "OPTIONS");
  for (const auto& name : help) {
    if (name == "--help" || name == "--version" || name == "--trace" || name == "--registers" ||
        name == "--tape")
      continue;
    EXPECT_NE(options.find(".BI " + name + " "), std::string::npos) << name;
  }
  for (const char* flag : {".B --trace", ".B --registers", ".B --tape"}) {
    EXPECT_NE(options.find(flag), std::string::npos) << flag;
  }
}

TEST(ManualPage, ListsEveryKeyWordOfHelp) {
  const std::string page = manualPage();
  const std::string keyWords = section(page, "KEY WORDS");
  ASSERT_FALSE(keyWords.empty());
  // Every word set in bold there: the arguments of .B and .BR lines.
  std::set<std::string> bold;
  std::istringstream lines(keyWords);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with(".B ") && !line.starts_with(".BR ")) continue;
    std::istringstream pieces(line.substr(line.find(' ')));
    std::string piece;
    while (pieces >> piece) {
      std::erase(piece, '"');
      std::erase(piece, ',');
      if (!piece.empty()) bold.insert(piece);
    }
  }
  // Every word of every model's keyboard, as --help lists them.
  const std::string help = cli::usageText();
  int count = 0;
  for (const auto& family : cli::KeyWords::families()) {
    EXPECT_NE(help.find(std::string(family.name) + ": " + cli::KeyWords::wordList(family)),
              std::string::npos)
        << family.name;
    const CalculatorModel& model = CalculatorModel::with(family.models.front());
    for (const auto& [word, code] : family.words) {
      ++count;
      EXPECT_EQ(cli::parseKeyWord(word, model), (cli::KeyWord{cli::KeyWord::Kind::key, code}))
          << word;
      EXPECT_TRUE(bold.contains(std::string(word))) << family.name << ": " << word;
    }
  }
  EXPECT_GT(count, 10);
}

TEST(ManualPage, NamesTheCommandsAndExitCodes) {
  const std::string page = manualPage();
  const std::string commands = section(page, "COMMANDS");
  for (const char* command : {".BI keys ", ".BI \"listing check ", ".BI \"listing format ",
                              ".BR --help", ".B --version"}) {
    EXPECT_NE(commands.find(command), std::string::npos) << command;
  }
  const std::string exits = section(page, "EXIT STATUS");
  for (const int code : {cli::exitOk, cli::exitFaulty, cli::exitUsage, cli::exitStillRunning}) {
    EXPECT_NE(exits.find(".B " + std::to_string(code) + "\n"), std::string::npos) << code;
  }
  EXPECT_NE(page.find("\"Brambling " + cli::versionText().substr(sizeof "brambling-cli")),
            std::string::npos);
}

}  // namespace
}  // namespace brambling
