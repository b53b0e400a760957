/*
 * A dock window for palette editing: a drawing grid with its palette list on the left, and a
 * second grid on the right that is shown only while the model is expanded for editing between
 * palettes. The constructor creates every command as a named QAction kept in m_commands; each
 * trigger runs its model call and then UpdateCommandStates. The model reports changes through
 * SetOnRefresh, which leads to SyncFromModel copying names, colours, selection and marks into the
 * widgets. Grid signals flow the other way through LeftSelectionMoved, GridPasted and
 * SyncMarksFromGrid. While floating, the window's width follows the expanded state, and dragging
 * its edge past the midpoint switches that state.
 */
#include "gui/CPaletteBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/TextFormat.h"
#include "controls/gridpalette/qt/CTintmeshWidget.h"
#include "framework/CWinApp.h"
#include "gui/CColorSwatch.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"

namespace zq {
namespace {

// The most recently constructed bar, returned by Instance(); the destructor clears it only while
// it still points at that bar.
CPaletteBar* g_instance = nullptr;

// ---- the buttons' pictures: small line drawings in the window text colour -----------------------

enum class Glyph {
  New,
  Delete,
  Copy,
  Paste,
  Undo,
  Redo,
  Up,
  Down,
  Prev,
  Next,
  SortAuto,
  SortManual,
  Expand,
  Recover,
};

// Paints on a 32x32 pixmap with a device pixel ratio of 2, so every coordinate below is in a 16x16
// logical space and stays sharp on dense screens. The ink colour is read from the application
// palette at call time, so an icon keeps the colours it was made with.
QIcon MakeIcon(Glyph g) {
  const qreal ratio = 2.0;
  QPixmap pm(int(16 * ratio), int(16 * ratio));
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = QApplication::palette().color(QPalette::WindowText);
  const QColor accent(40, 110, 200);
  QPen pen(ink, 1.2);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  // Fills a triangle with its point at tip, facing along dir; n is dir turned by 90 degrees. For
  // dir (0,1) the base corners are tip+(-3,-3.5) and tip+(3,-3.5). It fills with the pen's current
  // colour, so callers set the pen first.
  auto arrowHead = [&](QPointF tip, QPointF dir) {
    const QPointF n(-dir.y(), dir.x());
    QPainterPath h;
    h.moveTo(tip);
    h.lineTo(tip - dir * 3.5 + n * 3);
    h.lineTo(tip - dir * 3.5 - n * 3);
    h.closeSubpath();
    p.fillPath(h, p.pen().color());
  };
  // A filled triangle in the ink colour, used for the four arrow buttons.
  auto triangle = [&](QPointF a, QPointF b, QPointF c) {
    QPainterPath t;
    t.moveTo(a);
    t.lineTo(b);
    t.lineTo(c);
    t.closeSubpath();
    p.fillPath(t, ink);
  };
  // s mirrors every x around cx = 8: leftward (undo) puts the arrow head at x 2, and rightward
  // (redo) puts it at x 14, with the head's direction mirrored the same way.
  auto curved = [&](bool leftward) {
    QPainterPath a;
    const qreal s = leftward ? 1 : -1;
    const qreal cx = 8;
    a.moveTo(cx - s * 5, 7);
    a.cubicTo(cx - s * 2, 2.5, cx + s * 5, 3.5, cx + s * 5, 8.5);
    a.cubicTo(cx + s * 5, 11.5, cx + s * 2.5, 13.5, cx - s * 0.5, 13.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(a);
    arrowHead(QPointF(cx - s * 6, 8), QPointF(-s * 0.7, 0.7));
  };
  switch (g) {
    case Glyph::New:
      p.drawPolyline(QPolygonF({QPointF(9, 2), QPointF(3, 2), QPointF(3, 14), QPointF(12, 14), QPointF(12, 5),
                                QPointF(9, 2), QPointF(9, 5), QPointF(12, 5)}));
      // The plus sign uses the accent colour and a thicker pen than the page outline.
      p.setPen(QPen(accent, 1.6));
      p.drawLine(QPointF(7.5, 7.5), QPointF(7.5, 12.5));
      p.drawLine(QPointF(5, 10), QPointF(10, 10));
      break;
    case Glyph::Delete:
      p.setPen(QPen(QColor(200, 50, 40), 2.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case Glyph::Copy:
      p.drawRect(QRectF(2.5, 2.5, 7, 8));
      // The front sheet is filled with the button colour, so it hides the back sheet where they
      // overlap.
      p.setBrush(QApplication::palette().color(QPalette::Button));
      p.drawRect(QRectF(6.5, 5.5, 7, 8));
      break;
    case Glyph::Paste:
      p.drawRect(QRectF(2.5, 3.5, 9, 11));
      p.setBrush(ink);
      p.drawRect(QRectF(5, 2, 4, 2.5));
      // The sheet on the clipboard is filled with the base colour, so it covers the board beneath
      // it.
      p.setBrush(QApplication::palette().color(QPalette::Base));
      p.drawRect(QRectF(7.5, 7.5, 6, 7));
      break;
    case Glyph::Undo: curved(true); break;
    case Glyph::Redo: curved(false); break;
    case Glyph::Up: triangle(QPointF(8, 4), QPointF(13, 11), QPointF(3, 11)); break;
    case Glyph::Down: triangle(QPointF(8, 12), QPointF(13, 5), QPointF(3, 5)); break;
    case Glyph::Prev: triangle(QPointF(4, 8), QPointF(11, 3), QPointF(11, 13)); break;
    case Glyph::Next: triangle(QPointF(12, 8), QPointF(5, 3), QPointF(5, 13)); break;
    case Glyph::SortAuto: {
      // The braces around this case are needed because it declares a local font.
      QFont f = QApplication::font();
      f.setPixelSize(7);
      f.setBold(true);
      p.setFont(f);
      p.drawText(QRectF(0, 0, 9, 8), Qt::AlignCenter, "A");
      p.drawText(QRectF(0, 8, 9, 8), Qt::AlignCenter, "Z");
      p.setPen(QPen(accent, 1.4));
      p.drawLine(QPointF(12, 2.5), QPointF(12, 12));
      p.setPen(QPen(accent));
      arrowHead(QPointF(12, 14.5), QPointF(0, 1));
      break;
    }
    case Glyph::SortManual:
      for (int i = 0; i < 3; ++i) p.drawLine(QPointF(2, 4 + i * 4), QPointF(9, 4 + i * 4));
      p.setPen(QPen(accent, 1.4));
      p.drawLine(QPointF(12.5, 4), QPointF(12.5, 12));
      p.setPen(QPen(accent));
      arrowHead(QPointF(12.5, 1.5), QPointF(0, -1));
      arrowHead(QPointF(12.5, 14.5), QPointF(0, 1));
      break;
    case Glyph::Expand:
      for (int k = 0; k < 2; ++k) {
        const qreal x0 = 1.5 + k * 8;
        p.drawRect(QRectF(x0, 3.5, 5, 9));
        p.drawLine(QPointF(x0, 6.5), QPointF(x0 + 5, 6.5));
        p.drawLine(QPointF(x0, 9.5), QPointF(x0 + 5, 9.5));
        p.drawLine(QPointF(x0 + 2.5, 3.5), QPointF(x0 + 2.5, 12.5));
      }
      p.setPen(QPen(accent, 1.2));
      p.drawLine(QPointF(7, 1.5), QPointF(9, 1.5));
      p.drawLine(QPointF(7, 14.5), QPointF(9, 14.5));
      break;
    case Glyph::Recover: {
      QPainterPath a;
      // The arc starts at 100 degrees and sweeps 290 degrees, which leaves a gap near the top
      // where the arrow head sits.
      a.arcMoveTo(QRectF(3, 3, 10, 10), 100);
      a.arcTo(QRectF(3, 3, 10, 10), 100, 290);
      p.setBrush(Qt::NoBrush);
      p.drawPath(a);
      arrowHead(QPointF(6.5, 3.2), QPointF(-1, -0.1));
      break;
    }
  }
  // The painter must be ended before the pixmap is wrapped in an icon.
  p.end();
  return QIcon(pm);
}

// "prompt\ntip": the prompt goes to the status bar, the tip names the button.
void ApplyTexts(QAction* a, const char* texts) {
  // Without a newline the whole text serves as both prompt and tip. With "Move palette up
  // one.\nUp", the action's text and tip become "Up" and the status tip "Move palette up one.".
  const QString all = QString::fromUtf8(texts);
  const qsizetype nl = all.indexOf('\n');
  const QString prompt = nl < 0 ? all : all.left(nl);
  const QString tip = nl < 0 ? all : all.mid(nl + 1);
  a->setText(tip);
  a->setToolTip(tip);
  a->setStatusTip(prompt);
}

// The same split for plain widgets, which get only a tip and a status prompt.
void ApplyTexts(QWidget* w, const char* texts) {
  const QString all = QString::fromUtf8(texts);
  const qsizetype nl = all.indexOf('\n');
  w->setToolTip(nl < 0 ? all : all.mid(nl + 1));
  w->setStatusTip(nl < 0 ? all : all.left(nl));
}

// Through setDefaultAction, the button follows the action's icon, tip and enabled state.
QToolButton* SmallButton(QAction* a) {
  auto* b = new QToolButton;
  b->setDefaultAction(a);
  b->setAutoRaise(true);
  b->setIconSize(QSize(12, 12));
  return b;
}

// A combo box's items replaced only when they differ (keeps an open popup steady).
void FillList(QComboBox* list, const std::vector<std::string>& names, int current) {
  // The list's signals stay blocked while it is rebuilt and its index is set, so none of these
  // changes reach connected slots.
  QSignalBlocker block(list);
  // The items count as equal only if the counts match and each text matches in order.
  bool same = list->count() == int(names.size());
  for (int i = 0; same && i < list->count(); ++i) same = list->itemText(i).toStdString() == names[size_t(i)];
  if (!same) {
    list->clear();
    for (const auto& n : names) list->addItem(QString::fromStdString(n));
  }
  // The index is set whether or not the items were replaced.
  list->setCurrentIndex(current);
}

}  // namespace

CPaletteBar* CPaletteBar::Instance() { return g_instance; }

// No dock area is allowed, so the bar only moves, floats or closes.
CPaletteBar::CPaletteBar(CPaletteBarModel& model, QWidget* parent) : QDockWidget("Palette", parent), m_model(model) {
  setObjectName("PaletteBar");
  setAllowedAreas(Qt::NoDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  // By default a command id goes to the application's Execute when an application object exists;
  // Send calls this sink.
  m_sink = [](int id) {
    if (CWinApp* app = AfxGetApp()) app->Execute(id);
  };

  // Commands, with their texts as "prompt\ntip".
  MakeCommand("up", "Move palette up one.\nUp", MakeIcon(Glyph::Up), [this] { m_model.SelectPrevious(); });
  MakeCommand("down", "Move palette down one.\nDown", MakeIcon(Glyph::Down), [this] { m_model.SelectNext(); });
  MakeCommand("new", "CREATE NEW PALETTE\nNEW PALETTE", MakeIcon(Glyph::New), [this] { m_model.NewPalette(); });
  MakeCommand("delete", "DELETE PALETTE\nDELETE PALETTE", MakeIcon(Glyph::Delete), [this] { m_model.DeleteCurrent(); });
  MakeCommand("copy", "COPY SELECTED RANGE OF PALLETTE AND SAVE IN ON CLIPBOARD\nCopy Palette", MakeIcon(Glyph::Copy),
              [this] {
                // The copy is taken from the left grid's current selection.
                m_leftGrid->CopyToClipboard();
                UpdateCommandStates();
              });
  MakeCommand("paste", "PASTE CONTENTS OF CLIPBOARD TO PALLETTE\nPaste", MakeIcon(Glyph::Paste),
              [this] { PasteInto(m_leftGrid); });
  MakeCommand("undo", "Undo a palette\nUndo", MakeIcon(Glyph::Undo), [this] { m_model.UndoCurrent(); });
  MakeCommand("redo", "Redo a palette.\nRedo", MakeIcon(Glyph::Redo), [this] { m_model.RedoCurrent(); });
  MakeCommand("prev", "Select previous palette.\nPrev palette", MakeIcon(Glyph::Prev),
              [this] { m_model.SelectRightPrevious(); });
  MakeCommand("next", "Select next palette.\nNext palette", MakeIcon(Glyph::Next),
              [this] { m_model.SelectRightNext(); });
  MakeCommand("rightCopy", "Copy selected palette range and save it to the clipboard.\nPalette copy",
              MakeIcon(Glyph::Copy), [this] {
                m_rightGrid->CopyToClipboard();
                UpdateCommandStates();
              });
  MakeCommand("rightPaste", "Paste the contents of the clipboard onto the palette.\nPalette paste",
              MakeIcon(Glyph::Paste), [this] { PasteInto(m_rightGrid); });
  MakeCommand("restore", "Restore palette status.\nRestore", MakeIcon(Glyph::Undo), [this] { m_model.UndoRight(); });
  MakeCommand("rightRedo", "Redo palette status..\nRedo", MakeIcon(Glyph::Redo), [this] { m_model.RedoRight(); });
  MakeCommand("recover", "Recover a palette.\nRecover", MakeIcon(Glyph::Recover), [this] { m_model.RecoverRight(); });
  MakeCommand("rearrangeAuto", "Rearrange the order of palettes by ascending/descending.\nRearrange auto",
              MakeIcon(Glyph::SortAuto), [this] { m_model.RearrangeAuto(); });
  MakeCommand("rearrangeManually", "Rearrange the order of palettes manually.\nRearrange manually",
              MakeIcon(Glyph::SortManual), [this] { m_model.RearrangeManually(); });
  // One action toggles: it finishes the edit when expanded, and otherwise starts editing between
  // palettes.
  MakeCommand("editPalettes", "Edit between palettes.\nEdit palettes", MakeIcon(Glyph::Expand), [this] {
    if (m_model.Expanded())
      m_model.FinishEdit();
    else
      m_model.EditBetweenPalettes();
  });
  // The save commands have no icons and appear only in the context menu; UpdateCommandStates puts
  // the document's title into their texts.
  MakeCommand("saveLeft", "Save", QIcon(), [this] { m_model.Save(m_model.Current()); });
  MakeCommand("saveAsLeft", "Save As...", QIcon(), [this] { m_model.SaveAs(m_model.Current()); });
  MakeCommand("saveRight", "Save", QIcon(), [this] { m_model.Save(m_model.RightDocument()); });
  MakeCommand("saveAsRight", "Save As...", QIcon(), [this] { m_model.SaveAs(m_model.RightDocument()); });
  // The preview commands only forward a command id through the sink.
  MakeCommand("previewBg", "BG\nSet BG Palette", QIcon(), [this] { Send(kCmdSetBgPalette); });
  MakeCommand("previewObj", "OBJ\nSet OBJ Palette", QIcon(), [this] { Send(kCmdSetObjPalette); });
  // The menu shows the first part of these two ("BG", "OBJ"), the tip the second.
  Command("previewBg")->setText("BG");
  Command("previewObj")->setText("OBJ");

  auto* body = new QWidget(this);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(8);
  m_leftPane = BuildLeftPane();
  m_rightPane = BuildRightPane();
  row->addWidget(m_leftPane, 1);
  row->addWidget(m_rightPane, 1);
  // The right pane starts hidden; ApplyExpanded shows it once the model reports that it is
  // expanded.
  m_rightPane->hide();
  setWidget(body);

  // A clipboard change re-evaluates whether paste can be enabled.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CPaletteBar::UpdateCommandStates);
  // Any refresh raised while SyncMarksFromGrid is copying marks into the model is skipped, so the
  // grid's flags are not overwritten halfway through. The refresh at the end of that method
  // arrives after the flag is cleared and does sync.
  m_model.SetOnRefresh([this] {
    if (!m_markSync) SyncFromModel();
  });
  // The instance is registered before the first sync fills the widgets.
  g_instance = this;
  SyncFromModel();
}

CPaletteBar::~CPaletteBar() {
  // The callback is dropped so the model cannot call into a destroyed bar.
  m_model.SetOnRefresh({});
  if (g_instance == this) g_instance = nullptr;
}

QAction* CPaletteBar::MakeCommand(const std::string& name, const char* texts, const QIcon& icon,
                                  std::function<void()> run) {
  // The bar owns the action. A second command with the same name replaces the earlier map entry.
  auto* a = new QAction(icon, QString(), this);
  a->setObjectName(QString::fromStdString(name));
  ApplyTexts(a, texts);
  // After every trigger the enabled states are recomputed, so a command's effect shows at once on
  // every button and menu.
  connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
    run();
    UpdateCommandStates();
  });
  m_commands[name] = a;
  return a;
}

// Unknown names give nullptr. The callers in this file use the result without checking, so names
// must match those created in the constructor.
QAction* CPaletteBar::Command(const std::string& name) const {
  auto it = m_commands.find(name);
  return it == m_commands.end() ? nullptr : it->second;
}

// Each grid shows 256 cells in a 16x16 view. Selection 0 follows the model's selected cell, and
// the other three selection slots are set to -2.
CTintmeshWidget* CPaletteBar::MakeGrid(const char* objectName) {
  auto* g = new CTintmeshWidget;
  g->setObjectName(objectName);
  // Clipboard and timers go through the platform, like every other transfer of the program.
  g->UsePlatformServices(true);
  g->setMinimumSize(240, 240);
  g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  g->SetPaletteSize(256);
  g->SetViewPort(16, 16, 0);
  g->SetSelection(0, short(m_model.SelectedIndex()));
  for (short c = 1; c <= 3; ++c) g->SetSelection(c, -2);
  g->SetEnableLineDraw(true);
  return g;
}

QWidget* CPaletteBar::BuildLeftPane() {
  auto* pane = new QWidget;
  pane->setObjectName("leftPane");
  auto* col = new QVBoxLayout(pane);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(3);

  auto* top = new QHBoxLayout;
  top->setSpacing(1);
  // The list of palettes for drawing, filled by SyncFromModel through FillList.
  m_drawList = new QComboBox;
  m_drawList->setObjectName("drawList");
  m_drawList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_drawList->setMinimumContentsLength(12);
  ApplyTexts(m_drawList, "Select palette to be used for drawing.\nSelect");
  top->addWidget(m_drawList, 1);
  top->addWidget(SmallButton(Command("up")));
  top->addWidget(SmallButton(Command("down")));
  col->addLayout(top);
  // activated fires only on a user's choice, so the index set by FillList never calls Select.
  connect(m_drawList, &QComboBox::activated, this, [this](int index) { m_model.Select(index); });

  m_leftGrid = MakeGrid("leftGrid");
  col->addWidget(m_leftGrid, 1);

  m_leftInfo = new QWidget;
  auto* info = new QHBoxLayout(m_leftInfo);
  info->setContentsMargins(0, 0, 0, 0);
  m_leftSwatch = new CColorSwatch;
  m_leftSwatch->setObjectName("leftSwatch");
  m_leftSwatch->setFixedSize(36, 20);
  m_leftHex = new QLabel;
  m_leftHex->setObjectName("leftHex");
  m_leftHex->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_leftCell = new QLabel;
  m_leftCell->setEnabled(false);  // a quieter shade for the cell's position
  info->addWidget(m_leftSwatch);
  info->addWidget(m_leftHex);
  info->addStretch(1);
  info->addWidget(m_leftCell);
  col->addWidget(m_leftInfo);

  auto* tools = new QToolBar;
  tools->setObjectName("leftTools");
  tools->setIconSize(QSize(16, 16));
  // An empty name stands for a separator.
  for (const char* name : {"new", "delete", "", "copy", "paste", "", "undo", "redo", "", "rearrangeAuto",
                           "rearrangeManually", "", "editPalettes"}) {
    if (!*name)
      tools->addSeparator();
    else
      tools->addAction(Command(name));
  }
  col->addWidget(tools);
  col->addStretch(0);  // without the grid the controls stay at the top

  CTintmeshWidget* g = m_leftGrid;
  // The filter lets eventFilter claim the copy, paste, undo and redo keys for this grid.
  g->installEventFilter(this);
  connect(g, &CTintmeshWidget::ClickPalette, this, [this](short index) { LeftSelectionMoved(index); });
  // Negative indices are ignored. For thumb 5 the palette row is index / 16, so cell 55 sends
  // kCmdPalette0 + 3.
  connect(g, &CTintmeshWidget::ThumbMove, this, [this](short thumb, short index) {
    if (index < 0) return;
    LeftSelectionMoved(index);
    // The right row marker picks the palette of its row for the active view.
    if (thumb == 5) Send(kCmdPalette0 + index / 16);
  });
  // After keyboard moves, the model is told only when the grid's cell differs from its selected
  // index.
  connect(g, &CTintmeshWidget::KeyUp, this, [this](short, short) {
    const short cell = m_leftGrid->GetSelection(0);
    if (cell >= 0 && cell != m_model.SelectedIndex()) LeftSelectionMoved(cell);
  });
  // A double-click opens the colour editor for the selected cell of the current document, if there
  // is one.
  connect(g, &CTintmeshWidget::DblClick, this, [this] {
    const short cell = m_leftGrid->GetSelection(0);
    if (cell >= 0 && m_model.Current()) m_model.EditColors(m_model.Current(), cell);
  });
  // A paste into the grid is taken over into the current document.
  connect(g, &CTintmeshWidget::Pasted, this, [this](short, short) { GridPasted(m_leftGrid, m_model.Current()); });
  // Ctrl+click marks: the grid flips its flags, the model keeps them.
  connect(g, &CTintmeshWidget::MouseDown, this, [this](short, short, int, int) { SyncMarksFromGrid(); });
  // During a move, marks are copied only while a button is held.
  connect(g, &CTintmeshWidget::MouseMove, this, [this](short button, short, int, int) {
    if (button) SyncMarksFromGrid();
  });
  // On release the marks are copied once more and the commands refreshed.
  connect(g, &CTintmeshWidget::MouseUp, this, [this](short, short, int, int) {
    SyncMarksFromGrid();
    UpdateCommandStates();
  });
  return pane;
}

QWidget* CPaletteBar::BuildRightPane() {
  auto* pane = new QWidget;
  pane->setObjectName("rightPane");
  pane->setMinimumWidth(40);
  auto* col = new QVBoxLayout(pane);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(3);

  auto* top = new QHBoxLayout;
  top->setSpacing(1);
  // The list choosing the palette that is rearranged in the right grid.
  m_rightList = new QComboBox;
  m_rightList->setObjectName("rightList");
  m_rightList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_rightList->setMinimumContentsLength(12);
  ApplyTexts(m_rightList, "Select palette as an object to be rearranged.\nSelect");
  top->addWidget(m_rightList, 1);
  top->addWidget(SmallButton(Command("prev")));
  top->addWidget(SmallButton(Command("next")));
  col->addLayout(top);
  connect(m_rightList, &QComboBox::activated, this, [this](int index) { m_model.SelectRight(index); });

  m_rightGrid = MakeGrid("rightGrid");
  // The right grid's cell is kept by the bar in m_rightCellIndex, not by the model.
  m_rightGrid->SetSelection(0, short(m_rightCellIndex));
  col->addWidget(m_rightGrid, 1);

  auto* infoRow = new QWidget;
  auto* info = new QHBoxLayout(infoRow);
  info->setContentsMargins(0, 0, 0, 0);
  m_rightSwatch = new CColorSwatch;
  m_rightSwatch->setObjectName("rightSwatch");
  m_rightSwatch->setFixedSize(36, 20);
  m_rightHex = new QLabel;
  m_rightHex->setObjectName("rightHex");
  m_rightHex->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_rightCell = new QLabel;
  m_rightCell->setEnabled(false);
  info->addWidget(m_rightSwatch);
  info->addWidget(m_rightHex);
  info->addStretch(1);
  info->addWidget(m_rightCell);
  col->addWidget(infoRow);

  auto* tools = new QToolBar;
  tools->setObjectName("rightTools");
  tools->setIconSize(QSize(16, 16));
  for (const char* name : {"rightCopy", "rightPaste", "", "restore", "rightRedo", "", "recover"}) {
    if (!*name)
      tools->addSeparator();
    else
      tools->addAction(Command(name));
  }
  col->addWidget(tools);

  CTintmeshWidget* g = m_rightGrid;
  g->installEventFilter(this);
  // Flags are cleared on both press and release, so Ctrl+click marks never stay on the right grid.
  auto clearMarks = [this] {
    // Marks belong to the drawing grid only.
    for (short i = 0; i < 256; ++i)
      if (m_rightGrid->GetFlag(i)) m_rightGrid->SetFlag(i, 0);
  };
  // Records the cell, shows its colour and refreshes the commands; negative indices are ignored.
  auto follow = [this](short index) {
    if (index < 0) return;
    m_rightCellIndex = index;
    ShowSwatch(m_rightSwatch, m_rightHex, m_rightCell, m_model.RightDocument(), index);
    UpdateCommandStates();
  };
  connect(g, &CTintmeshWidget::ClickPalette, this, follow);
  connect(g, &CTintmeshWidget::ThumbMove, this, [follow](short, short index) { follow(index); });
  connect(g, &CTintmeshWidget::KeyUp, this, [this, follow](short, short) { follow(m_rightGrid->GetSelection(0)); });
  connect(g, &CTintmeshWidget::DblClick, this, [this] {
    const short cell = m_rightGrid->GetSelection(0);
    if (cell >= 0 && m_model.RightDocument()) m_model.EditColors(m_model.RightDocument(), cell);
  });
  connect(g, &CTintmeshWidget::Pasted, this,
          [this](short, short) { GridPasted(m_rightGrid, m_model.RightDocument()); });
  connect(g, &CTintmeshWidget::MouseDown, this, [clearMarks](short, short, int, int) { clearMarks(); });
  connect(g, &CTintmeshWidget::MouseUp, this, [this, clearMarks](short, short, int, int) {
    clearMarks();
    UpdateCommandStates();
  });
  return pane;
}

// ---- model to window ---------------------------------------------------------------------------

void CPaletteBar::LoadGrid(CTintmeshWidget* grid, const CDclTypeDoc* doc) {
  // Each of the 256 cells is written only where its palette or windows palette value differs, and
  // the grid repaints once if anything changed. With no document every cell is loaded as 0.
  bool changed = false;
  for (short i = 0; i < 256; ++i) {
    const qint32 c = doc ? qint32(doc->Color(i)) : 0;
    if (grid->GetPalette(i) != c || grid->GetWindowsPalette(i) != c) {
      grid->SetPalette(i, c);
      grid->SetWindowsPalette(i, c);
      changed = true;
    }
  }
  if (changed) grid->Refresh();
}

void CPaletteBar::ShowSwatch(CColorSwatch* swatch, QLabel* hex, QLabel* cell, const CDclTypeDoc* doc, int index) {
  // No document or an index outside 0..255 leaves the swatch at 0 and both labels empty.
  if (!doc || index < 0 || index > 255) {
    swatch->SetColor(0);
    hex->clear();
    cell->clear();
    return;
  }
  const PaletteColor c = doc->Color(index);
  swatch->SetColor(c);
  // The colour is shown as its packed 15-bit value in four hex digits, and the tip gives its
  // components.
  hex->setText(QString::fromStdString(Format("%04x", unsigned(PackColor15(c)))));
  hex->setToolTip(QString("R %1  G %2  B %3").arg(RedOf(c)).arg(GreenOf(c)).arg(BlueOf(c)));
  // The cell's place as palette row and colour column in hex: index 171 gives "PA CB".
  cell->setText(QString::fromStdString(Format("P%X C%X", unsigned(index / 16), unsigned(index % 16))));
  cell->setToolTip(QString::fromStdString(Format("Palette %X, colour %X", unsigned(index / 16), unsigned(index % 16))));
}

void CPaletteBar::SyncFromModel() {
  // m_syncing turns any nested call during a sync into an immediate return.
  if (m_syncing) return;
  m_syncing = true;
  setWindowTitle(QString::fromStdString(m_model.Caption()));

  FillList(m_drawList, m_model.DisplayNames(), m_model.CurrentIndex());
  m_drawList->setEnabled(m_model.ListEnabled());
  const bool gridShown = m_model.GridVisible();
  // True when the grid is about to switch between hidden and shown; only then is the floating
  // window refitted.
  const bool gridChanged = m_leftGrid->isHidden() == gridShown;
  m_leftGrid->setVisible(gridShown);
  m_leftInfo->setVisible(gridShown);
  LoadGrid(m_leftGrid, m_model.Current());
  // The selection is set only when it differs from the model's.
  if (m_leftGrid->GetSelection(0) != m_model.SelectedIndex())
    m_leftGrid->SetSelection(0, short(m_model.SelectedIndex()));
  PushMarksToGrid();
  ShowSwatch(m_leftSwatch, m_leftHex, m_leftCell, m_model.Current(), m_model.SelectedIndex());

  // Both lists show the same names but select independently.
  FillList(m_rightList, m_model.DisplayNames(), m_model.RightIndex());
  m_rightList->setEnabled(m_model.ListEnabled());
  LoadGrid(m_rightGrid, m_model.RightDocument());
  ShowSwatch(m_rightSwatch, m_rightHex, m_rightCell, m_model.RightDocument(), m_rightCellIndex);

  // The guard is cleared before the window is resized and the commands updated, so these steps run
  // outside it.
  m_syncing = false;
  ApplyExpanded();
  if (gridChanged) FitToContents();
  UpdateCommandStates();
}

// Bit 0 of a cell's flag is its mark. A cell whose bit differs gets its whole flag set to 0 or 1,
// and the grid repaints once if any changed.
void CPaletteBar::PushMarksToGrid() {
  bool changed = false;
  for (short i = 0; i < 256; ++i) {
    const qint32 want = m_model.IsMarked(i) ? 1 : 0;
    if ((m_leftGrid->GetFlag(i) & 1) != want) {
      m_leftGrid->SetFlag(i, want);
      changed = true;
    }
  }
  if (changed) m_leftGrid->Refresh();
}

void CPaletteBar::SyncMarksFromGrid() {
  bool changed = false;
  // Set for the loop so that refreshes raised by ToggleMark do not sync back into the grid
  // mid-copy.
  m_markSync = true;
  for (short i = 0; i < 256; ++i) {
    const bool marked = (m_leftGrid->GetFlag(i) & 1) != 0;
    if (marked != m_model.IsMarked(i)) {
      // Only cells whose state differs are toggled, so a cell never flips twice.
      m_model.ToggleMark(i);
      changed = true;
    }
  }
  m_markSync = false;
  // One refresh for the whole batch, sent after the guard is cleared so that it reaches
  // SyncFromModel.
  if (changed) m_model.Refresh();
}

void CPaletteBar::ApplyExpanded() {
  const bool expanded = m_model.Expanded();
  // Returns early when the pane's visibility already matches the model.
  if (m_rightPane->isHidden() != expanded) return;
  m_rightPane->setVisible(expanded);
  if (!isFloating()) return;
  // The window snaps to the width of what it shows.
  widget()->adjustSize();
  // Expanding keeps a wider width the user already chose; collapsing snaps back to the size hint.
  // The height never shrinks below the current height.
  const int w = expanded ? std::max(width(), sizeHint().width()) : sizeHint().width();
  resize(w, std::max(height(), sizeHint().height()));
}

void CPaletteBar::FitToContents() {
  // A docked bar is sized by the main window, so only a floating one is refitted.
  if (!isFloating()) return;
  // The inner layout is activated before the dock's own, so the dock's size hint reflects which
  // panes are visible now.
  widget()->layout()->activate();
  widget()->adjustSize();
  layout()->activate();
  resize(sizeHint());
}

void CPaletteBar::UpdateCommandStates() {
  CDclTypeDoc* cur = m_model.Current();
  CDclTypeDoc* right = m_model.RightDocument();
  const bool any = m_model.Count() > 0;
  const bool expanded = m_model.Expanded();
  short l, t, r, b;
  // One look at the clipboard serves both grids.
  const bool canPaste = (cur || right) && m_leftGrid->CanPaste();
  auto enable = [this](const char* name, bool on) { Command(name)->setEnabled(on); };
  enable("up", m_model.CanSelectPrevious());
  enable("down", m_model.CanSelectNext());
  enable("new", true);
  enable("delete", cur != nullptr);
  // GetSelections reports whether any range is selected; the corners it fills are not used.
  enable("copy", cur && m_leftGrid->GetSelections(l, t, r, b));
  enable("paste", cur && canPaste && m_leftGrid->GetSelection(0) >= 0);
  enable("undo", m_model.CanUndoCurrent());
  enable("redo", m_model.CanRedoCurrent());
  enable("prev", right && m_model.RightIndex() > 0);
  enable("next", right && m_model.RightIndex() + 1 < m_model.Count());
  enable("rightCopy", expanded && right && m_rightGrid->GetSelections(l, t, r, b));
  enable("rightPaste", expanded && right && canPaste && m_rightGrid->GetSelection(0) >= 0);
  enable("restore", expanded && m_model.CanUndoRight());
  enable("rightRedo", expanded && m_model.CanRedoRight());
  enable("recover", expanded && right != nullptr);
  // Sorting needs at least two palettes.
  enable("rearrangeAuto", m_model.Count() > 1);
  enable("rearrangeManually", any);
  // Editing between palettes stays enabled while expanded, so it can be finished even when no
  // palettes remain.
  enable("editPalettes", expanded || any);
  enable("saveLeft", m_model.CanOverwrite(cur));
  enable("saveAsLeft", cur != nullptr);
  enable("saveRight", expanded && m_model.CanOverwrite(right));
  enable("saveAsRight", expanded && right != nullptr);
  enable("previewBg", any);
  enable("previewObj", any);

  // The edit command is shown checked while expanded, and its texts switch between starting and
  // finishing the edit.
  QAction* edit = Command("editPalettes");
  ApplyTexts(edit,
             expanded ? "Finish editing between palettes.\nFinish edit" : "Edit between palettes.\nEdit palettes");
  edit->setCheckable(true);
  edit->setChecked(expanded);

  // The save texts name the document by title, for example "Save %1 As...", and fall back to the
  // plain text when no document is open.
  auto name = [](const CDclTypeDoc* d) { return d ? QString::fromStdString(d->GetTitle()) : QString(); };
  Command("saveLeft")->setText(cur ? QString("Save %1").arg(name(cur)) : QString("Save"));
  Command("saveAsLeft")->setText(cur ? QString("Save %1 As...").arg(name(cur)) : QString("Save As..."));
  Command("saveRight")->setText(right ? QString("Save %1").arg(name(right)) : QString("Save"));
  Command("saveAsRight")->setText(right ? QString("Save %1 As...").arg(name(right)) : QString("Save As..."));
}

// ---- window to model ---------------------------------------------------------------------------

void CPaletteBar::LeftSelectionMoved(short index) {
  // Indices outside 0..255 are ignored. The index is split into column and row: 37 gives column 5,
  // row 2.
  if (index < 0 || index > 255) return;
  m_model.SetSelectedCell(index % 16, index / 16);
}

void CPaletteBar::GridPasted(CTintmeshWidget* grid, CDclTypeDoc* doc) {
  // With no document to receive the colours, the grid is reloaded from the model, which undoes the
  // paste on screen.
  if (!doc) {
    SyncFromModel();  // nothing to take the colours: show what is there again
    return;
  }
  PaletteSet colours;
  // All 256 grid colours are collected and compared with the document's colours before the model
  // is told.
  for (short i = 0; i < 256; ++i) colours[size_t(i)] = PaletteColor(grid->GetPalette(i));
  if (colours == doc->Colors()) return;  // a paste that changed nothing is no edit
  m_model.GridPasted(doc, colours);
}

void CPaletteBar::PasteInto(CTintmeshWidget* grid) {
  // The paste starts at the selected cell's column and row; without a selected cell nothing
  // happens.
  const short cell = grid->GetSelection(0);
  if (cell < 0) return;
  grid->Paste(cell % 16, cell / 16);
}

void CPaletteBar::Send(int command) {
  // With an empty sink the command is dropped.
  if (m_sink) m_sink(command);
}

QMenu* CPaletteBar::BuildContextMenu() {
  // The menu is built anew on each call, and the states are updated first so that enabled states
  // and titles are current.
  UpdateCommandStates();
  auto* menu = new QMenu(this);
  for (const char* name : {"new", "delete", "", "copy", "paste", "undo", "redo"}) {
    if (!*name)
      menu->addSeparator();
    else
      menu->addAction(Command(name));
  }
  // The right grid's commands and saves appear only while expanded.
  if (m_model.Expanded()) {
    menu->addSeparator();
    for (const char* name : {"rightCopy", "rightPaste", "restore", "rightRedo", "recover"})
      menu->addAction(Command(name));
  }
  menu->addSeparator();
  menu->addAction(Command("saveLeft"));
  menu->addAction(Command("saveAsLeft"));
  if (m_model.Expanded()) {
    menu->addAction(Command("saveRight"));
    menu->addAction(Command("saveAsRight"));
  }
  menu->addSeparator();
  for (const char* name : {"rearrangeAuto", "rearrangeManually", "editPalettes"}) menu->addAction(Command(name));
  menu->addSeparator();
  QMenu* preview = menu->addMenu("Preview As");
  preview->setObjectName("previewAs");
  preview->addAction(Command("previewBg"));
  preview->addAction(Command("previewObj"));
  // The preview submenu is disabled while there are no palettes.
  preview->setEnabled(m_model.Count() > 0);
  return menu;
}

const char* CPaletteBar::KeyCommand(QObject* grid, QKeyEvent* key) const {
  // Any watched object other than the left grid maps to the right grid's commands.
  const bool left = grid == m_leftGrid;
  if (key->matches(QKeySequence::Copy)) return left ? "copy" : "rightCopy";
  if (key->matches(QKeySequence::Paste)) return left ? "paste" : "rightPaste";
  if (key->matches(QKeySequence::Undo)) return left ? "undo" : "restore";
  if (key->matches(QKeySequence::Redo)) return left ? "redo" : "rightRedo";
  return nullptr;
}

bool CPaletteBar::eventFilter(QObject* watched, QEvent* e) {
  // Copy, paste, undo and redo keys act on the grid that has the focus. They are claimed
  // before any shortcut of the main window sees them, so the editors' own keys stay theirs.
  if ((watched == m_leftGrid || watched == m_rightGrid) &&
      (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)) {
    if (const char* name = KeyCommand(watched, static_cast<QKeyEvent*>(e))) {
      // States are refreshed first, so the action's enabled state is current when it is checked.
      UpdateCommandStates();
      QAction* a = Command(name);
      // Accepting the override makes Qt deliver the key to the grid as a KeyPress instead of
      // firing a shortcut. That KeyPress then triggers the action if it is enabled, and both
      // events are consumed.
      if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
      } else if (a->isEnabled()) {
        a->trigger();
      }
      return true;
    }
  }
  return QDockWidget::eventFilter(watched, e);
}

void CPaletteBar::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = BuildContextMenu();
  menu->exec(e->globalPos());  // at the pointer of the right-button press
  // The menu is deleted later, after exec has returned.
  menu->deleteLater();
}

void CPaletteBar::resizeEvent(QResizeEvent* e) {
  QDockWidget::resizeEvent(e);
  // m_edgePending folds a burst of resizes into one deferred check. Docked or hidden bars are not
  // judged.
  if (!isFloating() || !isVisible() || m_edgePending) return;
  // Judged once the resize has settled; the model's answer resizes the window again.
  m_edgePending = true;
  // A zero timer runs once the current events are handled, after the resize has settled.
  QTimer::singleShot(0, this, [this] {
    m_edgePending = false;
    EdgeDragged();
  });
}

void CPaletteBar::EdgeDragged() {
  // Beyond the middle between the collapsed and the full width the bar expands; back below
  // it collapses.
  const QMargins margins = widget()->layout()->contentsMargins();
  // With a left hint of 300, margins of 4 each, spacing 8 and a right hint of 300, collapsed is
  // 308, full is 616 and middle is 462. A width of 500 expands the bar if palettes exist, and 400
  // collapses it.
  const int collapsed = m_leftPane->sizeHint().width() + margins.left() + margins.right();
  const int full = collapsed + widget()->layout()->spacing() + m_rightPane->sizeHint().width();
  const int middle = (collapsed + full) / 2;
  const int w = widget()->width();
  // Expanding also needs at least one palette; a width exactly at the middle changes nothing.
  if (!m_model.Expanded() && m_model.Count() > 0 && w > middle)
    m_model.EditBetweenPalettes();
  else if (m_model.Expanded() && w < middle)
    m_model.FinishEdit();
}

CPaletteBar* CreatePaletteBar(QMainWindow* main) {
  // The bar works on the model returned by PaletteBar().
  auto* bar = new CPaletteBar(PaletteBar(), main);
  main->addDockWidget(Qt::LeftDockWidgetArea, bar);
  // Floating is set before FitToContents, which does nothing for a docked bar.
  bar->setFloating(true);
  bar->FitToContents();
  bar->move(100, 400);
  return bar;
}

}  // namespace zq
