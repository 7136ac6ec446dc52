/*
 * Builds the texts a calculator program shows or speaks, in German or English, and returns them as
 * new std::string values. Fixed wording goes through pick, which is handed the German text and
 * then the English one. Texts with names or numbers in them are joined by concat, and where the
 * two languages place an insert differently the method branches on german() and writes out both
 * sentences. Nothing is stored between calls and no call depends on an earlier one, so a change of
 * language shows up only when a caller asks for a text again.
 */
#include "localization/strings.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace brambling::Strings {

namespace {

// Only Language::german counts as German here. Language::automatic and Language::english both give
// false, so a method that branches on this test answers automatic in English; a caller that wants
// the system language has to resolve it before asking.
bool german(Language lang) { return lang == Language::german; }

// Pads with a zero to at least two places and never shortens: 7 becomes "07", 12 stays "12", 123
// stays "123". The minus sign counts as a place, so -5 stays "-5". Step numbers in the fault texts
// go through here, while limits and line numbers use std::to_string and stay unpadded.
std::string twoDigits(int n) {
  // An int of 32 bits needs at most 11 characters with its sign, plus the closing zero, so 16
  // bytes hold it whole.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

// Joins the pieces in order, with no separator, so blanks and punctuation must be part of the
// pieces. The list holds views, not copies: whatever they point to has to live until the call
// returns. A temporary std::string written inside the braces, such as the result of pick, does,
// because it lasts to the end of the full expression. An empty piece adds nothing.
std::string concat(std::initializer_list<std::string_view> pieces) {
  std::string result;
  for (const auto piece : pieces) result += piece;
  return result;
}

}  // namespace

// The argument order for pick is the same throughout: language, German, English. Both texts have
// the same type, so swapped ones would compile and show the wrong language.
std::string model(Language lang) { return pick(lang, "Modell", "Model"); }
std::string engine(Language lang) { return pick(lang, "Rechenwerk", "Engine"); }
std::string microcode(Language lang) { return pick(lang, "Original-Mikrocode", "Original microcode"); }
std::string replicaEngine(Language lang) { return pick(lang, "Nachbildung", "Simulation"); }
// The caller passes the ROM name without its extension; ".obj" is added here. "hp25" gives
// "Original microcode (hp25.obj missing)".
std::string microcodeMissing(std::string_view romFile, Language lang) {
  const std::string file = std::string(romFile) + ".obj";
  return pick(lang, "Original-Mikrocode (" + file + " fehlt)",
              "Original microcode (" + file + " missing)");
}
std::string programs(Language lang) { return pick(lang, "Programme", "Programs"); }

// Both languages end with the model name, so one pick for the beginning is enough and the name is
// appended. The German beginning already carries the article "den", so modelName must come without
// one.
std::string noPrograms(std::string_view modelName, Language lang) {
  return pick(lang, "Keine Programme für den ", "No programs for the ") + std::string(modelName);
}

std::string loadApplication(Language lang) { return pick(lang, "Anwendung laden", "Load application"); }
std::string loadProgram(Language lang) { return pick(lang, "Programm laden", "Load program"); }
std::string saveProgram(Language lang) { return pick(lang, "Programm speichern", "Save program"); }
std::string noSavedPrograms(Language lang) {
  return pick(lang, "Keine Programme gespeichert", "No saved programs");
}
std::string newItem(Language lang) { return pick(lang, "Neu …", "New …"); }

// The wording is settled at compile time: a build for Apple platforms names the Finder, other
// builds speak only of opening the folder.
std::string showFolder(Language lang) {
#ifdef __APPLE__
  return pick(lang, "Programmordner im Finder zeigen", "Show program folder in Finder");
#else
  // Other platforms have no Finder; the folder opens in their file browser.
  return pick(lang, "Programmordner öffnen", "Open program folder");
#endif
}

std::string showProgram(Language lang) { return pick(lang, "Programm zeigen …", "Show program …"); }
std::string programWindowTitle(std::string_view modelName, Language lang) {
  return concat({pick(lang, "Programm — ", "Program — "), modelName});
}
// The model name stands in the middle of the sentence, with different words on both sides in the
// two languages, so each language gets its own concat. The German text puts "Der" in front and
// leaves the name uninflected; a name that needs another article would read wrongly.
std::string noProgramMemory(std::string_view modelName, Language lang) {
  if (german(lang)) return concat({"Der ", modelName, " hat keinen Programmspeicher."});
  return concat({"The ", modelName, " has no program memory."});
}
std::string programUnavailable(std::string_view modelName, Language lang) {
  if (german(lang)) {
    return concat({"Der ", modelName, " ist ausgeschaltet oder läuft nicht: sein Programm ist nicht zu lesen."});
  }
  return concat({"The ", modelName, " is switched off or does not run: its program cannot be read."});
}
std::string keyedProgram(Language lang) {
  return pick(lang, "Eingetipptes Programm", "Program keyed in");
}
// Begins with a blank and sits in parentheses because it is a suffix: it can be appended directly
// to another text, which would run into the parenthesis if the blank were dropped.
std::string changedSinceLoaded(Language lang) {
  return pick(lang, " (seit dem Laden geändert)", " (changed since it was loaded)");
}
std::string noInstructions(Language lang) {
  return pick(lang, "Keine Anleitung.", "No instructions.");
}
std::string stepUnknown(Language lang) {
  return pick(lang, "Der laufende Schritt ist nicht zu sehen, solange das Programm läuft.",
              "The current step cannot be seen while the program runs.");
}
std::string copyListing(Language lang) { return pick(lang, "Liste kopieren", "Copy listing"); }
std::string showRegisters(Language lang) { return pick(lang, "Register zeigen …", "Show registers …"); }
std::string registersWindowTitle(std::string_view modelName, Language lang) {
  return concat({pick(lang, "Register — ", "Registers — "), modelName});
}
std::string registersUnavailable(std::string_view modelName, Language lang) {
  if (german(lang)) {
    return concat({"Der ", modelName, " ist ausgeschaltet oder läuft nicht: seine Register sind nicht zu lesen."});
  }
  return concat({"The ", modelName, " is off or cannot run: its registers cannot be read."});
}
// The word is the same in both languages; going through pick keeps the signature like that of the
// neighbouring column titles.
std::string registerColumn(Language lang) { return pick(lang, "Register", "Register"); }
std::string valueColumn(Language lang) { return pick(lang, "Wert", "Value"); }
std::string copyRegister(Language lang) { return pick(lang, "Kopieren", "Copy"); }
std::string copyAllRegisters(Language lang) { return pick(lang, "Alle kopieren", "Copy all"); }
std::string showPaperTape(Language lang) { return pick(lang, "Papierstreifen zeigen …", "Show paper tape …"); }
std::string paperTapeWindowTitle(std::string_view modelName, Language lang) {
  return concat({pick(lang, "Papierstreifen — ", "Paper tape — "), modelName});
}
// German uses "Löschen" both here and in deleteItem, while English separates "Clear" from
// "Delete". Merging the two methods because the German matches would spoil the English.
std::string clearTape(Language lang) { return pick(lang, "Löschen", "Clear"); }
std::string copyTape(Language lang) { return pick(lang, "Kopieren", "Copy"); }
std::string saveTapeAs(Language lang) { return pick(lang, "Als Text sichern …", "Save as text …"); }
// Serves as a file name and not just as a caption, so a translation has to keep the extension and
// avoid characters that file systems reject, such as a slash or a colon.
std::string tapeFileName(Language lang) { return pick(lang, "Papierstreifen.txt", "Paper tape.txt"); }
// Turns a tape row into one phrase. Keys "2 +" with number "5" give "2 +, gives 5"; with an empty
// number the keys come back alone, so no dangling ", gives " is left at the end.
std::string tapeRowSpoken(std::string_view keys, std::string_view number, Language lang) {
  if (number.empty()) return std::string(keys);
  return concat({keys, pick(lang, ", ergibt ", ", gives "), number});
}
// Name "R1" with value "3.5" gives "R1: 3.5", and "R1: 3.5, changed" when changed is set. The flag
// is the caller's finding; nothing is compared here.
std::string registerRowSpoken(std::string_view name, std::string_view value, bool changed,
                              Language lang) {
  // The conditional yields a std::string even for the "" case, and concat only views it. That
  // works because the temporary outlives the call; storing the view in a variable first would
  // leave it dangling.
  return concat({name, ": ", value, changed ? pick(lang, ", geändert", ", changed") : ""});
}

std::string quit(Language lang) { return pick(lang, "Beenden", "Quit"); }
std::string displayMenu(Language lang) { return pick(lang, "Anzeige", "Display"); }
std::string windowSize(Language lang) { return pick(lang, "Größe", "Size"); }
std::string windowSizeLabel(Language lang) { return pick(lang, "Größe:", "Size:"); }
// Takes no language: the number, a blank and the sign are written alike in both, so 150 gives "150
// %".
std::string percent(int n) { return std::to_string(n) + " %"; }
std::string displayStyle(Language lang) { return pick(lang, "Anzeige:", "Display:"); }

// Compares the stored key exactly, including upper and lower case. Anything other than "original",
// an empty or unknown key included, is named as large digits, so a third style needs its own case
// here or it will appear under the wrong name.
std::string displayStyleName(std::string_view styleRawValue, Language lang) {
  if (styleRawValue == "original") return "Original";
  return pick(lang, "Große Zahlen", "Large digits");
}

std::string keyHelp(Language lang) { return pick(lang, "Tastenhilfe", "Key help"); }
std::string keyHelpNote(Language lang) {
  return pick(lang,
              "Zeigt die Zweitfunktion einer Taste, solange der Mauszeiger auf ihr ruht "
              "oder Alt gedrückt ist.",
              "Shows a key's shifted function while the pointer rests on the key or Alt "
              "is held.");
}
std::string keyHelpNoLabels(std::string_view modelName, Language lang) {
  if (german(lang)) {
    return concat({"Der ", modelName, " hat keine Zweitfunktionen, die die Tastenhilfe zeigen könnte."});
  }
  return concat({"The ", modelName, " has no shifted functions for key help to show."});
}
std::string programSpeed(Language lang) { return pick(lang, "Programmtempo:", "Program speed:"); }
std::string speedOfCalculator(Language lang) {
  return pick(lang, "Wie der Rechner", "As the calculator");
}
std::string speedFast(Language lang) {
  return pick(lang, "Schnell (so schnell der Computer kann)", "Fast (as fast as the computer can)");
}
// Shows both languages at once and takes no parameter, so the entry can be found by someone who
// cannot read the language currently set. languageLabel builds on it, which keeps the two captions
// alike.
std::string languageMenu() { return "Sprache / Language"; }
std::string languageLabel() { return languageMenu() + ":"; }

// Two languages are in play: "of" is the one being named, "lang" the one to answer in. German and
// English are given in their own tongue whatever lang is; only the automatic entry is translated.
std::string languageName(Language of, Language lang) {
  // There is no default case, so a compiler that checks switches over enumerations can report an
  // enumerator added later without a name.
  switch (of) {
    case Language::automatic:
      return pick(lang, "Automatisch (Systemsprache)", "Automatic (system language)");
    case Language::german:
      return "Deutsch";
    case Language::english:
      return "English";
  }
  // Reached only with a value outside the three enumerators, for instance one cast from a number;
  // the result is then an empty string.
  return {};
}

std::string memoryEmpty(Language lang) {
  return pick(lang, "Der Programmspeicher ist leer.", "Program memory is empty.");
}
std::string nothingToSave(Language lang) {
  return pick(lang, "Es gibt nichts zu speichern.", "There is nothing to save.");
}

// Quotation marks follow the language: German opens low with „ and closes with “, English opens
// with “ and closes with ”. The character “ therefore closes in one and opens in the other, so
// marks must not be copied between the branches. Number 3 and name "Moon" give: Delete program 3
// “Moon”?
std::string deleteQuestion(int number, std::string_view name, Language lang) {
  const auto n = std::to_string(number);
  if (german(lang)) return concat({"Programm ", n, " „", name, "“ löschen?"});
  return concat({"Delete program ", n, " “", name, "”?"});
}

// States as a fact that program memory is empty, so it suits only a deletion offered in that
// situation. deleteProgramInfo is the text for the case where the calculator keeps its program.
std::string deleteInfo(Language lang) {
  return pick(lang,
              "Der Programmspeicher ist leer. Das Programm wird aus der Liste entfernt, die "
              "folgenden Programme rücken nach.",
              "Program memory is empty. The program will be removed from the list, the "
              "following programs move up.");
}

std::string deleteItem(Language lang) { return pick(lang, "Löschen", "Delete"); }

std::string overwriteTitle(int number, std::string_view name, Language lang) {
  const auto n = std::to_string(number);
  if (german(lang)) return concat({"Programm ", n, " „", name, "“ überschreiben"});
  return concat({"Overwrite program ", n, " “", name, "”"});
}

std::string saveNewTitle(Language lang) { return pick(lang, "Neues Programm speichern", "Save new program"); }

// The limit comes from the caller, but the permitted characters are spelled out in the text. If
// the rules for names change, both sentences have to change with them.
std::string nameInfo(int maxLength, Language lang) {
  const auto n = std::to_string(maxLength);
  if (german(lang)) {
    return concat({"Name: höchstens ", n,
                   " Zeichen – Buchstaben (auch ä, é, ñ …), Ziffern und Leerzeichen; "
                   "andere Zeichen werden weggelassen."});
  }
  return concat({"Name: up to ", n,
                 " characters – letters (also ä, é, ñ …), digits and spaces; other "
                 "characters are left out."});
}

std::string namePlaceholder() { return "Name"; }
std::string save(Language lang) { return pick(lang, "Speichern", "Save"); }
std::string cancel(Language lang) { return pick(lang, "Abbrechen", "Cancel"); }
std::string saveFailed(Language lang) { return pick(lang, "Speichern fehlgeschlagen", "Saving failed"); }
std::string loadFailed(Language lang) { return pick(lang, "Laden fehlgeschlagen", "Loading failed"); }

// Expected 3 and found 5 give "step 03 expected, found 05". The parameters are both int, so
// swapping them compiles and reverses the message. The English opens in lower case and has no full
// stop, so it can follow a colon such as the one programFaulty writes.
std::string stepExpected(int expected, int found, Language lang) {
  const auto a = twoDigits(expected);
  const auto b = twoDigits(found);
  if (german(lang)) return concat({"Schritt ", a, " erwartet, ", b, " gefunden"});
  return concat({"step ", a, " expected, found ", b});
}

// Works without pick: the two literals differ in length, but in the conditional both decay to a
// pointer to char, which concat accepts as a piece.
std::string faultyProgramReport(std::string_view title, Language lang) {
  return concat({german(lang) ? "Programm " : "Program ", title});
}

std::string negativeProgramNumber(int number, int line, Language lang) {
  const auto n = std::to_string(number);
  const auto l = std::to_string(line);
  if (german(lang)) {
    // The escapes spell UTF-8 bytes, here an en dash and "ü". The literal is broken after \xBC on
    // purpose: a hex escape takes in every hex digit that follows, so "be" of "bersprungen" would
    // become part of it. Neighbouring literals are joined only after escapes are converted.
    return concat({"Zeile ", l, ": PROGRAM ", n,
                   " \xE2\x80\x93 Programmnummern sind nie negativ; das Programm wird \xC3\xBC"
                   "bersprungen"});
  }
  return concat({"line ", l, ": PROGRAM ", n,
                 " \xE2\x80\x93 program numbers are never negative; the program is skipped"});
}

std::string listingTooLarge(std::string_view file, int limitMegabytes, Language lang) {
  const auto limit = std::to_string(limitMegabytes);
  if (german(lang)) {
    // Both breaks after \x9F are needed, since the next letter is an "e" and would count as a hex
    // digit. No break is needed after \xB6, because the following backslash ends that escape.
    return concat({file, ": gr\xC3\xB6\xC3\x9F" "er als ", limit,
                   " MB \xE2\x80\x93 so gro\xC3\x9F" "e Programmlisten werden nicht gelesen."});
  }
  return concat({file, ": larger than ", limit, " MB \xE2\x80\x93 listings that large are not read."});
}

// asideKey is quoted as given, so the user can look up the saved value under exactly that key. The
// message says that the readable part was restored, so it fits only after such a partial recovery.
std::string damagedMemory(std::string_view modelName, std::string_view asideKey, Language lang) {
  if (german(lang)) {
    return concat({"Der Dauerspeicher des ", modelName,
                   " war nicht ganz lesbar; der Rest ist wiederhergestellt, der gespeicherte Wert "
                   "liegt unter \xE2\x80\x9C", asideKey, "\xE2\x80\x9D"});
  }
  return concat({"The continuous memory of the ", modelName,
                 " could not be read completely; what could be read is restored, and the stored "
                 "value is kept under \xE2\x80\x9C", asideKey, "\xE2\x80\x9D"});
}

// Promises another attempt, in contrast to memoryLostAtQuit, which says the changes are gone.
// Which one is right depends on whether the program goes on running, and that is the caller's
// choice.
std::string memoryNotWritten(std::string_view file, Language lang) {
  if (german(lang)) {
    // The literal breaks after \xA4 in "nächsten" because "c" is a hex digit; "Datenträger" needs
    // no break, as "g" is not one.
    return concat({"Der Dauerspeicher konnte nicht nach ", file,
                   " geschrieben werden (ist der Datentr\xC3\xA4ger voll?); beim n\xC3\xA4"
                   "chsten Mal wird es wieder versucht"});
  }
  return concat({"Continuous memory could not be written to ", file,
                 " (is the disk full?); it is tried again at the next change"});
}

std::string memoryLostAtQuit(std::string_view file, Language lang) {
  if (german(lang)) {
    return concat({"Der Dauerspeicher konnte beim Beenden nicht nach ", file,
                   " geschrieben werden (ist der Datentr\xC3\xA4ger voll?); was sich seit dem "
                   "letzten Schreiben ge\xC3\xA4ndert hat, ist verloren"});
  }
  return concat({"Continuous memory could not be written to ", file,
                 " on the way out (is the disk full?); what changed since it was last written "
                 "is lost"});
}

// The step is padded by twoDigits and the text is quoted unchanged: step 7 with "FOO" gives: step
// 07: unknown “FOO”. unknownKeyCode follows the same pattern for numeric codes.
std::string unknownMnemonic(int step, std::string_view text, Language lang) {
  const auto s = twoDigits(step);
  if (german(lang)) return concat({"Schritt ", s, ": unbekannt „", text, "“"});
  return concat({"step ", s, ": unknown “", text, "”"});
}

std::string unknownKeyCode(int step, std::string_view text, Language lang) {
  const auto s = twoDigits(step);
  if (german(lang)) return concat({"Schritt ", s, ": Tastencode „", text, "“ unbekannt"});
  return concat({"step ", s, ": unknown key code “", text, "”"});
}

// A fragment without a subject, for use after another text. programTooLong says the same as a
// clause of its own, beginning with "the program has".
std::string tooManySteps(int limit, Language lang) {
  const auto n = std::to_string(limit);
  if (german(lang)) return concat({"mehr als ", n, " Schritte"});
  return concat({"more than ", n, " steps"});
}

std::string fileNotRead(std::string_view file, Language lang) {
  if (german(lang)) return concat({"„", file, "“ kann nicht gelesen werden."});
  return concat({"“", file, "” cannot be read."});
}

// The two accepted headers are written into the sentence, so they have to be kept in step with
// what the listing reader accepts.
std::string notAListing(std::string_view file, Language lang) {
  if (german(lang)) {
    return concat({"„", file, "“ ist keine Programmliste: ihre erste Zeile ist weder HP25 noch HP29."});
  }
  return concat({"“", file, "” is no program listing: its first line is neither HP25 nor HP29."});
}

std::string noProgramInFile(std::string_view file, Language lang) {
  if (german(lang)) return concat({"„", file, "“ enthält kein Programm."});
  return concat({"“", file, "” holds no program."});
}

// The number arrives as text and not as an int, so it is shown just as it was supplied; "007"
// stays "007".
std::string noProgramNumbered(std::string_view file, std::string_view number, Language lang) {
  if (german(lang)) return concat({"„", file, "“ enthält kein Programm ", number, "."});
  return concat({"“", file, "” holds no program ", number, "."});
}

std::string negativeProgramArgument(std::string_view argument, Language lang) {
  if (german(lang)) return concat({argument, ": Programmnummern sind nie negativ."});
  return concat({argument, ": program numbers are never negative."});
}

// Three views in a row share one type, so the compiler will not notice a wrong order: first the
// file, then the header found in it, shown in parentheses, then the calculator that does not read
// it.
std::string listingOfOtherKind(std::string_view file, std::string_view header,
                               std::string_view modelName, Language lang) {
  if (german(lang)) {
    return concat({"„", file, "“ ist eine Programmliste für andere Rechner (", header, "): der ",
                   modelName, " liest sie nicht."});
  }
  return concat({"“", file, "” is a listing for another kind of calculator (", header, "): the ",
                 modelName, " does not read it."});
}

std::string modelCannotTakeProgram(std::string_view modelName, Language lang) {
  if (german(lang)) return concat({"Der ", modelName, " ist ausgeschaltet oder läuft nicht."});
  return concat({"The ", modelName, " is switched off or does not run."});
}

// The fault is inserted as it is, so the caller must fetch it in the same language; otherwise the
// sentence mixes the two.
std::string programFaulty(std::string_view fault, Language lang) {
  if (german(lang)) return concat({"das Programm ist fehlerhaft: ", fault});
  return concat({"the program is faulty: ", fault});
}

std::string cannotTakeProgram(Language lang) {
  return pick(lang, "der Rechner kann jetzt kein Programm aufnehmen",
              "the calculator cannot take a program now");
}

std::string programTooLong(int limit, Language lang) {
  const auto n = std::to_string(limit);
  if (german(lang)) return concat({"das Programm hat mehr als ", n, " Schritte"});
  return concat({"the program has more than ", n, " steps"});
}

// Inside this method the parameter "model" hides the function model(Language) of the same
// namespace. The same holds for stepNoInstruction and for the local variables of that name further
// down.
std::string stepNotKeyable(int step, std::string_view code, std::string_view model,
                           Language lang) {
  const auto s = twoDigits(step);
  if (german(lang)) {
    return concat({"Schritt ", s, " (", code, ") lässt sich auf dem ", model, " nicht eintippen"});
  }
  return concat({"step ", s, " (", code, ") cannot be keyed in on the ", model});
}

std::string stepNoInstruction(int step, std::string_view code, std::string_view model,
                              Language lang) {
  const auto s = twoDigits(step);
  // Word order differs between the branches: German ends with the model, English puts it before
  // "instruction", which is why a shared beginning from pick would not do.
  if (german(lang)) return concat({"Schritt ", s, " (", code, ") ist kein Befehl des ", model});
  return concat({"step ", s, " (", code, ") is no ", model, " instruction"});
}

std::string programNotLoaded(Language lang) {
  return pick(lang, "das Programm ließ sich nicht laden", "the program could not be loaded");
}

std::string fileMenu(Language lang) { return pick(lang, "Ablage", "File"); }
std::string editMenu(Language lang) { return pick(lang, "Bearbeiten", "Edit"); }
std::string viewMenu(Language lang) { return pick(lang, "Darstellung", "View"); }
std::string windowMenu(Language lang) { return pick(lang, "Fenster", "Window"); }
std::string helpMenu(Language lang) { return pick(lang, "Hilfe", "Help"); }
std::string copy(Language lang) { return pick(lang, "Kopieren", "Copy"); }

// On Apple platforms the German command is "Einsetzen", elsewhere "Einfügen"; English has "Paste"
// for both. As in showFolder, the choice is made at compile time.
std::string paste(Language lang) {
#ifdef __APPLE__
  return pick(lang, "Einsetzen", "Paste");
#else
  return pick(lang, "Einfügen", "Paste");
#endif
}

std::string minimize(Language lang) { return pick(lang, "Minimieren", "Minimize"); }
std::string settingsItem(Language lang) { return pick(lang, "Einstellungen …", "Settings …"); }
std::string settingsTitle(Language lang) { return pick(lang, "Einstellungen", "Settings"); }

std::string romFilesItem(Language lang) { return pick(lang, "ROM-Dateien …", "ROM files …"); }
std::string romFilesTitle(Language lang) { return pick(lang, "ROM-Dateien", "ROM files"); }

std::string romFilesInfo(Language lang) {
  return pick(lang,
              "Mit dem Original-Mikrocode braucht jeder Rechner die ROM-Datei seines Modells. "
              "Fehlt sie, bleibt seine Anzeige dunkel.",
              "On the original microcode every calculator needs the ROM file of its model. "
              "Without it, its display stays dark.");
}

std::string romFound(Language lang) { return pick(lang, "gefunden", "found"); }
std::string romMissing(Language lang) { return pick(lang, "fehlt", "missing"); }
std::string romUnusable(Language lang) { return pick(lang, "unbrauchbar", "unusable"); }
// Ends in a colon because the folder path is expected to follow; the path is not a parameter.
// folderNotOpenedInfo, noApplications and romSearchPlaces are built the same way.
std::string romFolder(Language lang) {
  return pick(lang, "Eigene ROM-Dateien gehören in diesen Ordner:",
              "Put your own ROM files into this folder:");
}
std::string romRestart(Language lang) {
  return pick(lang, "Neue ROM-Dateien werden beim nächsten Start gelesen.",
              "New ROM files are read at the next start.");
}
std::string openFolder(Language lang) { return pick(lang, "Ordner öffnen", "Open folder"); }
std::string close(Language lang) { return pick(lang, "Schließen", "Close"); }

// Lists the models with articles and matches the sentence to their number. An empty list gives an
// empty string, so the caller can tell that there is nothing to report.
std::string runWithoutROM(const std::vector<std::string>& modelNames, Language lang) {
  if (modelNames.empty()) return {};
  // "der HP-21, der HP-25 und der HP-25C"
  const std::string article = pick(lang, "der ", "the ");
  std::string names;
  for (std::size_t i = 0; i < modelNames.size(); ++i) {
    // Separators go in front of a name, so the first gets none, the last gets the word for "and",
    // and those between get a comma. Two names give "the HP-21 and the HP-25", with no comma
    // before "and".
    if (i > 0) names += i + 1 == modelNames.size() ? pick(lang, " und ", " and ") : ", ";
    names += article + modelNames[i];
  }
  const bool one = modelNames.size() == 1;
  if (german(lang)) {
    // German changes both noun and verb: one model gives "Ohne ROM-Datei läuft …", several give
    // "Ohne ROM-Dateien laufen …". That is why the second piece starts with "en" and no blank.
    // English keeps "a ROM file" and changes only the verb.
    return concat({"Ohne ROM-Datei", one ? " läuft " : "en laufen ", names, " mit der Nachbildung."});
  }
  return concat({"Without a ROM file, ", names, one ? " runs" : " run", " on the Simulation engine."});
}

// Adds ".obj" itself, like microcodeMissing, and takes the menu caption from romFilesItem, so the
// hint keeps naming the entry correctly if its caption changes. "hp25" gives "hp25.obj not found —
// ROM files …".
std::string romHint(std::string_view romFile, Language lang) {
  return concat({romFile, pick(lang, ".obj nicht gefunden — ", ".obj not found — "), romFilesItem(lang)});
}

std::string menuHint(Language lang) {
  return pick(lang,
              "Menü: Rechtsklick, Menütaste oder Umschalt+F10\n"
              "Schließen, Minimieren: Ecke oben links · Klick blendet dies aus",
              "Menu: right-click, the Menu key or Shift+F10\n"
              "Close, minimize: top-left corner · Click to hide this");
}

std::string folderNotOpened(Language lang) {
  return pick(lang, "Der Ordner konnte nicht geöffnet werden.", "The folder could not be opened.");
}
std::string folderNotOpenedInfo(Language lang) {
  return pick(lang, "Kein Dateimanager konnte ihn zeigen. Der Ordner liegt hier:",
              "No file browser could show it. The folder is here:");
}

std::string noApplications(Language lang) {
  return pick(lang, "Keine Anwendungen gefunden. Gesucht in:", "No applications found. Looked in:");
}
// The text says "in this order", so the folders shown after it must be listed in the order in
// which they are really searched.
std::string romSearchPlaces(Language lang) {
  return pick(lang, "ROM-Dateien werden in diesen Ordnern gesucht, der Reihe nach:",
              "ROM files are looked for in these folders, in this order:");
}

std::string copyNoNumber(Language lang) {
  return pick(lang, "Nichts kopiert: Die Anzeige zeigt keine Zahl.",
              "Nothing copied: the display shows no number.");
}

std::string copyError(Language lang) {
  return pick(lang, "Nichts kopiert: Die Anzeige zeigt „Error“. Eine Taste löscht es.",
              "Nothing copied: the display shows “Error”. Any key clears it.");
}

// Empty text gets a message of its own, since empty quotation marks would explain nothing. Text
// made only of blanks is not empty and is quoted as no number.
std::string pasteRefused(std::string_view clipboard, std::string_view modelName, Language lang) {
  // Copies into std::string are needed because the sentences are joined with +, and a literal
  // cannot be added to a string_view that way.
  const std::string shown(clipboard);
  const std::string model(modelName);
  if (shown.empty()) {
    return pick(lang, "Nichts eingesetzt: Die Zwischenablage enthält keinen Text.",
                "Nothing pasted: the clipboard holds no text.");
  }
  return lang == Language::german
             ? "Nichts eingesetzt: „" + shown + "“ ist keine Zahl, die der " + model + " annimmt."
             : "Nothing pasted: “" + shown + "” is no number the " + model + " can take.";
}

std::string keyboardItem(Language lang) { return pick(lang, "Tastatur …", "Keyboard …"); }

std::string keyboardTitle(std::string_view modelName, Language lang) {
  return pick(lang, "Tastatur", "Keyboard") + " — " + std::string(modelName);
}

std::string keyboardIntro(std::string_view modelName, Language lang) {
  const std::string model(modelName);
  return lang == Language::german
             ? "Diese Tasten der Computertastatur drücken Tasten des " + model + ":"
             : "These keys of the computer keyboard press keys of the " + model + ":";
}

std::string computerKeyHeader(Language lang) { return pick(lang, "Computertaste", "Computer key"); }
std::string calculatorKeyHeader(Language lang) { return pick(lang, "Rechnertaste", "Calculator key"); }
std::string returnKeyName(Language lang) { return pick(lang, "Eingabetaste", "Return"); }
std::string keypadEnterName(Language lang) { return pick(lang, "Enter (Ziffernblock)", "Enter (keypad)"); }
std::string backspaceKeyName(Language lang) { return pick(lang, "Rücktaste", "Backspace"); }
// The name printed on the key, as opposed to deleteItem, which names the action. English has
// "Delete" for both, German does not.
std::string deleteKeyName(Language lang) { return pick(lang, "Entf", "Delete"); }
std::string spaceKeyName(Language lang) { return pick(lang, "Leertaste", "Space"); }

// Singular or plural is decided by the caller through several; keys is not inspected. "F5" with
// false gives "Key: F5".
std::string computerKeysLine(std::string_view keys, bool several, Language lang) {
  const std::string label = several ? pick(lang, "Tasten", "Keys") : pick(lang, "Taste", "Key");
  return label + ": " + std::string(keys);
}

std::string deleteProgram(Language lang) { return pick(lang, "Programm löschen", "Delete program"); }

std::string deleteProgramInfo(Language lang) {
  return pick(lang,
              "Das Programm wird aus Ihrer Programmdatei entfernt, die folgenden Programme rücken "
              "nach. Das Programm im Rechner bleibt.",
              "The program will be removed from your program file, the following programs move "
              "up. The program in the calculator stays.");
}

std::string webMenu(Language lang) { return pick(lang, "Menü", "Menu"); }

std::string importListing(Language lang) {
  return pick(lang, "Listing öffnen \xE2\x80\xA6", "Open listing \xE2\x80\xA6");
}

// notKeptInBrowser quotes this caption word for word in its advice, so a new wording here has to
// be carried over there.
std::string exportListing(Language lang) {
  return pick(lang, "Listing sichern \xE2\x80\xA6", "Save listing \xE2\x80\xA6");
}

std::string dropListing(Language lang) {
  return pick(lang, "Listing loslassen, um sein Programm zu laden",
              "Drop the listing to load its program");
}

std::string chooseProgram(Language lang) {
  return pick(lang, "Welches Programm soll geladen werden?", "Which program shall be loaded?");
}

std::string romFilesWebInfo(Language lang) {
  return pick(lang,
              "ROM-Objektdateien (*.obj) Ihrer eigenen Rechner betreiben die Mikrocode-Emulation. "
              "Sie bleiben im Speicher dieses Browsers und werden nirgendwohin gesendet.",
              "ROM object files (*.obj) of your own calculators drive the microcode emulation. They "
              "stay in this browser's storage and are never sent anywhere.");
}

// Shows romFile as passed, without adding ".obj" as romHint does, so a caller that wants the
// extension shown has to include it.
std::string romNotUsable(std::string_view romFile, Language lang) {
  return concat({romFile, pick(lang, " enthält kein ROM-Abbild", " holds no ROM image")});
}

std::string closeMenu(Language lang) { return pick(lang, "Menü schließen", "Close menu"); }

std::string replaceQuestion(std::string_view name, Language lang) {
  if (german(lang)) return concat({"Ein gespeichertes Programm heißt „", name, "“. Ersetzen?"});
  return concat({"A saved program is called “", name, "”. Replace it?"});
}

std::string replace(Language lang) { return pick(lang, "Ersetzen", "Replace"); }

std::string powerSwitchName(Language lang) { return pick(lang, "Ein-/Ausschalter", "Power switch"); }

std::string modeSwitchName(Language lang) {
  return pick(lang, "Betriebsartschalter", "Mode switch");
}

std::string clipboardFailed(Language lang) {
  return pick(lang, "Der Browser hat der Seite die Zwischenablage nicht freigegeben.",
              "The browser did not let the page use the clipboard.");
}

std::string pasteUnavailable(Language lang) {
  return pick(lang, "Die Seite darf die Zwischenablage nicht lesen. Bitte mit Strg+V einfügen.",
              "The page may not read the clipboard. Paste with Ctrl+V instead.");
}

std::string copied(std::string_view number, Language lang) {
  return concat({number, pick(lang, " kopiert", " copied")});
}

std::string listingCopied(Language lang) { return pick(lang, "Listing kopiert", "Listing copied"); }

std::string fileUnreadable(Language lang) {
  return pick(lang, "Die Datei konnte nicht gelesen werden.", "The file could not be read.");
}

std::string romNotMatched(std::string_view file, Language lang) {
  if (german(lang)) return concat({"„", file, "“ ist keine ROM-Datei eines dieser Rechner."});
  return concat({"“", file, "” is not the ROM file of any of these calculators."});
}

std::string romStored(Language lang) {
  return pick(lang, "Gespeicherte ROM-Dateien:", "Stored ROM files:");
}

std::string romNone(Language lang) {
  return pick(lang, "Keine ROM-Datei gespeichert.", "No ROM file is stored.");
}

std::string romChoose(Language lang) {
  return pick(lang, "ROM-Dateien wählen …", "Choose ROM files …");
}

std::string romStorageFull(Language lang) {
  return pick(lang, "Der Browser hat die Datei nicht behalten (sein Speicher ist voll oder gesperrt).",
              "The browser would not keep the file (its storage is full or blocked).");
}

std::string storageFailed(Language lang) {
  return pick(lang,
              "Der Browser hat die Programme nicht behalten (sein Speicher ist voll oder gesperrt).",
              "The browser would not keep the programs (its storage is full or blocked).");
}

// The German text attaches "-Programme" directly to kind, forming a compound: "HP-25" gives
// "HP-25-Programme". English puts a blank there instead. The kind must therefore be a bare name
// without article or trailing blank.
std::string damagedPrograms(std::string_view kind, std::string_view asideKey, Language lang) {
  if (german(lang)) {
    return concat({"Die gespeicherten ", kind,
                   "-Programme waren nicht lesbar; der gespeicherte Wert liegt in diesem Browser "
                   "unter \xE2\x80\x9C", asideKey, "\xE2\x80\x9D"});
  }
  return concat({"The saved ", kind,
                 " programs could not be read; the stored value is kept in this browser under "
                 "\xE2\x80\x9C", asideKey, "\xE2\x80\x9D"});
}

// The advice names the menu entry from exportListing, ellipsis included. Its escapes need no
// breaks, because the letters that follow them, "L" and "S", are not hex digits.
std::string notKeptInBrowser(Language lang) {
  return pick(lang,
              "Der Browser behält gerade nichts (sein Speicher ist voll oder gesperrt): Speicher "
              "und Programme gehen beim Schließen verloren. Mit \xE2\x80\x9EListing sichern "
              "\xE2\x80\xA6\xE2\x80\x9C bleibt das Programm als Datei erhalten.",
              "This browser is keeping nothing right now (its storage is full or blocked): memory "
              "and programs are lost when the page closes. \xE2\x80\x9CSave listing "
              "\xE2\x80\xA6\xE2\x80\x9D keeps the program as a file.");
}

std::string calculatorMovedToTab(std::string_view modelName, Language lang) {
  if (german(lang)) return concat({"Der ", modelName, " ist in einen anderen Tab gewechselt."});
  return concat({"The ", modelName, " moved to another tab."});
}

std::string takeCalculatorBack(Language lang) {
  return pick(lang, "Hier weiterrechnen", "Use it here");
}

// The limit is a whole number of megabytes, whereas romTooLarge counts in kilobytes. The unit is
// part of the text, so passing a limit in bytes would give a wrong statement.
std::string fileTooLarge(std::string_view file, int limitMegabytes, Language lang) {
  const std::string limit = std::to_string(limitMegabytes);
  if (german(lang)) {
    return concat({"\xE2\x80\x9E", file, "\xE2\x80\x9C ist größer als ", limit,
                   " MB und wird nicht gelesen."});
  }
  return concat({"\xE2\x80\x9C", file, "\xE2\x80\x9D is larger than ", limit,
                 " MB and is not read."});
}

// Separate from romNotUsable, so that a file with no content is reported as empty and not as one
// without a ROM image.
std::string romEmpty(std::string_view file, Language lang) {
  if (german(lang)) return concat({"\xE2\x80\x9E", file, "\xE2\x80\x9C ist leer."});
  return concat({"\xE2\x80\x9C", file, "\xE2\x80\x9D is empty."});
}

std::string romTooLarge(std::string_view file, int limitKilobytes, Language lang) {
  const std::string limit = std::to_string(limitKilobytes);
  if (german(lang)) {
    return concat({"\xE2\x80\x9E", file, "\xE2\x80\x9C ist größer als ", limit,
                   " KB: keine ROM-Datei dieser Rechner."});
  }
  return concat({"\xE2\x80\x9C", file, "\xE2\x80\x9D is larger than ", limit,
                 " KB: no ROM file of these calculators."});
}

std::string searchPrograms(Language lang) { return pick(lang, "Suchen", "Search"); }

std::string updateReady(Language lang) {
  return pick(lang, "Eine neue Version von Brambling ist bereit.",
              "A new version of Brambling is ready.");
}

std::string reloadForUpdate(Language lang) { return pick(lang, "Neu laden", "Reload"); }

}  // namespace brambling::Strings
