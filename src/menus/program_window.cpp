#include "menus/program_window.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "localization/localization.h"
#include "localization/strings.h"
#include "menus/key_forwarder.h"
#include "menus/program_actions.h"
#include "programs/program_library.h"
#include "programs/program_with_notes.h"
#include "session/session_programs.h"

namespace brambling {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ProgramWindow::ProgramWindow(ProgramSource& source, ProgramActions& programs,
                             Localization& localization, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(source), programs_(programs), localization_(localization) {
  setObjectName("programWindow");
  auto* layout = new QVBoxLayout(this);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  title_ = new QLabel(this);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  title_->setWordWrap(true);
  layout->addWidget(title_);

  notes_ = new QPlainTextEdit(this);
  notes_->setReadOnly(true);
  notes_->setFont(fixed);
  notes_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  notes_->setFixedHeight(QFontMetrics(fixed).lineSpacing() * 9 + 12);
  layout->addWidget(notes_);

  listing_ = new QListWidget(this);
  listing_->setFont(fixed);
  listing_->setSelectionMode(QAbstractItemView::NoSelection);
  listing_->setMinimumHeight(QFontMetrics(fixed).lineSpacing() * 14);
  layout->addWidget(listing_, 1);

  status_ = new QLabel(this);
  status_->setWordWrap(true);
  layout->addWidget(status_);

  auto* buttons = new QDialogButtonBox(this);
  copy_ = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
  close_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(copy_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(text(listingText())); });
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  resize(QFontMetrics(fixed).horizontalAdvance(QString(76, u'0')) + 50, 600);

  runTimer_.setInterval(runRefreshMilliseconds);
  connect(&runTimer_, &QTimer::timeout, this, &ProgramWindow::refresh);

  const auto changed = [this] { scheduleRefresh(); };
  subscriptions_.push_back(source_.subscribe(changed));
  subscriptions_.push_back(programs_.session().subscribeLoaded(changed));
  subscriptions_.push_back(localization_.subscribe(changed));
  refresh();
}

ProgramWindow::~ProgramWindow() = default;

void ProgramWindow::setKeyTarget(QWidget* target) {
  (new KeyForwarder(this, target))->watch();
}

void ProgramWindow::scheduleRefresh() {
  // Many changes in one pass of the event loop (a running program's steps)
  // are read once, and only while the window shows.
  if (refreshPending_ || !isVisible()) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (refreshPending_) refresh();
  });
}

void ProgramWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void ProgramWindow::hideEvent(QHideEvent* event) {
  runTimer_.stop();
  QWidget::hideEvent(event);
}

void ProgramWindow::relabel() {
  const Language lang = localization_.effectiveLanguage();
  copy_->setText(text(Strings::copyListing(lang)));
  close_->setText(text(Strings::close(lang)));
}

void ProgramWindow::refresh() {
  refreshPending_ = false;
  ++refreshes_;
  relabel();
  const Language lang = localization_.effectiveLanguage();
  const CalculatorModel& model = source_.model();
  setWindowTitle(text(Strings::programWindowTitle(model.name, lang)));

  const bool modelChanged = model.id != shownModelID_;
  shownModelID_ = model.id;
  const auto steps = model.programMemory ? source_.readProgram() : std::nullopt;
  if (!steps) {
    shownSteps_.reset();
    listing_->clear();
    notes_->clear();
    notes_->setVisible(false);
    title_->setText(text(model.programMemory ? Strings::programUnavailable(model.name, lang)
                                             : Strings::noProgramMemory(model.name, lang)));
    status_->clear();
    copy_->setEnabled(false);
    runTimer_.stop();
    return;
  }

  const SessionPrograms& programs = programs_.session();
  title_->setText(text(programs.title(model, *steps)));
  notes_->setVisible(true);
  const std::string kept = programs.notes(model);
  const QString notes = text(!kept.empty() ? kept : Strings::noInstructions(lang));
  if (notes_->toPlainText() != notes) notes_->setPlainText(notes);
  copy_->setEnabled(true);

  const std::optional<int> pointer = source_.programPointer();
  // The whole program memory: step 00, the steps in use, then the empty ones.
  if (modelChanged || steps != shownSteps_) {
    shownSteps_ = steps;
    listing_->clear();
    for (const std::string& line : ProgramLibrary::memoryLines(*steps, *model.programMemory)) {
      listing_->addItem(text(line));
    }
  }
  const QBrush highlight = palette().highlight();
  const QBrush highlightText = palette().highlightedText();
  for (int row = 0; row < listing_->count(); ++row) {
    QListWidgetItem* item = listing_->item(row);
    const bool current = pointer && *pointer == row;
    item->setBackground(current ? highlight : QBrush());
    item->setForeground(current ? highlightText : QBrush());
    if (current) listing_->scrollToItem(item);
  }

  const bool running = source_.isRunning();
  status_->setText(running && !pointer ? text(Strings::stepUnknown(lang)) : QString());
  if (running && isVisible()) {
    if (!runTimer_.isActive()) runTimer_.start();
  } else {
    runTimer_.stop();
  }
}

QStringList ProgramWindow::lines() const {
  QStringList result;
  for (int row = 0; row < listing_->count(); ++row) result << listing_->item(row)->text();
  return result;
}

std::optional<int> ProgramWindow::highlightedRow() const {
  const QBrush highlight = palette().highlight();
  for (int row = 0; row < listing_->count(); ++row) {
    if (listing_->item(row)->background() == highlight) return row;
  }
  return std::nullopt;
}

std::string ProgramWindow::listingText() const {
  const CalculatorModel& model = source_.model();
  if (!model.programMemory || !shownSteps_) return {};
  return programs_.session().listingText(model, *shownSteps_);
}

}  // namespace brambling
