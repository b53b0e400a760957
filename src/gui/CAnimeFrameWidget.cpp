/*
 * Builds the animation window's control bar and keeps it in step with the frame's CAnimeBar model
 * in both directions. Each control's user signal calls the matching bar method. The bar calls back
 * through the sink interface, and BarChanged copies every bar value into the controls with their
 * signals blocked, so the refresh does not echo back into the bar. BarGone clears the bar pointer,
 * after which every handler does nothing.
 */
#include "gui/CAnimeFrameWidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/CAnimeViewWidget.h"
#include "obj/AnimeData.h"
#include "obj/CAnimeChildFrm.h"
#include "obj/CObjAnimeView.h"

namespace zq {
namespace {

// The list's lines become the model's; the chosen line follows (-1: none).
void ShowLines(QComboBox* box, const std::vector<std::string>& lines, int chosen) {
  // Blocking keeps the refill and the index change from reaching the handlers connected in the
  // constructor.
  const QSignalBlocker block(box);
  bool same = box->count() == int(lines.size());
  for (int i = 0; same && i < box->count(); ++i) same = box->itemText(i).toStdString() == lines[size_t(i)];
  // Rebuilding only when some line differs leaves an unchanged list, and any open popup, alone.
  if (!same) {
    box->clear();
    for (const std::string& l : lines) box->addItem(QString::fromStdString(l));
  }
  // An index outside the list, such as -1 or an old index after the list shrank, clears the choice
  // rather than picking a wrong line.
  box->setCurrentIndex(chosen >= 0 && chosen < box->count() ? chosen : -1);
}

void ShowValue(QSpinBox* box, int value) {
  // Without the blocker, setValue would emit valueChanged and send the shown value back to the bar
  // as if it were an edit.
  const QSignalBlocker block(box);
  box->setValue(value);
}

// A typed number past a limit is held while typing and becomes that limit when the field is
// left, instead of losing its last digit (500 -> 50) or going back to the old value (0).
class LimitedSpinBox : public QSpinBox {
public:
  using QSpinBox::QSpinBox;

protected:
  QValidator::State validate(QString& input, int& pos) const override {
    const QValidator::State state = QSpinBox::validate(input, pos);
    // Text the base check rejects but that still parses as a whole number is kept as Intermediate,
    // so typing can go on; text that is no number stays Invalid.
    if (state != QValidator::Invalid) return state;
    bool ok = false;
    input.trimmed().toInt(&ok);
    return ok ? QValidator::Intermediate : QValidator::Invalid;
  }
  void fixup(QString& input) const override {
    bool ok = false;
    const int typed = input.trimmed().toInt(&ok);
    // For example, with a range of 1 to 255, a typed 500 is held while typing and becomes 255 on
    // leaving the field, and -7 becomes 1.
    if (ok) input = QString::number(std::clamp(typed, minimum(), maximum()));
  }
};

QSpinBox* SpinBox(int low, int high, QWidget* parent) {
  auto* box = new LimitedSpinBox(parent);
  box->setRange(low, high);
  // With this mode, an Intermediate entry is corrected through fixup when the field is left,
  // instead of being reverted.
  box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  return box;
}

}  // namespace

CAnimeFrameWidget::CAnimeFrameWidget(CAnimeChildFrm* frame, CObjAnimeView* view, QWidget* parent)
    : QWidget(parent),
      m_bar(&frame->Bar()),
      m_animeBox(new QComboBox(this)),
      m_seqBox(new QComboBox(this)),
      m_duration(SpinBox(AnimeData::kMinDuration, AnimeData::kMaxDuration, this)),
      m_add(new QPushButton("Add", this)),
      m_del(new QPushButton("Del", this)),
      m_x(SpinBox(CAnimeBar::kMinOffset, CAnimeBar::kMaxOffset, this)),
      m_y(SpinBox(CAnimeBar::kMinOffset, CAnimeBar::kMaxOffset, this)),
      m_play(new QPushButton("Play", this)),
      m_viewWidget(new CAnimeViewWidget(view, this)) {
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(2, 2, 2, 2);
  bar->addWidget(m_animeBox);
  bar->addWidget(m_seqBox);
  bar->addWidget(m_duration);
  bar->addWidget(m_add);
  bar->addWidget(m_del);
  bar->addWidget(new QLabel("X", this));
  bar->addWidget(m_x);
  bar->addWidget(new QLabel("Y", this));
  bar->addWidget(m_y);
  bar->addWidget(m_play);
  bar->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(bar);
  layout->addWidget(m_viewWidget, 1);
  m_animeBox->setMinimumContentsLength(7);
  m_seqBox->setMinimumContentsLength(6);
  // Focusing the window passes focus to the view, so keys reach it first.
  setFocusProxy(m_viewWidget);

  // activated is emitted only for a choice made by the user, not for the setCurrentIndex calls in
  // ShowLines.
  connect(m_animeBox, &QComboBox::activated, this, [this](int i) {
    if (m_bar) m_bar->ChooseAnime(i);
  });
  connect(m_seqBox, &QComboBox::activated, this, [this](int i) {
    if (m_bar) m_bar->ChooseSequence(i);
  });
  connect(m_duration, &QSpinBox::valueChanged, this, [this](int d) {
    if (m_bar) m_bar->SetDuration(d);
  });
  connect(m_add, &QPushButton::clicked, this, [this] {
    if (m_bar) m_bar->Add();
  });
  connect(m_del, &QPushButton::clicked, this, [this] {
    if (m_bar) m_bar->Del();
  });
  connect(m_x, &QSpinBox::valueChanged, this, [this](int x) {
    if (m_bar) m_bar->SetOffsetX(x);
  });
  connect(m_y, &QSpinBox::valueChanged, this, [this](int y) {
    if (m_bar) m_bar->SetOffsetY(y);
  });
  connect(m_play, &QPushButton::clicked, this, [this] {
    if (m_bar) m_bar->Play();
    // Focus goes back to the view after the click, so the view gets the following keys instead of
    // the button.
    m_viewWidget->setFocus(Qt::OtherFocusReason);
  });
  // The sink is registered before the first BarChanged, so the controls start out showing the
  // bar's current state.
  m_bar->SetSink(this);
  BarChanged();
}

CAnimeFrameWidget::~CAnimeFrameWidget() {
  // The sink is removed only while the bar still exists; after BarGone the pointer is null.
  if (m_bar) m_bar->SetSink(nullptr);
}

void CAnimeFrameWidget::BarChanged() {
  if (!m_bar) return;
  ShowLines(m_animeBox, m_bar->AnimeLines(), m_bar->AnimeIndex());
  ShowLines(m_seqBox, m_bar->SequenceLines(), m_bar->SequenceIndex());
  ShowValue(m_duration, m_bar->Duration());
  ShowValue(m_x, m_bar->OffsetX());
  ShowValue(m_y, m_bar->OffsetY());
  m_play->setText(m_bar->Playing() ? "Stop" : "Play");
}

void CAnimeFrameWidget::FocusDuration() {
  m_duration->setFocus(Qt::OtherFocusReason);
  // Selecting the whole value lets typing replace it.
  m_duration->selectAll();
}

void CAnimeFrameWidget::BarGone() {
  // The frame is being destroyed: its view goes right after the bar.
  m_bar = nullptr;
  // The view widget lets go of the view here too, because the view is destroyed right after the
  // bar.
  m_viewWidget->DetachView();
}

QWidget* CreateAnimeFrameWidget(CAnimeChildFrm* frame, CObjAnimeView* view) {
  // A missing frame or view gives no window.
  if (!frame || !view) return nullptr;
  return new CAnimeFrameWidget(frame, view);
}

CViewWidget* AnimeViewWidget(QWidget* widget) {
  // Any widget that is not an animation window, including nullptr, gives nullptr.
  auto* w = qobject_cast<CAnimeFrameWidget*>(widget);
  return w ? w->ViewWidget() : nullptr;
}

}  // namespace zq
