#include "programs/program_notes.h"

#include <gtest/gtest.h>

#include "programs/program_library.h"
#include "programs/program_with_notes.h"

using namespace brambling;

TEST(ProgramNotes, EachProgramGetsTheCommentLinesBeforeIt) {
  const std::string text =
      "HP25\n"
      "\n"
      "# Two programs.\n"
      "#   Indented stays indented.\n"
      "\n"
      "\n"
      "# First\n"
      "PROGRAM 1\nNAME One\n01 1\nEND\n"
      "\n"
      "Second, without a hash\n"
      "PROGRAM 2\nNAME Two\n01 2\n# inside: not a note\nEND\n"
      "PROGRAM 3\nNAME Three\n01 3\nEND\n";
  const auto notes = ProgramLibrary::notes(text, ProgramMemory::hp25());
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], "Two programs.\n  Indented stays indented.\n\nFirst");
  EXPECT_EQ(notes[1], "Second, without a hash");
  EXPECT_EQ(notes[2], "");
}

TEST(ProgramNotes, AFaultyOrSkippedProgramKeepsTheCountInStep) {
  // A program without a number is skipped by the reader: its lines go to the next one.
  const std::string text =
      "HP25\n# a\nPROGRAM\nNAME x\nEND\n# b\nPROGRAM 1\nNAME One\n01 1\n03 1\nEND\n";
  const auto programs = ProgramLibrary::parse(text, ProgramMemory::hp25(), nullptr);
  const auto notes = ProgramLibrary::notes(text, ProgramMemory::hp25());
  ASSERT_EQ(notes.size(), programs.size());
  EXPECT_TRUE(programs[0].error.has_value());
  EXPECT_NE(notes[0].find("b"), std::string::npos);
}

TEST(ProgramNotes, GermanLinesForGermanReadersUntaggedLinesForEveryoneElse) {
  const std::string text =
      "HP25\n"
      "# Doubles x.\n"
      "#[de] Verdoppelt x.\n"
      "#[de]   Eingerückt bleibt eingerückt.\n"
      "PROGRAM 1\nNAME One\n01 2\n02 61\nEND\n"
      "# Only in English.\n"
      "PROGRAM 2\nNAME Two\n01 2\nEND\n";
  const auto english = ProgramLibrary::notes(text, ProgramMemory::hp25(), Language::english);
  const auto german = ProgramLibrary::notes(text, ProgramMemory::hp25(), Language::german);
  ASSERT_EQ(english.size(), 2u);
  ASSERT_EQ(german.size(), 2u);
  EXPECT_EQ(english[0], "Doubles x.");
  EXPECT_EQ(german[0], "Verdoppelt x.\n  Eingerückt bleibt eingerückt.");
  EXPECT_EQ(english[1], "Only in English.");
  EXPECT_EQ(german[1], "Only in English.");
}

TEST(ProgramNotes, TheShippedApplicationsCarryTheirInstructionsInBothLanguages) {
  const auto resources = std::filesystem::path(BRAMBLING_SOURCE_DIR) / "Resources";
  const std::pair<const char*, const ProgramMemory*> files[] = {
      {"HP25ApplicationsFinance.txt", &ProgramMemory::hp25()},
      {"HP25ApplicationsMathematics.txt", &ProgramMemory::hp25()},
      {"HP29CAnalysis.txt", &ProgramMemory::hp29()},
      {"HP29CMathematics.txt", &ProgramMemory::hp29()},
  };
  for (const auto& [name, memory] : files) {
    const auto file = resources / name;
    const auto programs = ProgramLibrary::parseFile(file, *memory, nullptr);
    ASSERT_FALSE(programs.empty()) << name;
    for (const auto& program : programs) {
      const std::string english = ProgramLibrary::notesInFile(file, *memory, program);
      const std::string german = ProgramLibrary::notesInFile(file, *memory, program, Language::german);
      EXPECT_NE(english.find("Key in"), std::string::npos) << name << ": " << program.name;
      EXPECT_EQ(english.find("[de]"), std::string::npos) << name << ": " << program.name;
      EXPECT_NE(german.find("Eingabe"), std::string::npos) << name << ": " << program.name;
      EXPECT_EQ(german.find("Key in"), std::string::npos) << name << ": " << program.name;
    }
  }
  const auto file = resources / "HP29CAnalysis.txt";
  const auto programs = ProgramLibrary::parseFile(file, ProgramMemory::hp29(), nullptr);
  EXPECT_EQ(ProgramLibrary::notesInFile(file.parent_path() / "missing.txt", ProgramMemory::hp29(),
                                        programs.front()),
            "");
}

// What a program keeps of its instructions: both languages, its own lines
// only (the listing's introduction stays with the listing), and they come
// back the same from the listing the program is saved in.
TEST(ProgramNotes, AProgramKeepsItsOwnInstructionsInBothLanguages) {
  const std::string text =
      "HP25\n\n"
      "# Two programs.\n#[de] Zwei Programme.\n\n"
      "# First\n#   key in x\n#[de] Erstes\n#[de]   x eintasten\n# [de] not a tag\n"
      "PROGRAM 1\nNAME One\n01 1\nEND\n\n"
      "#[de] Nur deutsch\nPROGRAM 2\nNAME Two\n01 2\nEND\n";
  const auto own = ProgramLibrary::ownNotes(text, ProgramMemory::hp25());
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0], "First\n  key in x\n#[de] Erstes\n#[de]   x eintasten\n[de] not a tag");
  EXPECT_EQ(ProgramLibrary::shownNotes(own[0], Language::english), "First\n  key in x\n[de] not a tag");
  EXPECT_EQ(ProgramLibrary::shownNotes(own[0], Language::german), "Erstes\n  x eintasten");
  EXPECT_EQ(ProgramLibrary::shownNotes(own[1], Language::german), "Nur deutsch");

  // Notes without a blank line before the program are all its own.
  EXPECT_EQ(ProgramLibrary::ownNotes("HP25\n# Only\nPROGRAM 1\nNAME A\n01 1\nEND\n", ProgramMemory::hp25()),
            std::vector<std::string>{"Only"});

  CalculatorProgram program;
  program.number = 1;
  program.name = "One";
  program.steps = {0x01};
  const std::string saved = ProgramLibrary::formatWithNotes(program, own[0], ProgramMemory::hp25());
  EXPECT_EQ(ProgramLibrary::ownNotes(saved, ProgramMemory::hp25()), std::vector<std::string>{own[0]});
  for (const Language lang : {Language::english, Language::german}) {
    EXPECT_EQ(ProgramLibrary::notes(saved, ProgramMemory::hp25(), lang).at(0),
              ProgramLibrary::shownNotes(own[0], lang));
  }
}
