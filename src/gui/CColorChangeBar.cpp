/*
 * Floating "Color Change" panel that edits a CColorChangeBarModel. It has three number fields for
 * the source range and the destination start, a label for the destination end, and a Simple or
 * Plural mode choice. Every edit is written to the model, and then Sync shows the model's values
 * again, so the fields show what the model kept rather than what was typed.
 */
#include "gui/CColorChangeBar.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/CColorChangeBarModel.h"

namespace zq {

CColorChangeBar::CColorChangeBar(CColorChangeBarModel& model, QWidget* parent)
    : QDockWidget("Color Change", parent), m_model(model) {
  setObjectName("ColorChangeBar");
  // No dock area is allowed, so the bar can only float.
  setAllowedAreas(Qt::NoDockWidgetArea);
  auto* body = new QWidget(this);
  auto* grid = new QGridLayout(body);
  auto makeField = [this]() {
    auto* e = new QLineEdit;
    // With this validator, editingFinished is emitted only for a number from 0 to 999; an empty
    // field sends nothing to the model.
    e->setValidator(new QIntValidator(0, 999, e));
    e->setMaximumWidth(48);
    connect(e, &QLineEdit::editingFinished, this, [this, e] { Edited(e); });
    return e;
  };
  m_srcStart = makeField();
  m_srcEnd = makeField();
  m_dstStart = makeField();
  m_dstEnd = new QLabel;
  m_simple = new QRadioButton("Simple");
  m_plural = new QRadioButton("Plurral");
  grid->addWidget(new QLabel("変更元カラー"), 0, 0);
  grid->addWidget(m_srcStart, 0, 1);
  grid->addWidget(new QLabel("-"), 0, 2);
  grid->addWidget(m_srcEnd, 0, 3);
  grid->addWidget(new QLabel("変更先カラー"), 1, 0);
  grid->addWidget(m_dstStart, 1, 1);
  grid->addWidget(new QLabel("-"), 1, 2);
  grid->addWidget(m_dstEnd, 1, 3);
  grid->addWidget(m_simple, 2, 0);
  grid->addWidget(m_plural, 2, 1, 1, 3);
  connect(m_simple, &QRadioButton::toggled, this, [this](bool on) {
    // toggled also fires for the button that turns off; only the one turning on sets the mode.
    if (on) m_model.SetMode(CColorChangeBarModel::Simple);
    Sync();
  });
  connect(m_plural, &QRadioButton::toggled, this, [this](bool on) {
    if (on) m_model.SetMode(CColorChangeBarModel::Plural);
    Sync();
  });
  setWidget(body);
  Sync();
}

void CColorChangeBar::Edited(QLineEdit* field) {
  int v = field->text().toInt();
  if (field == m_srcStart) m_model.SetSourceStart(v);
  if (field == m_srcEnd) m_model.SetSourceEnd(v);
  if (field == m_dstStart) m_model.SetDestStart(v);
  Sync();
}

void CColorChangeBar::Sync() {
  m_srcStart->setText(QString::number(m_model.SourceStart()));
  m_srcEnd->setText(QString::number(m_model.SourceEnd()));
  // The source end can be typed into only while the model allows it.
  m_srcEnd->setReadOnly(!m_model.SourceEndEditable());
  m_dstStart->setText(QString::number(m_model.DestStart()));
  m_dstEnd->setText(QString::number(m_model.DestEnd()));
  // Blocking the radio buttons keeps setChecked from re-entering the toggled handlers, which would
  // call Sync again.
  QSignalBlocker a(m_simple), b(m_plural);
  m_simple->setChecked(m_model.GetMode() == CColorChangeBarModel::Simple);
  m_plural->setChecked(m_model.GetMode() == CColorChangeBarModel::Plural);
}

}  // namespace zq
