#pragma once

#include <set>
#include <string>
#include <vector>

#include "models/model_description.h"
#include "replica/key_action.h"

namespace brambling {

struct CalculatorModel;
struct ProgramCodeTable;
class KeyDecoder;

// Where one keyed function of a model ends and what it prints. A prefix and
// what completes it make one function ("STO 3", "STO + 3", "FIX 4", "GTO 12"
// on the HP-25 but "GTO 1" on the HP-29C, "DSP 4" on the HP-21); a shift key
// and the key after it make one and print the shifted legend ("ln" after f 7
// on the HP-25).
//
// The functions are key sequences: on a programmable model every step of its
// program code table, and the keyboard's own sequences that are no step (the
// HP-29C's GTO . nn); on the others what the model's key decoder makes of a
// prefix and the keys its completions allow. A key that continues no
// sequence ends the keys gathered as the calculators do:
//  - after a shift key alone it goes with the shift key, which then reaches
//    nothing (another shift key takes the place of the first);
//  - after a prefix the gathered keys are dropped, and the key counts
//    afresh, together with a shift key pressed just before it (on the HP-29C
//    STO g 7 drops STO and gives eˣ);
//  - a key that begins no sequence is a function on its own (SST).
// The grouper holds no state: the keys gathered so far are the caller's.
class KeystrokeGrouper {
 public:
  using Keys = std::vector<int>;

  enum class Ending {
    complete,   // one of the model's functions, or a key that is one alone
    shifted,    // a shift key and a key that reaches nothing after it
    abandoned,  // a prefix and what followed it, left unfinished
  };
  struct Group {
    Keys keys;
    Ending ending = Ending::complete;
    friend bool operator==(const Group&, const Group&) = default;
  };

  // What a function adds to a number being typed.
  enum class NumberPart {
    none,
    digits,  // a digit, the point or EEX: begins a number or goes on with one
    sign,    // CHS: goes on with a number being typed, else a function of x
  };

  // A key allowed after a prefix of the key decoder.
  struct Operand {
    enum class Kind { digit, point, arithmetic, money, shift };
    Kind kind = Kind::digit;
    // money: the layer whose legend names the register; shift: the layer the
    // shift key reaches.
    KeyLayer layer = KeyLayer::main;
  };
  // One way to complete a prefix the key decoder gives (STO, RCL, FIX,
  // DSP, …): the keys after it, one operand a key.
  struct Completion {
    KeyAction::Kind prefix = KeyAction::Kind::store;
    std::vector<Operand> operands;
  };

  // The functions are `functions`; `keysStopRuns` tells that a key pressed
  // while a program runs only stops it (the programmable models), rather
  // than being carried out afterwards.
  KeystrokeGrouper(const ModelDescription& face, const std::set<Keys>& functions, bool keysStopRuns);

  // A programmable model: the steps of its code table and `keyboardSequences`.
  static KeystrokeGrouper fromCodeTable(const ModelDescription& face, const ProgramCodeTable& table,
                                        const std::set<Keys>& keyboardSequences = {});
  // A model without programs: every legend the decoder reads, unshifted and
  // after each shift key; a prefix among them is a function only with one of
  // its completions.
  static KeystrokeGrouper fromDecoder(const ModelDescription& face, const KeyDecoder& decoder,
                                      const std::vector<Completion>& completions);
  // The grouper of the model's keyboard, whichever engine computes it.
  static KeystrokeGrouper of(const CalculatorModel& model);

  // Takes `key` after the keys in `gathered`: answers the groups the key
  // ends, in order (none while a function is still gathering), and leaves
  // the keys now gathered in `gathered`. A code of no key changes nothing.
  std::vector<Group> press(Keys& gathered, int key) const;

  // The printed form of keys: each key's legend, the shifted one after a
  // shift key, which prints nothing itself (a key without a legend there
  // prints the shift key's name and its own); digits and the point that
  // follow one another make one word ("GTO 12", "STO .3", "1.25 CHS").
  std::string text(const Keys& keys) const;
  NumberPart numberPart(const Keys& keys) const;
  bool keysStopRuns() const { return keysStopRuns_; }
  const std::set<Keys>& functions() const { return functions_; }

 private:
  bool isShift(int key) const { return face_->layerOf(key).has_value(); }
  std::string mainText(int key) const;

  const ModelDescription* face_;
  std::set<Keys> functions_;
  std::set<Keys> beginnings_;  // the sequences some function goes on from
  bool keysStopRuns_;
};

}  // namespace brambling
