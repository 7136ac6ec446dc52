#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display_cell.h"
#include "platform/observable.h"
#include "replica/keystroke_grouper.h"

namespace brambling {

struct CalculatorModel;
class Engine;

// A printing calculator's record of one calculator: each function as it was
// keyed, with the number the display showed after it. The front end feeds it
// the key codes it sends to the engine and the display once the engine has
// settled. The model's keystroke grouper (replica/keystroke_grouper.h) says
// where a function ends and what it prints:
//  - a prefix is printed with what completes it ("STO 3", "STO + 3",
//    "GTO 12" on the HP-25, "FIX 4"); its line shows the keys gathered so
//    far until it is complete, and keeps them when it is left unfinished;
//  - a shift key prints nothing of its own: the key after it prints its
//    shifted legend ("ln" after f 7 on the HP-25);
//  - the digits, point, EEX and CHS of one number entry make one line
//    ("1.25 CHS");
//  - a key that starts a program (R/S) makes one line whatever the program
//    does, and on a programmable model keys pressed while it runs (the one
//    that stops it) add none; its number is the display once the program
//    has stopped.
// At most maxLines lines are kept, the oldest dropped.
class PaperTape {
 public:
  static constexpr std::size_t maxLines = 2000;

  struct Line {
    std::string keys;    // the legends as printed
    std::string number;  // the display after them; empty until known
    friend bool operator==(const Line&, const Line&) = default;
  };

  explicit PaperTape(const CalculatorModel& model);

  // A key of the model went down; `running` tells whether a program ran
  // when it did.
  void key(int code, bool running);
  // What the display shows once the engine has settled (displayText()); for
  // the line of the last key. Ignored while a program runs, when empty and
  // after a shift key, which has no line.
  void display(const std::string& text, bool running);
  void clear();

  // The feed of every front end: a key about to go to `engine`, recorded
  // while the engine can run and is switched on; and the engine's display
  // after any change, taken while it is on and runs no program.
  void keyPressed(const Engine& engine, int code);
  void engineChanged(const Engine& engine);

  const std::deque<Line>& lines() const { return lines_; }
  // The lines as text, one a line: keys, a tab, the number.
  std::string text() const;

  // Told after every change of the lines.
  [[nodiscard]] Subscription subscribe(std::function<void()> callback) {
    return observers_.subscribe(std::move(callback));
  }

  // The display as the tape prints it: its characters as shown, blanks
  // between the mantissa and the exponent made one ("5.000 00", "-1.5
  // -03"), a point that ends a number without exponent left out ("2" while
  // 2 is typed), or the lit characters when it shows no number ("Error").
  static std::string displayText(const DisplayRow& cells);

 private:
  void record(const KeystrokeGrouper::Group& group);
  // Puts `keys` on the line of the keys gathered so far, or on a new one.
  void print(std::string keys);
  void push(std::string keys);
  void changed() { observers_.notify(); }

  KeystrokeGrouper grouper_;
  KeystrokeGrouper::Keys gathered_;
  std::deque<Line> lines_;
  bool gatheredShown_ = false;  // the last line shows the keys gathered
  // The keys of the number being typed, whose line is the last one.
  std::optional<KeystrokeGrouper::Keys> number_;
  Observable observers_;
};

// A tape for each model, kept for the session only.
class PaperTapes {
 public:
  PaperTape& tape(const CalculatorModel& model);

 private:
  std::map<std::string, std::unique_ptr<PaperTape>> tapes_;
};

}  // namespace brambling
