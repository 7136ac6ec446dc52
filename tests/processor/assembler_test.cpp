#include <gtest/gtest.h>

#include "actasm/assembler.h"
#include "processor/rom_loader.h"

using namespace brambling;
using namespace brambling::actasm;

TEST(Assembler, EncodesWordsAsTheChipDecodesThem) {
  struct Case {
    const char* source;
    std::vector<std::uint16_t> words;
  };
  const Case cases[] = {
      {"p = p + 1", {0x1D0}},
      {"b = 0 [x]", {0x2E}},
      {"B = 0 [X]", {0x2E}},
      {"a = a + c [m]", {10 << 5 | 5 << 2 | 2}},
      {"if c[w] = 0 goto 0o123", {23 << 5 | 6 << 2 | 2, 0123}},
      {"if c = 0 [w] goto 0o123", {23 << 5 | 6 << 2 | 2, 0123}},
      {"s3 = 1", {3 << 6 | 1 << 2}},
      {"s 3 = 1", {3 << 6 | 1 << 2}},
      {"p = 3", {9 << 6 | 15 << 2}},      // the chip's encoding of 3
      {"if p = 3 goto 0", {7 << 6 | 9 << 2, 0}},
      {"jsb 0x42", {0x42 << 2 | 1}},
      {"if nc goto 0x42", {0x42 << 2 | 3}},
      {"goto 0x42", {0x42 << 2 | 3}},
      {"return", {8 << 6 | 4 << 2}},
      {"select rom 2", {2 << 6 | 8 << 2}},
      {"delayed rom 0o17", {15 << 6 | 13 << 2}},
      {"c -> data register 5", {5 << 6 | 10 << 2}},
      {"data register 5 -> c", {5 << 6 | 14 << 2}},
      {"m1 exchange c", {4 << 6 | 2 << 2}},
      {"a <-> b [w]", {2 << 5 | 6 << 2 | 2}},
      {".word 0xFFFF", {0xFFFF}},
  };
  for (const auto& c : cases) {
    const auto assembly = assemble(c.source);
    ASSERT_TRUE(assembly.ok()) << c.source << ": " << assembly.errors.front().message;
    std::vector<std::uint16_t> words(assembly.rom.begin(), assembly.rom.begin() + c.words.size());
    EXPECT_EQ(words, c.words) << c.source;
    EXPECT_EQ(assembly.rom.size(), 4096u);
  }
}

TEST(Assembler, LabelsOrgAndNumberForms) {
  const auto assembly = assemble(R"(
  start:                      ; a label on its own line
        nop
        .org 0400             ; octal
  a256: .word a256
        .org 0o401
  b:    .word 7
        .org 258
  c:    nop
        .org 0x103
  d:    nop
  )");
  ASSERT_TRUE(assembly.ok()) << assembly.errors.front().message;
  EXPECT_EQ(assembly.labels, (std::map<std::string, int>{
                                 {"start", 0}, {"a256", 256}, {"b", 257}, {"c", 258}, {"d", 259}}));
  EXPECT_EQ(assembly.rom[256], 256);
  EXPECT_EQ(assembly.rom[257], 7);
}

TEST(Assembler, ReportsBadLinesWithTheirLineNumbers) {
  struct Case {
    const char* source;
    int line;
    const char* message;  // a part of the message
  };
  const Case cases[] = {
      {"nop\na = a + q [w]", 2, "unknown instruction"},
      {"a = a + c", 1, "missing field select"},
      {"p = p + 1 [w]", 1, "takes no field select"},
      {"a = 0 [zz]", 1, "unknown field select"},
      {"nop\n\njsb nowhere", 3, "unknown label 'nowhere'"},
      {"jsb far\n.org 0x100\nfar: nop", 1, "delayed rom 1"},
      {"delayed rom 1\njsb far\njsb far\n.org 0x100\nfar: nop", 3, "page 1"},
      {"if c = 0 [w] goto far\n.org 0x400\nfar: nop", 1, "quarter"},
      {"a = a + 1 [w]\ngoto x\nx: nop", 2, "if nc goto x"},
      {"x: nop\nx: nop", 2, "defined twice"},
      {".org 4096", 1, "beyond the ROM"},
      {".org 0xFFF\nif c = 0 [w] goto 0", 2, "past the end"},
      {"s 16 = 1", 1, "out of range"},
      {"p = 15", 1, "0-14"},
      {"if p = 14 goto 0", 1, "0-13"},
      {"nop\n.org 0\nnop", 3, "used twice"},
      {".word 0x10000", 1, "out of range"},
      {"load constant 08", 1, "unknown instruction"},
      {"a = 0 [w", 1, "missing ']'"},
      {"a = 0 @ [w]", 1, "unexpected character"},
      {".page 3", 1, "unknown directive"},
  };
  for (const auto& c : cases) {
    const auto assembly = assemble(c.source);
    ASSERT_FALSE(assembly.ok()) << c.source;
    EXPECT_EQ(assembly.errors.front().line, c.line) << c.source;
    EXPECT_NE(assembly.errors.front().message.find(c.message), std::string::npos)
        << c.source << ": " << assembly.errors.front().message;
  }
}

TEST(Assembler, ObjectTextIsReadBackByTheLoader) {
  const auto assembly = assemble(R"(
        a = 0 [w]
  loop: a = a + 1 [x]
        if a >= c [x] goto done
        goto loop
        .org 0o1777           ; the last word of the quarter
  done: .word 0o177777
  )");
  ASSERT_TRUE(assembly.ok()) << assembly.errors.front().message;
  const auto text = objectText(assembly.rom);
  EXPECT_EQ(text.substr(0, 10), "0000:0032\n");
  EXPECT_NE(text.find("1777:177777\n"), std::string::npos);
  const auto image = ROMLoader::parse(text);
  ASSERT_TRUE(image);
  EXPECT_EQ(*image, assembly.rom);
}
