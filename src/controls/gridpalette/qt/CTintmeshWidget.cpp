/*
 * Puts the grid palette core, m_core, inside a QWidget. The constructor connects the core to a
 * Site for window services, a relay for events and a text renderer. Each Qt event is then turned
 * into a core call plus a host signal. Painting goes through PaintSurface, which first resyncs the
 * client size and label font and then renders into m_surface for paintEvent or Render to hand to
 * Qt. Clipboard and timers use Qt directly, or the base site's platform when m_usePlatform is set;
 * the two kinds of timer ids are kept in separate maps so KillTimer knows which one to stop.
 */
#include "controls/gridpalette/qt/CTintmeshWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>
#include <cmath>

#include "controls/gridpalette/qt/QtKeyCodes.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

// Converts Qt buttons and modifiers into the MK_ bits the core takes. Alt has no bit here.
unsigned Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  unsigned f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// Left is 1, right is 2 and middle is 4, so left and right held together give 3.
short ButtonCode(Qt::MouseButtons b) {
  short code = 0;
  if (b & Qt::LeftButton) code |= 1;
  if (b & Qt::RightButton) code |= 2;
  if (b & Qt::MiddleButton) code |= 4;
  return code;
}

// Shift is 1, Ctrl is 2 and Alt is 4, so Ctrl with Alt gives 6.
short ShiftCode(Qt::KeyboardModifiers m) {
  short code = 0;
  if (m & Qt::ShiftModifier) code |= 1;
  if (m & Qt::ControlModifier) code |= 2;
  if (m & Qt::AltModifier) code |= 4;
  return code;
}

// floor rather than truncation maps -0.5 to -1, keeping points just left of or above the widget
// outside it.
CPoint Pt(const QPointF& p) { return CPoint(int(std::floor(p.x())), int(std::floor(p.y()))); }

COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Sets the top byte of every pixel and leaves it set. The returned QImage shares the surface
// memory, so it is only usable while the surface stays alive and unresized.
QImage WrapSurface(CSurface& surface) {
  for (int y = 0; y < surface.Height(); ++y) {
    uint32_t* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) row[x] |= 0xFF000000u;
  }
  return QImage(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(), surface.Height(), surface.Stride() * 4,
                QImage::Format_RGB32);
}

// A picture of the dragged block for the pointer: its display colours, 8 pixels a cell.
QPixmap DragPicture(const CColorDragBlock& d) {
  const int cell = 8;
  // The picture is capped at 32 by 32 cells, so it is at most 256 by 256 pixels.
  const int w = std::min(d.block.Width(), 32), h = std::min(d.block.Height(), 32);
  QImage image(w * cell, h * cell, QImage::Format_RGB32);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const uint32_t c = d.block.DisplayColor(i, j);
      // The display colour is read with red in the low byte, then green, then blue.
      const QColor q(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
          image.setPixel(i * cell + x, j * cell + y, (x == cell - 1 || y == cell - 1) ? qRgb(0, 0, 0) : q.rgb());
    }
  return QPixmap::fromImage(image);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Window services

void CTintmeshWidget::Site::SetClipboard(const CDataObject& data) {
  if (m_w.m_usePlatform) {
    CTintmeshSite::SetClipboard(data);
    return;
  }
  QGuiApplication::clipboard()->setMimeData(ToMime(data));
}

CDataObject CTintmeshWidget::Site::GetClipboard() {
  if (m_w.m_usePlatform) return CTintmeshSite::GetClipboard();
  return FromMime(QGuiApplication::clipboard()->mimeData());
}

int CTintmeshWidget::Site::SetTimer(int milliseconds, std::function<void()> callback) {
  if (m_w.m_usePlatform) {
    const int id = CTintmeshSite::SetTimer(milliseconds, std::move(callback));
    // Recording the id makes KillTimer hand it back to the platform instead of Qt.
    m_w.m_platformTimers[id] = true;
    return id;
  }
  // startTimer returns 0 on failure; then no callback is stored and 0 is returned to the core.
  const int id = m_w.startTimer(milliseconds);
  if (id != 0) m_w.m_timers[id] = std::move(callback);
  return id;
}

void CTintmeshWidget::Site::KillTimer(int id) {
  // Platform ids are checked first. An id found in neither map is ignored.
  if (m_w.m_platformTimers.erase(id)) {
    CTintmeshSite::KillTimer(id);
    return;
  }
  if (m_w.m_timers.erase(id)) m_w.killTimer(id);
}

void CTintmeshWidget::Site::ShowAbout(const std::string& text, const std::string& caption) {
  QMessageBox::about(&m_w, QString::fromStdString(caption), QString::fromStdString(text));
}

// ---------------------------------------------------------------------------------------------

CTintmeshWidget::CTintmeshWidget(QWidget* parent) : QWidget(parent), m_site(*this), m_relay(*this) {
  // Accepts drops and focus from both tab and click. Opaque painting stops Qt erasing the
  // background before paintEvent.
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_core.SetSite(&m_site);
  m_core.SetEvents(&m_relay);
  m_core.SetTextRenderer(&m_text);
  m_core.SetDragThreshold(QApplication::startDragDistance());
  if (QScreen* s = screen()) m_core.SetDisplayBitsPerPixel(s->depth());
  SyncSystemColors();
  m_core.SetClientSize(CSize(width(), height()));
  // The label font is read after SetClientSize, so it is the one the layout chose for the initial
  // size.
  m_text.SetFont(m_core.Layout().labelFont);
}

CTintmeshWidget::~CTintmeshWidget() {
  // Events are detached first, so nothing is relayed to the host while the site is being torn
  // down.
  m_core.SetEvents(nullptr);
  m_core.SetSite(nullptr);  // kills a running timer while the widget can still do it
}

void CTintmeshWidget::SyncSystemColors() {
  const QPalette& p = palette();
  TintmeshSystemColors colors;
  // Palette roles map to system colours: Button to face, ButtonText to text, Dark to shadow and
  // Light to light.
  colors.buttonFace = ToColorRef(p.color(QPalette::Button));
  colors.buttonText = ToColorRef(p.color(QPalette::ButtonText));
  colors.shadow = ToColorRef(p.color(QPalette::Dark));
  colors.light = ToColorRef(p.color(QPalette::Light));
  m_core.SetSystemColors(colors);
}

void CTintmeshWidget::changeEvent(QEvent* e) {
  // Re-reading the colours on a palette change keeps the frame and markers in step with the theme.
  if (e->type() == QEvent::PaletteChange) SyncSystemColors();
  QWidget::changeEvent(e);
}

QMimeData* CTintmeshWidget::ToMime(const CDataObject& data) {
  // Returns a new QMimeData; QClipboard::setMimeData and QDrag::setMimeData take ownership of it.
  auto* mime = new QMimeData;
  for (const auto& [format, bytes] : data.Formats())
    mime->setData(QString::fromStdString(format),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  return mime;
}

CDataObject CTintmeshWidget::FromMime(const QMimeData* mime) {
  CDataObject data;
  // Only the control's own format is copied, so any other content gives an empty CDataObject.
  const QString format = QString::fromLatin1(CTintmeshCtrl::kFormat);
  if (mime && mime->hasFormat(format)) {
    const QByteArray b = mime->data(format);
    data.SetData(CTintmeshCtrl::kFormat, Bytes(b.begin(), b.end()));
  }
  return data;
}

// ---------------------------------------------------------------------------------------------
// Painting

void CTintmeshWidget::SyncSize() {
  const CSize size(width(), height());
  // Only a changed size is passed on, so repeated calls do not relayout the core.
  if (!(m_core.ClientSize() == size)) m_core.SetClientSize(size);
}

void CTintmeshWidget::PaintSurface() {
  SyncSize();
  // The font is reset only when the layout picked a different one, so the font metrics are not
  // rebuilt on every paint.
  if (!(m_text.Font() == m_core.Layout().labelFont)) m_text.SetFont(m_core.Layout().labelFont);
  m_core.Paint(m_surface);
}

void CTintmeshWidget::paintEvent(QPaintEvent*) {
  PaintSurface();
  QPainter painter(this);
  if (m_surface.IsEmpty()) return;
  painter.drawImage(0, 0, WrapSurface(m_surface));
}

QImage CTintmeshWidget::Render() {
  PaintSurface();
  if (m_surface.IsEmpty()) return QImage();
  // copy detaches the image from the surface memory, so it stays valid after later painting.
  return WrapSurface(m_surface).copy();
}

void CTintmeshWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_core.SetClientSize(CSize(width(), height()));
}

// ---------------------------------------------------------------------------------------------
// Input

void CTintmeshWidget::mousePressEvent(QMouseEvent* e) {
  // Each input event resyncs the size first, so the core hit-tests against the current layout.
  SyncSize();
  const CPoint p = Pt(e->position());
  // Only the left button reaches the core, but every button raises MouseDown.
  if (e->button() == Qt::LeftButton) m_core.OnLButtonDown(Flags(e->buttons(), e->modifiers()), p);
  emit MouseDown(ButtonCode(e->button()), ShiftCode(e->modifiers()), p.x, p.y);
}

void CTintmeshWidget::mouseMoveEvent(QMouseEvent* e) {
  SyncSize();
  const CPoint p = Pt(e->position());
  m_core.OnMouseMove(Flags(e->buttons(), e->modifiers()), p);
  // Move reports all held buttons, while press and release report only the button that changed.
  emit MouseMove(ButtonCode(e->buttons()), ShiftCode(e->modifiers()), p.x, p.y);
}

void CTintmeshWidget::mouseReleaseEvent(QMouseEvent* e) {
  SyncSize();
  const CPoint p = Pt(e->position());
  if (e->button() == Qt::LeftButton) m_core.OnLButtonUp(Flags(e->buttons(), e->modifiers()), p);
  emit MouseUp(ButtonCode(e->button()), ShiftCode(e->modifiers()), p.x, p.y);
  if (e->button() != Qt::LeftButton) return;
  // Click fires only when the left button is released inside the widget.
  if (rect().contains(p.x, p.y)) emit Click();
  if (m_pendingDblClick) {
    // Reported once the button is up, so a host may open a dialog from it safely.
    m_pendingDblClick = false;
    emit DblClick();
  }
}

void CTintmeshWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  SyncSize();
  const CPoint p = Pt(e->position());
  if (e->button() == Qt::LeftButton) {
    // The core treats the second press of a double click as an ordinary press. DblClick waits for
    // the release.
    m_core.OnLButtonDown(Flags(e->buttons(), e->modifiers()), p);
    m_pendingDblClick = true;
  }
  emit MouseDown(ButtonCode(e->button()), ShiftCode(e->modifiers()), p.x, p.y);
}

void CTintmeshWidget::keyPressEvent(QKeyEvent* e) {
  const int code = FrameworkKeyCode(e->key());
  emit KeyDown(short(code), ShiftCode(e->modifiers()));
  // KeyPress carries only the first UTF-16 unit of the typed text.
  if (!e->text().isEmpty()) emit KeyPress(short(e->text().at(0).unicode()));
  // Keys the core does not handle go to QWidget, so parents still see them.
  if (!m_core.OnKeyDown(code, Flags(Qt::NoButton, e->modifiers()))) QWidget::keyPressEvent(e);
}

void CTintmeshWidget::keyReleaseEvent(QKeyEvent* e) {
  emit KeyUp(short(FrameworkKeyCode(e->key())), ShiftCode(e->modifiers()));
  QWidget::keyReleaseEvent(e);
}

void CTintmeshWidget::timerEvent(QTimerEvent* e) {
  auto it = m_timers.find(e->timerId());
  // Ids not in m_timers belong to QWidget's own timers and go to the base class.
  if (it == m_timers.end()) {
    QWidget::timerEvent(e);
    return;
  }
  // The copy keeps the function alive even if the callback erases its map entry.
  std::function<void()> callback = it->second;  // the callback may kill its own timer
  if (callback) callback();
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

Qt::DropAction CTintmeshWidget::ExecDrag(QDrag* drag) {
  // The target decides between copy and move; this control never removes what it offered.
  return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

DropEffect CTintmeshWidget::RunDrag(const CDataObject& data) {
  // The QDrag is parented to the widget. A pixmap is set only when the data decodes as a colour
  // block.
  auto* drag = new QDrag(this);
  drag->setMimeData(ToMime(data));
  CColorDragBlock d;
  if (const Bytes* b = data.GetData(CTintmeshCtrl::kFormat); b && CColorDragBlock::FromBytes(*b, d))
    drag->setPixmap(DragPicture(d));
  // exec runs a nested event loop until the drop or cancel, so the widget's drag and timer events
  // can fire during it.
  const Qt::DropAction action = ExecDrag(drag);
  drag->deleteLater();  // safe even when the drag manager already asked for it
  // Any other action, including a cancel, becomes DROPEFFECT_NONE.
  if (action == Qt::CopyAction) return DROPEFFECT_COPY;
  if (action == Qt::MoveAction) return DROPEFFECT_MOVE;
  return DROPEFFECT_NONE;
}

void CTintmeshWidget::dragEnterEvent(QDragEnterEvent* e) {
  SyncSize();
  const DropEffect eff = m_core.OnDragEnter(FromMime(e->mimeData()), Flags(e->buttons(), e->modifiers()),
                                            Pt(e->position()));
  // Drags whose data the core did not take are refused, so no move or drop events follow for them.
  if (!m_core.HasDropData()) {
    e->ignore();
    return;
  }
  // Accepted while the data is ours even where it cannot land yet, so moves keep coming.
  e->setDropAction(eff == DROPEFFECT_COPY   ? Qt::CopyAction
                   : eff == DROPEFFECT_MOVE ? Qt::MoveAction
                                            : Qt::IgnoreAction);
  e->accept();
}

void CTintmeshWidget::dragMoveEvent(QDragMoveEvent* e) {
  SyncSize();
  const DropEffect eff = m_core.OnDragOver(FromMime(e->mimeData()), Flags(e->buttons(), e->modifiers()),
                                           Pt(e->position()));
  // Ignoring here marks the spot as not droppable while the drag continues.
  if (eff == DROPEFFECT_NONE) {
    e->ignore();
    return;
  }
  e->setDropAction(eff == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
}

void CTintmeshWidget::dragLeaveEvent(QDragLeaveEvent*) { m_core.OnDragLeave(); }

void CTintmeshWidget::dropEvent(QDropEvent* e) {
  SyncSize();
  // Holding Ctrl at release copies; otherwise the drop moves, whatever the last move event
  // proposed.
  const DropEffect eff = (e->modifiers() & Qt::ControlModifier) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  // The data is read from the MIME again. A false result ignores the drop, so the source sees no
  // action.
  if (m_core.OnDrop(FromMime(e->mimeData()), eff, Pt(e->position()))) {
    e->setDropAction(eff == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
  } else {
    e->ignore();
  }
}

}  // namespace zq
