#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <variant>

#include "engine/engine.h"
#include "engine/named_register.h"
#include "localization/strings.h"
#include "models/model_description.h"
#include "platform/settings_store.h"
#include "runtime/calculator_engines.h"
#include "session/calculator_session.h"
#include "session/memory_save_policy.h"
#include "session/session_programs.h"
#include "session/stored_program_files.h"

namespace brambling {
namespace {

// A store whose writes may be refused, as a full browser storage refuses them.
class RefusingStore : public MemorySettingsStore {
 public:
  void setValue(const std::string& key, const SettingValue& value) override {
    if (refuse) {
      refused = true;
      return;
    }
    MemorySettingsStore::setValue(key, value);
  }
  bool sync() override {
    const bool kept = !refused;
    refused = false;
    return kept;
  }
  bool refuse = false;
  bool refused = false;
};

// A session of the web page's kind: its program files live in the store.
// Two of them over one store are two tabs of one browser.
struct Tab {
  Tab(SettingsStore& store, const std::filesystem::path& folder)
      : session(store, CalculatorSession::Options{.resources = ResourceLocator(),
                                                   .programFolder = folder,
                                                   .preferredLanguages = {"en"},
                                                   .beep = {},
                                                   .programFilesInStore = true,
                                                   .shownKeyPrefix = "brambling."}) {}

  // Presses the keys named by command-line words ("7 sto 3", one key a
  // word) and moves the mode switch for "prgm" and "run".
  void press(const CalculatorModel& model, const std::string& words) {
    Engine& engine = session.engines().engine(model);
    std::istringstream tokens(words);
    std::string word;
    while (tokens >> word) {
      if (word == "prgm" || word == "run") {
        session.engines().setModeSwitch(model, word == "run");
        continue;
      }
      std::optional<int> code;
      for (const KeyDescription& key : model.face->keys) {
        if (key.main.text == word) code = key.code;
      }
      if (!code) code = model.face->keyOfWord(word);
      ASSERT_TRUE(code) << word;
      engine.keyStroke(*code);
      engine.settle(100000);
    }
  }

  CalculatorSession session;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("brambling-session-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  std::filesystem::path root;
  const CalculatorModel& hp25c = CalculatorModel::hp25c();
};

TEST_F(SessionTest, SavesAndDeletesOfTwoTabsApplyToWhatTheStoreHoldsNow) {
  MemorySettingsStore store;
  Tab a(store, root / "a");
  Tab b(store, root / "b");
  a.press(hp25c, "prgm 1 run");
  b.press(CalculatorModel::hp25(), "prgm 2 run");
  EXPECT_EQ(a.session.programs().save(hp25c, "FromA", std::nullopt), std::nullopt);
  EXPECT_EQ(b.session.programs().save(CalculatorModel::hp25(), "FromB", std::nullopt), std::nullopt);
  const auto names = [](std::vector<CalculatorProgram> programs) {
    std::vector<std::string> list;
    for (const auto& p : programs) list.push_back(p.name);
    return list;
  };
  EXPECT_EQ(names(a.session.programs().userPrograms(hp25c)),
            (std::vector<std::string>{"FromA", "FromB"}));
  const auto fromA = a.session.programs().userPrograms(hp25c).front();
  EXPECT_EQ(b.session.programs().remove(CalculatorModel::hp25(), fromA.number), std::nullopt);
  EXPECT_EQ(names(a.session.programs().userPrograms(hp25c)), (std::vector<std::string>{"FromB"}));
}

TEST_F(SessionTest, DamagedSavedProgramsAreKeptAsideEachUnderAKeyOfItsOwn) {
  MemorySettingsStore store;
  Tab tab(store, root);
  const std::string key = StoredProgramFiles::key(ProgramMemory::hp25());
  for (const std::string damaged : {"not base64!", "another damage"}) {
    store.setString(key, damaged);
    // The session reads the bytes as bytes only: a string is no file.
    EXPECT_TRUE(tab.session.programs().userPrograms(hp25c).empty());
    const auto aside = tab.session.takeSetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(store.getString(aside.front().value.asideKey), damaged);
    EXPECT_NE(aside.front().message.find("brambling." + aside.front().value.asideKey), std::string::npos);
  }
  EXPECT_EQ(store.getString(key + ".damaged"), "not base64!");
  EXPECT_EQ(store.getString(key + ".damaged.2"), "another damage");
}

TEST_F(SessionTest, AStoreThatRefusesIsReportedNotSwallowed) {
  RefusingStore store;
  Tab tab(store, root);
  tab.press(hp25c, "7 sto 3 prgm 1 run");
  store.refuse = true;
  EXPECT_FALSE(tab.session.saveContinuousMemory());
  EXPECT_EQ(tab.session.programs().save(hp25c, "Kept?", std::nullopt),
            Strings::storageFailed(Language::english));
  store.refuse = false;
  EXPECT_TRUE(tab.session.saveContinuousMemory());
}

TEST_F(SessionTest, LeavingMidRunStopsTheProgramAndKeepsItsState) {
  MemorySettingsStore store;
  {
    Tab tab(store, root);
    // 01 1, 02 STO + 0, 03 GTO 01 counts in R0 for ever.
    tab.press(hp25c, "prgm 1 sto + 0 gto 0 1 run gto 0 0");
    Engine& engine = tab.session.engines().engine(hp25c);
    engine.keyStroke(*hp25c.face->keyOfWord("r/s"));
    engine.setActive(true, 0);
    for (int k = 1; k <= 120; ++k) engine.tick(k * 0.05);
    ASSERT_TRUE(engine.isRunning());
    EXPECT_TRUE(tab.session.leave());
    EXPECT_FALSE(engine.isRunning());
  }
  Tab next(store, root);
  Engine& engine = next.session.engines().engine(hp25c);
  EXPECT_FALSE(engine.isRunning());
  EXPECT_EQ(engine.readProgram()->size(), 3u);
  bool counted = false;
  for (const NamedRegister& reg : engine.registers()) {
    if (reg.name == "R0") counted = std::get<double>(reg.value) > 0;
  }
  EXPECT_TRUE(counted) << "R0 holds the count where it stopped";
}

TEST_F(SessionTest, AFaultyProgramOfAListingDisablesOnlyItselfAndReadingLoadsNothing) {
  MemorySettingsStore store;
  Tab tab(store, root);
  tab.press(hp25c, "prgm 9 run");
  SessionPrograms& programs = tab.session.programs();
  const auto listing = programs.readListing(
      std::string("HP25\n\nPROGRAM 1\nNAME Broken\n01 NOSUCHKEY\nEND\n\nPROGRAM 2\nNAME Five\n01 5\nEND\n"),
      "mine.txt", hp25c);
  ASSERT_EQ(listing.programs.size(), 2u);
  EXPECT_TRUE(listing.programs[0].error);
  EXPECT_EQ(programs.steps(hp25c)->size(), 1u) << "reading loads nothing";
  EXPECT_TRUE(programs.loadFromListing(listing, 1, hp25c));
  EXPECT_EQ(programs.loadFromListing(listing, 2, hp25c), std::nullopt);
  EXPECT_EQ(programs.loaded(hp25c)->name, "Five");
  EXPECT_FALSE(programs.changedSinceLoaded(hp25c, *programs.steps(hp25c)));
}

TEST(MemorySavePolicyTest, KeysSettleRunsAndPowerOffSaveAtOnce) {
  MemorySettingsStore store;
  Tab tab(store, std::filesystem::temp_directory_path() / "brambling-policy");
  const CalculatorModel& hp25c = CalculatorModel::hp25c();
  MemorySavePolicy policy(tab.session.engines());
  using Action = MemorySavePolicy::Action;
  tab.press(hp25c, "7");
  EXPECT_EQ(policy.changed(), Action::saveWhenSettled);
  EXPECT_TRUE(policy.settled());
  tab.press(hp25c, "prgm 1 + gto 0 1 run gto 0 0");
  EXPECT_EQ(policy.changed(), Action::saveWhenSettled);
  Engine& engine = tab.session.engines().engine(hp25c);
  engine.keyStroke(*hp25c.face->keyOfWord("r/s"));
  EXPECT_EQ(policy.changed(), Action::saveNow) << "a run starts";
  EXPECT_FALSE(policy.settled()) << "nothing is written while it runs";
  tab.session.stopRuns();
  EXPECT_EQ(policy.changed(), Action::saveNow) << "the run stopped";
  tab.session.engines().setPower(hp25c, false);
  EXPECT_EQ(policy.changed(), Action::saveNow) << "switched off";
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "brambling-policy");
}

}  // namespace
}  // namespace brambling
