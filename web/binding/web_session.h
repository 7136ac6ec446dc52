// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "browser_store.h"
#include "engine/engine.h"
#include "session/calculator_session.h"
#include "session/memory_save_policy.h"
#include "session/session_programs.h"

namespace brambling::web {

// The calculator session of one tab, for the page: every call names the
// model it is for by id. The page keeps the DOM, drawing, timers and the
// storage object this store writes through; the session decides the rest.
class WebSession {
 public:
  // `storage` as BrowserStore takes it; `languages` the browser's preferred
  // languages (an array of tags).
  WebSession(emscripten::val storage, emscripten::val languages);
  ~WebSession();

  // ---- Settings ----
  std::string modelId() const;
  void setModel(const std::string& id);
  std::string language() const;  // "de" or "en", as the setting resolves
  void setLanguage(const std::string& code);  // "de", "en" or "" (the browser's)
  bool fastSpeed() const;
  void setFastSpeed(bool fast);
  bool useMicrocode() const;
  void setUseMicrocode(bool use);
  bool usesMicrocode(const std::string& id) const;
  bool microcodeAvailable(const std::string& id) const;

  // ---- Keys, switches, time ----
  bool canRun(const std::string& id) const;
  std::string problem(const std::string& id) const;
  void keyDown(const std::string& id, int code);
  void keyUp(const std::string& id);
  void keyStroke(const std::string& id, int code);
  bool isOn(const std::string& id) const;
  void setPower(const std::string& id, bool on);
  bool modeSwitchRight(const std::string& id) const;
  void setModeSwitch(const std::string& id, bool right);
  bool wantsTicks(const std::string& id) const;
  void setActive(const std::string& id, bool active, double at);
  void tick(const std::string& id, double at);
  double changeCount() const { return static_cast<double>(changes_); }

  // ---- Display ----
  std::string displayText(const std::string& id) const;
  emscripten::val displayCells(const std::string& id) const;
  bool isRunning(const std::string& id) const;
  bool isProgramMode(const std::string& id) const;
  std::string spokenDisplay(const std::string& id) const;
  std::string copyText(const std::string& id) const;
  std::string copyRefusal(const std::string& id) const;
  // Keys the number in `text`; the refusal's text when it is no number.
  std::string paste(const std::string& id, const std::string& text);
  emscripten::val registers(const std::string& id) const;

  // ---- Continuous memory ----
  // After a change: "now" to save at once, "settle" to save once still.
  std::string memoryChanged();
  // The settle time passed: true when the page is to save now.
  bool memorySettled() const;
  // Saves; false when the browser would not keep it.
  bool save();
  // The page goes away: a running program stops and everything is saved.
  bool leave();
  // Values set aside since the last call: [{key, message}].
  emscripten::val takeSetAside();

  // ---- Programs ----
  emscripten::val programView(const std::string& id) const;
  emscripten::val applications(const std::string& id) const;
  emscripten::val userPrograms(const std::string& id);
  // Reads a listing the user gave (its bytes and file name) without loading
  // anything: {error, programs: [{number, title, notes, faulty}]}. The
  // listing stays until the next read, for loadFromListing.
  emscripten::val readListing(const emscripten::val& bytes, const std::string& file,
                              const std::string& id);
  // Loads program `number` of the listing read last; the error text, or "".
  std::string loadFromListing(const std::string& id, int number);
  std::string loadApplication(const std::string& id, const std::string& collection, int number);
  std::string loadSaved(const std::string& id, int number);
  // Saves the program as `name`, over the saved program `over` (-1: new).
  std::string saveProgram(const std::string& id, const std::string& name, int over);
  std::string removeProgram(const std::string& id, int number);
  // The program as a listing file (ISO 8859-1 bytes); empty when it cannot be read.
  emscripten::val exportListing(const std::string& id) const;
  std::string exportName(const std::string& id) const;

 private:
  const CalculatorModel& model(const std::string& id) const;
  Engine& engine(const std::string& id) const;
  static std::string text(const std::optional<std::string>& error) { return error.value_or(""); }

  std::unique_ptr<BrowserStore> store_;
  std::unique_ptr<CalculatorSession> session_;
  std::unique_ptr<MemorySavePolicy> policy_;
  std::optional<SessionPrograms::Listing> listing_;
  std::uint64_t changes_ = 0;
  std::vector<Subscription> subscriptions_;
};

// Why a ROM file given to the page is refused for the model; empty when the
// microcode engine can run on it.
std::string romProblem(const std::string& id, const emscripten::val& bytes,
                       const std::string& file, const std::string& lang);

}  // namespace brambling::web
