#include <gtest/gtest.h>

#include "localization/localization.h"
#include "platform/settings_store.h"

namespace brambling {
namespace {

using Preferred = std::vector<std::string>;

TEST(Language, RawValuesRoundTrip) {
  for (const auto language : allLanguages) EXPECT_EQ(languageFromRawValue(rawValue(language)), language);
  EXPECT_EQ(rawValue(Language::automatic), "automatic");
  EXPECT_EQ(rawValue(Language::german), "german");
  EXPECT_EQ(rawValue(Language::english), "english");
  for (const char* other : {"", "German", "french", " german", "deutsch"}) {
    EXPECT_FALSE(languageFromRawValue(other)) << other;
  }
}

TEST(Localization, StartsFromTheStoredLanguage) {
  struct Case {
    std::optional<SettingValue> stored;
    Language language;
  };
  const Case cases[] = {
      {std::nullopt, Language::automatic},
      {SettingValue{std::string("german")}, Language::german},
      {SettingValue{std::string("english")}, Language::english},
      {SettingValue{std::string("automatic")}, Language::automatic},
      {SettingValue{std::string("french")}, Language::automatic},
      {SettingValue{std::string("English")}, Language::automatic},
      {SettingValue{std::string("")}, Language::automatic},
      {SettingValue{std::int64_t{1}}, Language::automatic},
      {SettingValue{true}, Language::automatic},
  };
  for (const auto& c : cases) {
    MemorySettingsStore store;
    if (c.stored) store.setValue("language", *c.stored);
    const Localization localization(store, {"de-CH"});
    EXPECT_EQ(localization.language(), c.language);
  }
}

TEST(Localization, GermanFromChoiceOrFirstPreferredLanguage) {
  struct Case {
    Language language;
    Preferred preferred;
    bool german;
  };
  const Case cases[] = {
      {Language::german, {"en-US"}, true},
      {Language::english, {"de-DE"}, false},
      {Language::automatic, {"de-AT", "en-US"}, true},
      {Language::automatic, {"en-GB", "de-DE"}, false},
      {Language::automatic, {"fr-FR"}, false},
      {Language::automatic, {"de"}, true},
      {Language::automatic, {"de_CH"}, true},
      {Language::automatic, {"DE-de"}, false},
      {Language::automatic, {"d"}, false},
      {Language::automatic, {""}, false},
      {Language::automatic, {}, false},
  };
  for (const auto& c : cases) {
    MemorySettingsStore store;
    Localization localization(store, c.preferred);
    localization.setLanguage(c.language);
    EXPECT_EQ(localization.isGerman(), c.german);
    EXPECT_EQ(localization.effectiveLanguage(), c.german ? Language::german : Language::english);
  }
}

TEST(Localization, SettingStoresAndNotifiesAfterTheChange) {
  MemorySettingsStore store;
  Localization localization(store, {"en-US"});
  std::vector<std::pair<Language, std::optional<std::string>>> seen;
  const auto subscription = localization.subscribe(
      [&] { seen.emplace_back(localization.language(), store.getString("language")); });

  localization.setLanguage(Language::german);
  localization.setLanguage(Language::english);
  localization.setLanguage(Language::english);
  localization.setLanguage(Language::automatic);

  const std::vector<std::pair<Language, std::optional<std::string>>> expected{
      {Language::german, "german"},
      {Language::english, "english"},
      {Language::english, "english"},
      {Language::automatic, "automatic"},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Localization(store, {}).language(), Language::automatic);
}

TEST(Localization, ChoiceSurvivesARestart) {
  MemorySettingsStore store;
  Localization(store, {}).setLanguage(Language::german);
  EXPECT_EQ(Localization(store, {}).language(), Language::german);
}

TEST(Localization, ChangedPreferredLanguagesAreNoticed) {
  MemorySettingsStore store;
  Localization localization(store, {"en-US"});
  int notified = 0;
  const auto subscription = localization.subscribe([&] { ++notified; });
  localization.setPreferredLanguages({"de-CH"});
  EXPECT_TRUE(localization.isGerman());
  EXPECT_EQ(notified, 1);
}

TEST(Observable, SubscriptionEndsWithItsHandle) {
  Observable observable;
  int a = 0, b = 0;
  auto first = observable.subscribe([&] { ++a; });
  {
    const auto second = observable.subscribe([&] { ++b; });
    observable.notify();
  }
  observable.notify();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);

  Subscription moved = std::move(first);
  observable.notify();
  EXPECT_EQ(a, 3);
  moved.cancel();
  EXPECT_FALSE(moved.active());
  observable.notify();
  EXPECT_EQ(a, 3);
  EXPECT_EQ(observable.subscriberCount(), 0u);
}

TEST(Observable, MoveAssignmentCancelsTheOldSubscription) {
  Observable observable;
  int a = 0, b = 0;
  auto handle = observable.subscribe([&] { ++a; });
  handle = observable.subscribe([&] { ++b; });
  observable.notify();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(Observable, CallbacksMayCancelDuringNotification) {
  Observable observable;
  int later = 0;
  Subscription second;
  const auto first = observable.subscribe([&] { second.cancel(); });
  second = observable.subscribe([&] { ++later; });
  observable.notify();
  EXPECT_EQ(later, 0);
}

TEST(Observable, HandleMayOutliveTheObservable) {
  Subscription handle;
  {
    Observable observable;
    handle = observable.subscribe([] {});
  }
  handle.cancel();
  EXPECT_FALSE(handle.active());
}

}  // namespace
}  // namespace brambling
