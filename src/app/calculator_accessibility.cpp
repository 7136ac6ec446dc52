#include "app/calculator_accessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "app/accessible_parts.h"
#include "app/app_context.h"
#include "app/calculator_view.h"
#include "engine/engine.h"
#include "app/key_translation.h"
#include "display/faceplate.h"
#include "display/photo.h"
#include "display/photo_painting.h"
#include "localization/localization.h"
#include "localization/spoken_text.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "runtime/app_settings.h"
#include "runtime/key_speech.h"
#include "runtime/spoken_display.h"

namespace brambling {

namespace {

using Part = CalculatorAccessibility::Part;
constexpr int partCount = CalculatorAccessibility::partCount;
constexpr int firstKeyPart = 3;

std::vector<int> keysInOrder() {
  std::vector<int> keys;
  for (const auto& row : Keyboard::rows) keys.insert(keys.end(), row.begin(), row.end());
  return keys;
}

const std::vector<int>& keyOrder() {
  static const std::vector<int> keys = keysInOrder();
  return keys;
}

}  // namespace

Part CalculatorAccessibility::part(int index) {
  switch (index) {
    case 0: return {Part::Kind::display};
    case 1: return {Part::Kind::power};
    case 2: return {Part::Kind::mode};
    default: return {Part::Kind::key, keyOrder().at(static_cast<std::size_t>(index - firstKeyPart))};
  }
}

std::optional<int> CalculatorAccessibility::indexOfKey(int keyCode) {
  const auto& keys = keyOrder();
  const auto it = std::find(keys.begin(), keys.end(), keyCode);
  if (it == keys.end()) return std::nullopt;
  return firstKeyPart + static_cast<int>(it - keys.begin());
}

CalculatorAccessibility::CalculatorAccessibility(CalculatorView& view, AppContext& context)
    : QObject(&view), view_(view), context_(context) {
  installAccessibleParts();

  settleTimer_.setSingleShot(true);
  settleTimer_.setInterval(settleMilliseconds);
  connect(&settleTimer_, &QTimer::timeout, this, &CalculatorAccessibility::announceDisplay);
  subscriptions_.push_back(context_.appSettings().subscribe([this] {
    if (focused_ && !isShown(*focused_)) setFocusedPart(std::nullopt);
    partsRenamed();
  }));
  subscriptions_.push_back(context_.localization().subscribe([this] { partsRenamed(); }));
}

CalculatorAccessibility::~CalculatorAccessibility() = default;

void CalculatorAccessibility::setFocusedPart(std::optional<int> index) {
  if (index && (*index < 0 || *index >= partCount || !isShown(*index))) return;
  if (index == focused_) return;
  focused_ = index;
  view_.update();
  if (!listening() || !view_.hasFocus()) return;
  if (focused_) {
    emitPartEvent(*focused_, QAccessible::Focus);
  } else {
    QAccessibleEvent event(&view_, QAccessible::Focus);
    send(event);
  }
}

void CalculatorAccessibility::moveFocus(bool forward) {
  int index = focused_ ? *focused_ : (forward ? -1 : partCount);
  for (int step = 0; step < partCount; ++step) {
    index = (index + (forward ? 1 : -1) + partCount) % partCount;
    if (isShown(index)) {
      setFocusedPart(index);
      return;
    }
  }
}

bool CalculatorAccessibility::keyPress(const QKeyEvent& event) {
  if (!focused_ || hasCommandModifier(event)) return false;
  if (event.key() == Qt::Key_Escape) {
    setFocusedPart(std::nullopt);
    return true;
  }
  const Part::Kind kind = part(*focused_).kind;
  const bool onSwitch = kind == Part::Kind::power || kind == Part::Kind::mode;
  if (onSwitch && (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return)) {
    if (!event.isAutoRepeat()) activate(*focused_);
    return true;
  }
  return false;
}

std::optional<int> CalculatorAccessibility::focusedKeyFor(const QKeyEvent& event) const {
  if (!focused_ || part(*focused_).kind != Part::Kind::key) return std::nullopt;
  if (hasCommandModifier(event)) return std::nullopt;
  if (event.key() != Qt::Key_Space && event.key() != Qt::Key_Return) return std::nullopt;
  return part(*focused_).keyCode;
}

void CalculatorAccessibility::paintFocus(QPainter& painter) const {
  if (!focused_ || !view_.hasFocus()) return;
  const double s = view_.scale();
  const QRectF ring = rect(*focused_).adjusted(-2 * s, -2 * s, 2 * s, 2 * s);
  painter.save();
  painter.setOpacity(1);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0x5a, 0xa8, 0xff), 2 * s));
  painter.drawRoundedRect(ring, 3 * s, 3 * s);
  painter.restore();
}

bool CalculatorAccessibility::isShown(int index) const {
  if (index < 0 || index >= partCount) return false;
  if (part(index).kind == Part::Kind::mode) return model().hasModeSwitch();
  return true;
}

std::string CalculatorAccessibility::name(int index) const {
  const Language lang = context_.localization().effectiveLanguage();
  const CalculatorModel& m = model();
  const Part p = part(index);
  switch (p.kind) {
    case Part::Kind::display: return displayReading();
    case Part::Kind::power: return SpokenText::powerSwitch(view_.powerOn(), lang);
    case Part::Kind::mode: {
      if (!m.modeSwitchLabels) return {};
      const auto& labels = *m.modeSwitchLabels;
      return SpokenText::modeSwitch(view_.modeSwitchRight() ? labels.right : labels.left, lang);
    }
    case Part::Kind::key: break;
  }
  return KeySpeech::name(m, p.keyCode, lang);
}

std::string CalculatorAccessibility::description(int index) const {
  const Language lang = context_.localization().effectiveLanguage();
  const Part p = part(index);
  if (p.kind == Part::Kind::display) return SpokenText::display(lang);
  if (p.kind != Part::Kind::key) return {};
  return KeySpeech::description(model(), p.keyCode, lang);
}

QRectF CalculatorAccessibility::rect(int index) const {
  const double s = view_.scale();
  const Part p = part(index);
  switch (p.kind) {
    case Part::Kind::display: return toQRect(Photo::placed(Photo::displayWindow, s));
    case Part::Kind::power: return toQRect(Photo::placed(Photo::powerSwitchArea, s));
    case Part::Kind::mode: return toQRect(Photo::placed(Photo::modeSwitchArea, s));
    case Part::Kind::key: return view_.keyWidgetRect(p.keyCode);
  }
  return {};
}

bool CalculatorAccessibility::isChecked(int index) const {
  switch (part(index).kind) {
    case Part::Kind::power: return view_.powerOn();
    case Part::Kind::mode: return view_.modeSwitchRight();
    default: return false;
  }
}

void CalculatorAccessibility::activate(int index) {
  if (!isShown(index)) return;
  const Part p = part(index);
  switch (p.kind) {
    case Part::Kind::display: return;
    case Part::Kind::power: view_.clickPowerSwitch(); return;
    case Part::Kind::mode: view_.clickModeSwitch(); return;
    case Part::Kind::key: view_.strokeKey(p.keyCode); return;
  }
}

const CalculatorModel& CalculatorAccessibility::model() const {
  return context_.appSettings().model();
}

std::string CalculatorAccessibility::viewName() const { return model().name; }

std::string CalculatorAccessibility::viewDescription() const {
  return SpokenText::keyboardHelp(context_.localization().effectiveLanguage());
}

std::string CalculatorAccessibility::displayReading() const {
  return SpokenDisplay::read(view_.displayCells(), view_.engine().isProgramMode(),
                             context_.localization().effectiveLanguage());
}

void CalculatorAccessibility::engineChanged() {
  DisplayRow cells = view_.displayCells();
  if (cells != cells_) {
    cells_ = std::move(cells);
    settleTimer_.start();
  }
  const bool on = view_.powerOn();
  const bool right = view_.modeSwitchRight();
  const bool powerMoved = powerOn_ && *powerOn_ != on;
  const bool modeMoved = modeRight_ && *modeRight_ != right;
  powerOn_ = on;
  modeRight_ = right;
  if (!listening()) return;
  for (const auto& [moved, index] : {std::pair{powerMoved, 1}, std::pair{modeMoved, 2}}) {
    if (!moved) continue;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&view_);
    QAccessibleStateChangeEvent stateEvent(view->child(index), changed);
    send(stateEvent);
    emitPartEvent(index, QAccessible::NameChanged);
  }
}

void CalculatorAccessibility::announceDisplay() {
  // A blank display (switched off, or a program running) is never
  // announced; what shows after it is, even when it is what showed before.
  if (SpokenDisplay::isBlank(cells_)) {
    announced_.clear();
    return;
  }
  const std::string reading = displayReading();
  if (reading == announced_) return;
  announced_ = reading;
  // The display's name is its reading, as a label's is its text; a value
  // change would mean a numeric value to the AT-SPI bridge.
  if (listening()) emitPartEvent(0, QAccessible::NameChanged);
}

void CalculatorAccessibility::partsRenamed() {
  if (!listening()) return;
  QAccessibleEvent viewEvent(&view_, QAccessible::NameChanged);
  send(viewEvent);
  for (int i = 0; i < partCount; ++i) {
    emitPartEvent(i, QAccessible::NameChanged);
    emitPartEvent(i, QAccessible::DescriptionChanged);
  }
}

bool CalculatorAccessibility::listening() const {
  return sink_ || QAccessible::isActive();
}

void CalculatorAccessibility::send(QAccessibleEvent& event) const {
  if (sink_) {
    sink_(event);
  } else {
    QAccessible::updateAccessibility(&event);
  }
}

void CalculatorAccessibility::emitPartEvent(int index, QAccessible::Event type) const {
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&view_);
  if (!view) return;
  QAccessibleEvent event(view->child(index), type);
  send(event);
}

}  // namespace brambling
