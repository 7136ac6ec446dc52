#include "menus/clipboard_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include "localization/strings.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "runtime/display_number.h"

namespace brambling::ClipboardCommands {

Outcome copy(const DisplayRow& cells, Language lang) {
  const auto text = DisplayNumber::copyText(cells);
  if (!text) {
    return {DisplayNumber::showsError(cells) ? Strings::copyError(lang) : Strings::copyNoNumber(lang)};
  }
  QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
  return {};
}

Outcome paste(const CalculatorModel& model, bool entryInProgress,
              const std::function<void(int)>& press, Language lang, const DisplayRow& cells) {
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  const auto keys = DisplayNumber::pasteStrokes(text, model, cells, entryInProgress, lang);
  if (!keys) return {Strings::pasteRefused(DisplayNumber::quotedForRefusal(text), model.name, lang)};
  for (const int key : *keys) press(key);
  return {};
}

bool mayBeTypingNumber(std::optional<int> lastKey) {
  return lastKey && KeyCode::isNumberEntry(*lastKey);
}

}  // namespace brambling::ClipboardCommands
