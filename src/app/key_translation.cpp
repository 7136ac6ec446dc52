#include "app/key_translation.h"

#include <QKeyEvent>

namespace brambling {

KeyEvent keyEventFrom(const QKeyEvent& event) {
  KeyEvent result;
  switch (event.key()) {
    case Qt::Key_Return:
      result.identity = KeyEvent::Identity::returnKey;
      break;
    case Qt::Key_Enter:
      result.identity = KeyEvent::Identity::keypadEnter;
      break;
    case Qt::Key_Backspace:
      result.identity = KeyEvent::Identity::deleteBackward;
      break;
    case Qt::Key_Delete:
      result.identity = KeyEvent::Identity::deleteForward;
      break;
    default:
      break;
  }
  result.characters = event.text().toStdU32String();
  return result;
}

bool hasCommandModifier(const QKeyEvent& event) {
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

}  // namespace brambling
