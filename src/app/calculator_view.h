#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/engine_driver.h"
#include "app/keyboard_repeat_filter.h"
#include "display/geometry.h"
#include "engine/display_cell.h"
#include "platform/observable.h"

class QKeyEvent;
class QMenu;
class QVariantAnimation;

namespace brambling {

class AppContext;
class CalculatorAccessibility;
class Engine;
struct CalculatorModel;

// The whole content of the calculator window: the faceplate of the chosen
// model with its working display, keys, power switch and mode switch.
//
// It gets the engine that serves the model from the engine choice and drives
// it through the engine interface alone (see EngineDriver): mouse clicks and
// computer keys go to it, a held computer key's auto-repeat filtered out (see
// KeyboardRepeatFilter). It paints each frame with CalculatorPainting,
// cross-fades the faceplate when the model changes and offers the model
// context menu. A left press on the faceplate outside keys and switches drags
// the window.
class CalculatorView : public QWidget {
  Q_OBJECT

 public:
  // Adds items to the context menu after the model items (the program items
  // and, on Linux, the menu bar's commands).
  using MenuExtension = std::function<void(QMenu& menu)>;

  static constexpr int tickMilliseconds = EngineDriver::tickMilliseconds;
  static constexpr int knobMilliseconds = 120;
  static constexpr int crossfadeMilliseconds = 600;
  static constexpr int handOverMilliseconds = 650;
  // How long the release of a computer key waits for the press that would
  // make it an auto-repeat (X11 sends a held key's repeats as release/press
  // pairs with one timestamp).
  static constexpr int keyReleaseGraceMilliseconds = KeyboardRepeatFilter::releaseGraceMilliseconds;
  // How long a key stroke without the mouse holds the key.
  static constexpr int strokeMilliseconds = 200;

  explicit CalculatorView(AppContext& context, QWidget* parent = nullptr);
  ~CalculatorView() override;

  // Window points per photograph point at the current zoom.
  double scale() const;

  // The microcode engine serves the chosen model (always for models without
  // a replica; for the others when chosen and the ROM is there).
  bool usingMicrocode() const;
  // The engine that serves the chosen model.
  Engine& engine() const;
  // Activates the chosen model's serving engine when it can run and every
  // other one not; releases every held key.
  void updateActiveCalculator();
  // The engine on screen that can run; none for a model that cannot.
  Engine* activeEngine() const { return driver_.activeEngine(); }
  // The 60 Hz timer runs (only while the active engine wants ticks).
  bool isTicking() const { return driver_.isTicking(); }

  // The cells of the engine in use, and as text ("." after a lit point).
  DisplayRow displayCells() const;
  std::string displayText() const;

  // The model context menu, built afresh: the seven models as radio items
  // with the chosen one checked, then whatever the extension adds.
  void setMenuExtension(MenuExtension extension) { menuExtension_ = std::move(extension); }
  void fillContextMenu(QMenu& menu);

  // A model that cannot run (no ROM image and no replica) shows a hint over
  // its dark display; clicking it calls `open` (the ROM files window).
  void setROMFilesOpener(std::function<void()> open) { romFilesOpener_ = std::move(open); }
  bool canRun(const CalculatorModel& model) const;
  // Where the hint is, in widget coordinates; empty while the model runs.
  QRectF romHintRect() const;
  QString romHintText() const;

  // Where things are, in widget coordinates (for tests and the window).
  QPointF keyCenter(int keyCode) const;
  QPointF powerSwitchCenter() const;
  QPointF modeSwitchCenter() const;

  const std::string& shownModelID() const { return shownModelID_; }
  const std::optional<std::string>& incomingModelID() const { return incomingModelID_; }
  double incomingOpacity() const { return incomingOpacity_; }
  std::optional<int> hoveredKey() const { return hoveredKey_; }
  std::optional<int> keyboardKey() const { return keyboard_.heldKey(); }
  bool optionDown() const { return optionDown_; }
  // The knob's current left edge (faceplate points) as drawn, mid-animation too.
  double powerKnobX(const CalculatorModel& model) const;
  double modeKnobX(const CalculatorModel& model) const;

  // Keyboard focus on the calculator's parts and what assistive technology
  // sees of them.
  CalculatorAccessibility& accessibility() const { return *accessibility_; }
  // For that: the switch positions, and a key stroke or a switch click
  // without the mouse.
  bool powerOn() const;
  bool modeSwitchRight() const;
  void strokeKey(int keyCode);
  void clickPowerSwitch();
  void clickModeSwitch();
  // Where the key with this code lies in the widget; empty for no key.
  QRectF keyWidgetRect(int keyCode) const;

  // Tells the user something briefly by the display: a tooltip under it and
  // a short flash of its window (a refused Copy or Paste says why).
  void showNotice(const QString& text);
  // Takes the notice away: the next successful paste or key has made it stale.
  void clearNotice();
  // The notice shown now; empty before the first and once cleared.
  const QString& notice() const { return notice_; }
  bool flashing() const { return flashing_; }
  static constexpr int noticeMilliseconds = 4000;
  static constexpr int flashMilliseconds = 250;

  // The tooltip of the key at a point: its legend and the computer keys that
  // press it; empty off the keys.
  QString keyToolTip(QPointF widgetPoint) const;

  // Counts painted frames; the first one ends the start-up measurement.
  int framesPainted() const { return framesPainted_; }

 signals:
  void framePainted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;

 private:
  struct Knobs {
    QVariantAnimation* power = nullptr;
    QVariantAnimation* mode = nullptr;
  };
  enum class SwitchArea { none, power, mode };

  const CalculatorModel& model() const;
  PointF faceplatePoint(QPointF widgetPoint) const;
  std::optional<int> keyAt(QPointF widgetPoint) const;
  SwitchArea switchAt(QPointF widgetPoint) const;
  QRectF ledRect() const;
  QFont romHintFont() const;
  void setHintHovered(bool hovered);

  void pressKey(int keyCode);
  void releaseKey();
  void keyboardKeyReleased(int keyCode);
  void showContextMenu(QPoint globalPosition);
  void startWindowDrag(QMouseEvent* event);

  void onModelChanged();
  void onEngineChanged();
  void onDisplaySettingsChanged();
  void onEngineStateChanged();
  void crossfade(const std::string& id);
  double opacity(const CalculatorModel& model) const;
  void setOptionDown(bool down);
  void setHoveredKey(std::optional<int> key);
  void updateKnobTargets(bool animate);
  void refreshDisplay();

  AppContext& context_;
  CalculatorAccessibility* accessibility_ = nullptr;
  std::vector<Subscription> subscriptions_;

  EngineDriver driver_;
  KeyboardRepeatFilter keyboard_;
  QVariantAnimation* crossfade_ = nullptr;
  std::map<std::string, Knobs> knobs_;

  std::string currentModelID_;
  int currentZoom_ = 0;
  std::optional<int> hoveredKey_;
  bool optionDown_ = false;
  std::string shownModelID_;
  std::optional<std::string> incomingModelID_;
  double incomingOpacity_ = 0;

  std::optional<int> mouseKey_;
  int strokes_ = 0;
  SwitchArea armedSwitch_ = SwitchArea::none;
  std::optional<QPoint> manualDragOffset_;
  DisplayRow paintedCells_;

  MenuExtension menuExtension_;
  std::function<void()> romFilesOpener_;
  bool hintHovered_ = false;
  QString notice_;
  bool flashing_ = false;
  int framesPainted_ = 0;
};

}  // namespace brambling
