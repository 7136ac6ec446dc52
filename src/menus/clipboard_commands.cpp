#include "menus/clipboard_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include "models/calculator_model.h"
#include "runtime/display_number.h"

namespace brambling::ClipboardCommands {

bool copy(const DisplayRow& cells) {
  const auto text = DisplayNumber::copyText(cells);
  if (!text) return false;
  QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
  return true;
}

bool paste(const CalculatorModel& model, const std::function<void(int)>& press) {
  const QString text = QGuiApplication::clipboard()->text();
  const auto keys = DisplayNumber::pasteKeys(text.toStdString(), DisplayNumber::keyboardTraits(model));
  if (!keys) return false;
  for (const int key : *keys) press(key);
  return true;
}

}  // namespace brambling::ClipboardCommands
