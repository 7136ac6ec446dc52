#include "app/calculator_view.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <utility>

#include "app/app_context.h"
#include "app/calculator_accessibility.h"
#include "app/calculator_painting.h"
#include "runtime/engine_settings.h"
#include "app/key_translation.h"
#include "display/display_settings.h"
#include "display/photo.h"
#include "display/photo_assets.h"
#include "display/photo_painting.h"
#include "localization/localization.h"
#include "localization/strings.h"
#include "models/calculator_model.h"
#include "models/key_map.h"
#include "replica/display_format.h"
#include "runtime/app_settings.h"
#include "runtime/calculator_engines.h"
#include "runtime/keyboard_help.h"

namespace brambling {

namespace {

bool isContextClick(const QMouseEvent& event) {
  if (event.button() == Qt::RightButton) return true;
  // Control-click: Control is ControlModifier on Linux and MetaModifier on macOS.
  return event.button() == Qt::LeftButton &&
         (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

}  // namespace

CalculatorView::CalculatorView(AppContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      driver_(context),
      keyboard_([this](int keyCode) { keyboardKeyReleased(keyCode); }) {
  accessibility_ = new CalculatorAccessibility(*this, context_);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);

  currentModelID_ = context_.appSettings().modelID();
  shownModelID_ = model().id;
  currentZoom_ = context_.displaySettings().zoom();

  crossfade_ = new QVariantAnimation(this);
  crossfade_->setDuration(crossfadeMilliseconds);
  crossfade_->setEasingCurve(QEasingCurve::InOutQuad);
  crossfade_->setStartValue(0.0);
  crossfade_->setEndValue(1.0);
  connect(crossfade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    incomingOpacity_ = v.toDouble();
    update();
  });

  for (const CalculatorModel& m : CalculatorModel::all()) {
    Knobs knobs{new QVariantAnimation(this), new QVariantAnimation(this)};
    for (QVariantAnimation* a : {knobs.power, knobs.mode}) {
      a->setDuration(knobMilliseconds);
      a->setEasingCurve(QEasingCurve::OutQuad);
      connect(a, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    knobs_.emplace(m.id, knobs);
  }
  updateKnobTargets(false);

  subscriptions_.push_back(context_.appSettings().subscribe([this] { onModelChanged(); }));
  subscriptions_.push_back(context_.engineSettings().subscribe([this] { onEngineChanged(); }));
  subscriptions_.push_back(
      context_.displaySettings().subscribe([this] { onDisplaySettingsChanged(); }));
  subscriptions_.push_back(context_.engines().subscribe([this] { onEngineStateChanged(); }));
  subscriptions_.push_back(context_.localization().subscribe([this] { update(); }));

  updateActiveCalculator();
}

CalculatorView::~CalculatorView() {
  // Before the engine driver lets go of every engine.
  subscriptions_.clear();
}

const CalculatorModel& CalculatorView::model() const { return context_.appSettings().model(); }

double CalculatorView::scale() const { return Photo::scale(context_.displaySettings().zoom()); }

bool CalculatorView::usingMicrocode() const { return driver_.usingMicrocode(); }

Engine& CalculatorView::engine() const { return driver_.engine(); }

void CalculatorView::updateActiveCalculator() {
  driver_.activateServingEngine();
  onEngineStateChanged();
}

DisplayRow CalculatorView::displayCells() const { return context_.engines().displayCells(model()); }

std::string CalculatorView::displayText() const { return replica::cellsText(displayCells()); }

void CalculatorView::fillContextMenu(QMenu& menu) {
  // One exclusive choice, shown as radio items like Engine, Display and Size.
  const std::string& chosen = context_.appSettings().modelID();
  auto* group = new QActionGroup(&menu);
  for (const CalculatorModel& m : CalculatorModel::all()) {
    QAction* action = menu.addAction(QString::fromStdString(m.name));
    action->setCheckable(true);
    action->setChecked(m.id == chosen);
    group->addAction(action);
    const std::string id = m.id;
    connect(action, &QAction::triggered, this, [this, id] { context_.appSettings().setModelID(id); });
  }
  if (menuExtension_) menuExtension_(menu);
}

bool CalculatorView::canRun(const CalculatorModel& m) const {
  return context_.engines().canRun(m);
}

QString CalculatorView::romHintText() const {
  const CalculatorModel& m = model();
  if (canRun(m)) return {};
  return QString::fromStdString(
      Strings::romHint(m.romFile, context_.localization().effectiveLanguage()));
}

QFont CalculatorView::romHintFont() const {
  return CalculatorPainting::romHintFont(font(), scale(), hintHovered_);
}

QRectF CalculatorView::romHintRect() const {
  return CalculatorPainting::romHintRect(romHintText(), romHintFont(), scale());
}

QPointF CalculatorView::keyCenter(int keyCode) const { return keyWidgetRect(keyCode).center(); }

QPointF CalculatorView::powerSwitchCenter() const {
  return toQRect(Photo::placed(Photo::powerSwitchArea, scale())).center();
}

QPointF CalculatorView::modeSwitchCenter() const {
  return toQRect(Photo::placed(Photo::modeSwitchArea, scale())).center();
}

double CalculatorView::powerKnobX(const CalculatorModel& m) const {
  return knobs_.at(m.id).power->currentValue().toDouble();
}

double CalculatorView::modeKnobX(const CalculatorModel& m) const {
  return knobs_.at(m.id).mode->currentValue().toDouble();
}

PointF CalculatorView::faceplatePoint(QPointF p) const {
  return Photo::faceplatePoint({p.x(), p.y()}, scale());
}

std::optional<int> CalculatorView::keyAt(QPointF p) const {
  return Photo::keyCodeAt(faceplatePoint(p));
}

CalculatorView::SwitchArea CalculatorView::switchAt(QPointF p) const {
  const PointF f = faceplatePoint(p);
  if (Photo::powerSwitchArea.contains(f)) return SwitchArea::power;
  if (Photo::modeSwitchArea.contains(f)) return SwitchArea::mode;
  return SwitchArea::none;
}

QRectF CalculatorView::ledRect() const {
  return CalculatorPainting::ledRect(paintedCells_, context_.displaySettings().style(),
                                     context_.displaySettings().zoom());
}

QRectF CalculatorView::keyWidgetRect(int keyCode) const {
  const auto rect = Photo::keyRectForCode(keyCode);
  if (!rect) return {};
  return toQRect(Photo::placed(*rect, scale()));
}

void CalculatorView::pressKey(int keyCode) {
  clearNotice();
  driver_.pressKey(keyCode);
}

void CalculatorView::releaseKey() { driver_.releaseKey(); }

bool CalculatorView::powerOn() const { return driver_.powerOn(); }

bool CalculatorView::modeSwitchRight() const { return driver_.modeSwitchRight(); }

void CalculatorView::strokeKey(int keyCode) {
  if (mouseKey_ || keyboardKey()) return;  // a key is held already
  pressKey(keyCode);
  // Only the latest stroke lets go, so a quick second one is held as long.
  const int stroke = ++strokes_;
  QTimer::singleShot(strokeMilliseconds, this, [this, stroke] {
    if (stroke == strokes_ && !mouseKey_ && !keyboardKey()) releaseKey();
  });
}

void CalculatorView::clickPowerSwitch() { driver_.clickPowerSwitch(); }

void CalculatorView::clickModeSwitch() { driver_.clickModeSwitch(); }

void CalculatorView::showContextMenu(QPoint globalPosition) {
  // The menu takes the mouse, so the release of a left button held on a key
  // or switch never reaches us: let go of it now.
  if (const auto key = std::exchange(mouseKey_, std::nullopt)) {
    releaseKey();
    update(keyWidgetRect(*key).toAlignedRect());
  }
  armedSwitch_ = SwitchArea::none;
  manualDragOffset_.reset();
  QMenu menu(this);
  fillContextMenu(menu);
  menu.exec(globalPosition);
}

void CalculatorView::startWindowDrag(QMouseEvent* event) {
  QWidget* top = window();
  if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove()) return;
  // Without a window manager that moves windows for us, follow the pointer.
  manualDragOffset_ = event->globalPosition().toPoint() - top->pos();
}

void CalculatorView::mousePressEvent(QMouseEvent* event) {
  if (isContextClick(*event)) {
    showContextMenu(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  const QPointF p = event->position();
  if (romFilesOpener_ && romHintRect().contains(p)) {
    // After the press, so the window opens with the mouse let go.
    QTimer::singleShot(0, this, [this] {
      if (romFilesOpener_) romFilesOpener_();
    });
    return;
  }
  if (const auto key = keyAt(p)) {
    if (mouseKey_) return;  // one press per touch
    mouseKey_ = key;
    pressKey(*key);
    update(keyWidgetRect(*key).toAlignedRect());
    return;
  }
  armedSwitch_ = switchAt(p);
  if (armedSwitch_ == SwitchArea::none) startWindowDrag(event);
}

void CalculatorView::mouseMoveEvent(QMouseEvent* event) {
  if (manualDragOffset_) {
    window()->move(event->globalPosition().toPoint() - *manualDragOffset_);
    return;
  }
  setOptionDown((event->modifiers() & Qt::AltModifier) != 0);
  setHoveredKey(keyAt(event->position()));
  setHintHovered(romFilesOpener_ && romHintRect().contains(event->position()));
}

void CalculatorView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  manualDragOffset_.reset();
  if (mouseKey_) {
    const int key = *mouseKey_;
    mouseKey_.reset();
    releaseKey();
    update(keyWidgetRect(key).toAlignedRect());
  }
  const SwitchArea armed = std::exchange(armedSwitch_, SwitchArea::none);
  if (armed != SwitchArea::none && armed == switchAt(event->position())) {
    if (armed == SwitchArea::power) {
      clickPowerSwitch();
    } else {
      clickModeSwitch();
    }
  }
}

void CalculatorView::leaveEvent(QEvent* event) {
  setHoveredKey(std::nullopt);
  setHintHovered(false);
  QWidget::leaveEvent(event);
}

void CalculatorView::contextMenuEvent(QContextMenuEvent* event) {
  // Mouse clicks open the menu on press; this is the keyboard's menu key.
  if (event->reason() != QContextMenuEvent::Keyboard) return;
  showContextMenu(mapToGlobal(rect().center()));
}

void CalculatorView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Alt) setOptionDown(true);
  if (accessibility_->keyPress(*event)) {
    event->accept();
    return;
  }
  if (hasCommandModifier(*event)) {
    event->ignore();
    return;
  }
  // Space or Return on a key with the keyboard focus presses that key.
  auto code = accessibility_->focusedKeyFor(*event);
  if (!code) code = KeyMap::code(keyEventFrom(*event), model());
  if (!code) {
    event->ignore();
    return;
  }
  event->accept();
  const KeyboardRepeatFilter::Press press = keyboard_.press(*event, *code);
  if (!press.pressesKey) return;  // a repeat: the key stays held
  if (press.replacedKey) update(keyWidgetRect(*press.replacedKey).toAlignedRect());
  pressKey(*code);
  update(keyWidgetRect(*code).toAlignedRect());
}

void CalculatorView::keyboardKeyReleased(int keyCode) {
  releaseKey();
  update(keyWidgetRect(keyCode).toAlignedRect());
}

void CalculatorView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Alt) setOptionDown(false);
  if (keyboard_.release(*event)) {
    event->accept();
    return;
  }
  const bool ours =
      !hasCommandModifier(*event) && KeyMap::code(keyEventFrom(*event), model()).has_value();
  event->setAccepted(ours);
}

void CalculatorView::focusOutEvent(QFocusEvent* event) {
  keyboard_.finishRelease();
  QWidget::focusOutEvent(event);
}

bool CalculatorView::focusNextPrevChild(bool next) {
  accessibility_->moveFocus(next);
  return true;
}

bool CalculatorView::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate) setOptionDown(false);
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = keyToolTip(help->pos());
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this, keyWidgetRect(*keyAt(help->pos())).toAlignedRect());
    }
    return true;
  }
  return QWidget::event(event);
}

QString CalculatorView::keyToolTip(QPointF widgetPoint) const {
  const auto key = keyAt(widgetPoint);
  if (!key) return {};
  return QString::fromStdString(
      KeyboardHelp::tooltip(model(), *key, context_.localization().effectiveLanguage()));
}

void CalculatorView::clearNotice() {
  if (notice_.isEmpty()) return;
  if (QToolTip::isVisible() && QToolTip::text() == notice_) QToolTip::hideText();
  notice_.clear();
}

void CalculatorView::showNotice(const QString& text) {
  notice_ = text;
  // Just below the display window, where the eye is.
  const QRectF display = toQRect(Photo::placed(Photo::displayWindow, scale()));
  const QPoint where = mapToGlobal(QPoint(qRound(display.left()), qRound(display.bottom())));
  QToolTip::showText(where, text, this, display.toAlignedRect(), noticeMilliseconds);
  flashing_ = true;
  update(display.toAlignedRect());
  QTimer::singleShot(flashMilliseconds, this, [this] {
    flashing_ = false;
    update();
  });
}

void CalculatorView::setOptionDown(bool down) {
  if (down == optionDown_) return;
  optionDown_ = down;
  if (context_.displaySettings().showKeyLabels()) update();
}

void CalculatorView::setHoveredKey(std::optional<int> key) {
  if (key == hoveredKey_) return;
  const auto previous = std::exchange(hoveredKey_, key);
  if (!context_.displaySettings().showKeyLabels()) return;
  if (previous) update(keyWidgetRect(*previous).toAlignedRect());
  if (key) update(keyWidgetRect(*key).toAlignedRect());
}

void CalculatorView::setHintHovered(bool hovered) {
  if (hovered == hintHovered_) return;
  hintHovered_ = hovered;
  if (hovered) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
  update(romHintRect().toAlignedRect().adjusted(-2, -2, 2, 2));
}

void CalculatorView::onModelChanged() {
  const std::string& id = model().id;
  if (id == currentModelID_) return;
  currentModelID_ = id;
  keyboard_.forget();
  updateActiveCalculator();
  crossfade(id);
}

void CalculatorView::onEngineChanged() {
  updateActiveCalculator();
  update();
}

void CalculatorView::onDisplaySettingsChanged() {
  const int zoom = context_.displaySettings().zoom();
  if (zoom != currentZoom_) {
    currentZoom_ = zoom;
    // The layers are rebuilt at a new size: a key held by the mouse is let go.
    if (mouseKey_) {
      mouseKey_.reset();
      releaseKey();
    }
    armedSwitch_ = SwitchArea::none;
  }
  update();
}

void CalculatorView::onEngineStateChanged() {
  refreshDisplay();
  updateKnobTargets(true);
  driver_.updateTickTimer();
}

void CalculatorView::refreshDisplay() {
  if (accessibility_) accessibility_->engineChanged();
  DisplayRow cells = displayCells();
  if (cells == paintedCells_) return;
  const QRectF before = ledRect();
  paintedCells_ = std::move(cells);
  update(before.united(ledRect()).toAlignedRect());
}

void CalculatorView::updateKnobTargets(bool animate) {
  for (const CalculatorModel& m : CalculatorModel::all()) {
    const Engine& calc = context_.engines().engine(m);
    const Knobs& knobs = knobs_.at(m.id);
    // A model that cannot run shows its switch at OFF.
    const double power = calc.isOn() && canRun(m) ? m.powerKnobOn : m.powerKnobOff;
    const double mode = calc.modeSwitchRight() ? m.modeKnobRight : m.modeKnobLeft;
    for (auto [animation, target] : {std::pair{knobs.power, power}, std::pair{knobs.mode, mode}}) {
      if (animation->endValue().isValid() && animation->endValue().toDouble() == target) continue;
      const QVariant from = animation->currentValue();
      animation->stop();
      animation->setStartValue(animate && from.isValid() ? from.toDouble() : target);
      animation->setEndValue(target);
      animation->start();
      if (!animate) animation->setCurrentTime(animation->duration());
    }
  }
}

void CalculatorView::crossfade(const std::string& id) {
  incomingModelID_ = id;
  incomingOpacity_ = 0;
  crossfade_->stop();
  update();
  QTimer::singleShot(0, this, [this, id] {
    if (incomingModelID_ == id) crossfade_->start();
  });
  QTimer::singleShot(handOverMilliseconds, this, [this, id] {
    if (incomingModelID_ != id) return;
    shownModelID_ = id;
    incomingModelID_.reset();
    update();
  });
}

double CalculatorView::opacity(const CalculatorModel& m) const {
  if (incomingModelID_ && *incomingModelID_ == m.id) return incomingOpacity_;
  return m.id == shownModelID_ ? 1.0 : 0.0;
}

void CalculatorView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  const DisplaySettings& display = context_.displaySettings();
  const CalculatorModel& current = model();

  CalculatorPainting::Frame frame;
  frame.chosen = &current;
  frame.scale = scale();
  frame.zoom = display.zoom();
  frame.style = display.style();
  frame.showKeyLabels = display.showKeyLabels();
  // Incoming faceplate on top of the one shown.
  const auto addFaceplate = [&](const CalculatorModel& m) {
    frame.faceplates.push_back({&m, opacity(m), powerKnobX(m), modeKnobX(m)});
  };
  for (const CalculatorModel& m : CalculatorModel::all()) {
    if (opacity(m) > 0 && !(incomingModelID_ && *incomingModelID_ == m.id)) addFaceplate(m);
  }
  for (const CalculatorModel& m : CalculatorModel::all()) {
    if (incomingModelID_ && *incomingModelID_ == m.id && opacity(m) > 0) addFaceplate(m);
  }
  frame.cells = displayCells();
  frame.romHint = {romHintText(), romHintFont(), romHintRect(), hintHovered_, opacity(current)};
  for (const auto& key : {mouseKey_, keyboardKey()}) {
    if (key) frame.heldKeys.push_back(*key);
  }
  frame.optionDown = optionDown_;
  frame.hoveredKey = hoveredKey_;
  CalculatorPainting::paint(painter, context_.photoAssets(), frame);
  if (flashing_) {
    // A refused command lights the display window for a moment.
    const QRectF display = toQRect(Photo::placed(Photo::displayWindow, scale()));
    painter.fillRect(display, QColor(255, 80, 60, 110));
  }

  accessibility_->paintFocus(painter);

  ++framesPainted_;
  emit framePainted();
}

}  // namespace brambling
