#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "localization/language.h"

// Every user-facing text in German and English. Each function takes the
// language to answer in; pass Localization::effectiveLanguage(). `automatic`
// reads as English here, since only a Localization can resolve it.
namespace brambling::Strings {

std::string model(Language lang);
std::string engine(Language lang);
std::string microcode(Language lang);
std::string replicaEngine(Language lang);
// The microcode engine item when the model's ROM file is missing.
std::string microcodeMissing(std::string_view romFile, Language lang);
std::string programs(Language lang);
std::string noPrograms(std::string_view modelName, Language lang);
std::string loadApplication(Language lang);
std::string loadProgram(Language lang);
std::string saveProgram(Language lang);
std::string noSavedPrograms(Language lang);
std::string newItem(Language lang);  // "Neu …" / "New …"
std::string showFolder(Language lang);
// The program window: its menu item, title, texts and buttons.
std::string showProgram(Language lang);                         // "Programm zeigen …"
std::string programWindowTitle(std::string_view modelName, Language lang);
std::string noProgramMemory(std::string_view modelName, Language lang);
std::string programUnavailable(std::string_view modelName, Language lang);
std::string keyedProgram(Language lang);        // no program loaded: what is keyed in
std::string changedSinceLoaded(Language lang);  // appended to a loaded program's title
std::string noInstructions(Language lang);
std::string stepUnknown(Language lang);         // where the pointer is cannot be told
std::string copyListing(Language lang);
std::string showRegisters(Language lang);  // "Register zeigen …"
std::string registersWindowTitle(std::string_view modelName, Language lang);
// The calculator is off or cannot run: no registers to show.
std::string registersUnavailable(std::string_view modelName, Language lang);
std::string registerColumn(Language lang);
std::string valueColumn(Language lang);
std::string copyRegister(Language lang);
std::string copyAllRegisters(Language lang);
std::string showPaperTape(Language lang);  // "Papierstreifen zeigen …"
std::string paperTapeWindowTitle(std::string_view modelName, Language lang);
std::string clearTape(Language lang);
std::string copyTape(Language lang);
std::string saveTapeAs(Language lang);
std::string tapeFileName(Language lang);
std::string tapeRowSpoken(std::string_view keys, std::string_view number, Language lang);
// A register's row as a screen reader tells it: "R7 Σx: 5", changed or not.
std::string registerRowSpoken(std::string_view name, std::string_view value, bool changed,
                              Language lang);
std::string quit(Language lang);
std::string displayMenu(Language lang);
std::string windowSize(Language lang);
std::string windowSizeLabel(Language lang);
std::string percent(int n);
std::string displayStyle(Language lang);
// Name of a display style given by its raw value: "original", anything else large digits.
std::string displayStyleName(std::string_view styleRawValue, Language lang);
std::string keyHelp(Language lang);
// The line under the key help box: what it does, or why it does nothing on
// a model without shifted functions.
std::string keyHelpNote(Language lang);
std::string keyHelpNoLabels(std::string_view modelName, Language lang);
// The program speed choice of the settings window.
std::string programSpeed(Language lang);  // "Programmtempo:" / "Program speed:"
std::string speedOfCalculator(Language lang);
std::string speedFast(Language lang);
std::string languageMenu();
// The label of the language choice in the settings window, with its colon.
std::string languageLabel();
std::string languageName(Language of, Language lang);
std::string memoryEmpty(Language lang);
std::string nothingToSave(Language lang);
std::string deleteQuestion(int number, std::string_view name, Language lang);
std::string deleteInfo(Language lang);
std::string deleteItem(Language lang);  // "Löschen" / "Delete"
std::string overwriteTitle(int number, std::string_view name, Language lang);
std::string saveNewTitle(Language lang);
// The rule of program names as the name dialog states it (the rule itself
// is ProgramNameFilter's).
std::string nameInfo(int maxLength, Language lang);
std::string namePlaceholder();
std::string save(Language lang);
std::string cancel(Language lang);
std::string saveFailed(Language lang);
std::string loadFailed(Language lang);
std::string stepExpected(int expected, int found, Language lang);
std::string unknownMnemonic(int step, std::string_view text, Language lang);
std::string unknownKeyCode(int step, std::string_view text, Language lang);
std::string tooManySteps(int limit, Language lang);
// The standard-error line of a faulty program read from a listing:
// "Program <title>" / "Programm <title>".
std::string faultyProgramReport(std::string_view title, Language lang);
// The standard-error line of a "PROGRAM" line with a negative number, which
// the reader skips with its program.
std::string negativeProgramNumber(int number, int line, Language lang);
// A listing file larger than the reader takes (`limitMegabytes` MB).
std::string listingTooLarge(std::string_view file, int limitMegabytes, Language lang);
// Continuous memory that could not be read completely, kept under `asideKey`.
std::string damagedMemory(std::string_view modelName, std::string_view asideKey, Language lang);
// Continuous memory could not be written to the settings file `file`: while
// the program runs (it is tried again at the next change), or on the way
// out (what changed since the last write is lost).
std::string memoryNotWritten(std::string_view file, Language lang);
std::string memoryLostAtQuit(std::string_view file, Language lang);
// Opening a listing file given on the command line.
std::string fileNotRead(std::string_view file, Language lang);
std::string notAListing(std::string_view file, Language lang);
std::string noProgramInFile(std::string_view file, Language lang);
// FILE#N: the listing holds no program N; N is negative; the listing is of
// another program memory kind (`header`, e.g. "HP29") than the model takes.
std::string noProgramNumbered(std::string_view file, std::string_view number, Language lang);
std::string negativeProgramArgument(std::string_view argument, Language lang);
std::string listingOfOtherKind(std::string_view file, std::string_view header,
                               std::string_view modelName, Language lang);
// A program cannot go into the model now: it is switched off or cannot run.
std::string modelCannotTakeProgram(std::string_view modelName, Language lang);
// Why a program could not be loaded into the calculator.
std::string programFaulty(std::string_view fault, Language lang);
std::string cannotTakeProgram(Language lang);
std::string programTooLong(int limit, Language lang);
std::string stepNotKeyable(int step, std::string_view code, std::string_view model, Language lang);
std::string stepNoInstruction(int step, std::string_view code, std::string_view model,
                              Language lang);
std::string programNotLoaded(Language lang);

// The menus of the menu bar around the program's own (titles of the standard
// menus, German and English pairs) and their items.
std::string fileMenu(Language lang);    // "Ablage" / "File"
std::string editMenu(Language lang);    // "Bearbeiten" / "Edit"
std::string viewMenu(Language lang);    // "Darstellung" / "View"
std::string windowMenu(Language lang);  // "Fenster" / "Window"
std::string helpMenu(Language lang);    // "Hilfe" / "Help"
std::string copy(Language lang);
std::string paste(Language lang);
std::string minimize(Language lang);
std::string settingsItem(Language lang);  // "Einstellungen …" / "Settings …"
std::string settingsTitle(Language lang);

// The "ROM files …" window: which ROM files were found and where they go.
std::string romFilesItem(Language lang);  // "ROM-Dateien …" / "ROM files …"
std::string romFilesTitle(Language lang);
std::string romFilesInfo(Language lang);
std::string romFound(Language lang);
std::string romMissing(Language lang);
std::string romUnusable(Language lang);  // a file of that name holds no ROM image
std::string romFolder(Language lang);
std::string romRestart(Language lang);
std::string openFolder(Language lang);
std::string close(Language lang);
// Which models run without ROM files, as a sentence naming each model
// ("HP-25"); empty when there are none.
std::string runWithoutROM(const std::vector<std::string>& modelNames, Language lang);
// The hint over the dark display of a model that cannot run: "HP22.obj not
// found — ROM files …".
std::string romHint(std::string_view romFile, Language lang);

// The first-start hint over the case: how to open the menu, where the window
// buttons are, and that a click hides it.
std::string menuHint(Language lang);

// Opening a folder in the file browser failed; the folder's path follows the
// informative text.
std::string folderNotOpened(Language lang);
std::string folderNotOpenedInfo(Language lang);

// The disabled first line of an empty "Load application" submenu; the folders
// looked in follow it, one a line.
std::string noApplications(Language lang);
// Above the folders of the ROM files window, in the order they are searched.
std::string romSearchPlaces(Language lang);

// Why Copy or Paste did nothing, shown briefly by the display.
std::string copyNoNumber(Language lang);
std::string copyError(Language lang);
// `clipboard` is the pasted text (shortened by the caller).
std::string pasteRefused(std::string_view clipboard, std::string_view modelName, Language lang);

// Help ▸ Keyboard: which computer key presses which calculator key.
std::string keyboardItem(Language lang);  // "Tastatur …" / "Keyboard …"
std::string keyboardTitle(std::string_view modelName, Language lang);
std::string keyboardIntro(std::string_view modelName, Language lang);
std::string computerKeyHeader(Language lang);
std::string calculatorKeyHeader(Language lang);
// The names of computer keys that type no character.
std::string returnKeyName(Language lang);
std::string keypadEnterName(Language lang);
std::string backspaceKeyName(Language lang);
std::string deleteKeyName(Language lang);
std::string spaceKeyName(Language lang);
// The line of a key's tooltip that names the computer keys pressing it:
// "Key: s", "Keys: Return, Enter".
std::string computerKeysLine(std::string_view keys, bool several, Language lang);

// Programs ▸ Delete program: the submenu of the user's programs to delete.
std::string deleteProgram(Language lang);
// The informative text of its confirmation (the question is deleteQuestion).
std::string deleteProgramInfo(Language lang);

// The web page: its menu button, listings from and to files, ROM files
// kept in the browser.
std::string webMenu(Language lang);        // "Menü" / "Menu"
std::string importListing(Language lang);  // "Listing öffnen …" / "Open listing …"
std::string exportListing(Language lang);  // "Listing sichern …" / "Save listing …"
std::string dropListing(Language lang);    // what a listing dropped on the page does
std::string chooseProgram(Language lang);  // the choice when a listing holds several programs
std::string romFilesWebInfo(Language lang);
// A ROM object file that holds no ROM image ("HP25.obj").
std::string romNotUsable(std::string_view romFile, Language lang);
std::string closeMenu(Language lang);
// Saving under the name of a saved program: the question and its button.
std::string replaceQuestion(std::string_view name, Language lang);
std::string replace(Language lang);
// The switches as controls: "Power switch", "Mode switch".
std::string powerSwitchName(Language lang);
std::string modeSwitchName(Language lang);
std::string clipboardFailed(Language lang);
std::string pasteUnavailable(Language lang);  // the browser does not let the page read it
std::string copied(std::string_view number, Language lang);
std::string listingCopied(Language lang);
std::string fileUnreadable(Language lang);
// ROM files kept in the browser.
std::string romNotMatched(std::string_view file, Language lang);
std::string romStored(Language lang);
std::string romNone(Language lang);
std::string romChoose(Language lang);
std::string romStorageFull(Language lang);
std::string storageFailed(Language lang);  // the browser would not keep the programs
// A new build of the page waits to take over, and the button that lets it.
std::string updateReady(Language lang);
std::string reloadForUpdate(Language lang);  // "Neu laden" / "Reload"

// Saved programs kept in the key-value store that could not be read, kept
// aside under `asideKey`.
std::string damagedPrograms(std::string_view kind, std::string_view asideKey, Language lang);
// The browser refused to keep continuous memory or programs; said until a
// write succeeds again.
std::string notKeptInBrowser(Language lang);
// The calculator went to another tab of the page, and the button that takes
// it back.
std::string calculatorMovedToTab(std::string_view modelName, Language lang);
std::string takeCalculatorBack(Language lang);
// A file larger than the page reads (`limitMegabytes` MB).
std::string fileTooLarge(std::string_view file, int limitMegabytes, Language lang);
// ROM files given to the page that are refused.
std::string romEmpty(std::string_view file, Language lang);
std::string romTooLarge(std::string_view file, int limitKilobytes, Language lang);
// The search box of a long list of programs.
std::string searchPrograms(Language lang);

}  // namespace brambling::Strings
