/*
 * Draws its picture once in code when built, then shows it frameless and on top, centred over the
 * main window. It closes at whichever comes first: the kShowMs timer, or a key or mouse press seen
 * by an event filter on the whole application. Finish runs only once, so the timer and a press can
 * both arrive safely. Closing deletes the window, and the destructor removes the filter again.
 * m_main is a QPointer, so a main window that has gone is not touched.
 */
#include "gui/CSplashWindow.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace zq {

CSplashWindow::CSplashWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_main(mainWindow),
      m_picture(Picture()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(m_picture.size());
  // Presses anywhere in the program end it, the main window's frame included.
  qApp->installEventFilter(this);
  // The timer uses this window as its context, so it does not fire after the window has been
  // deleted.
  QTimer::singleShot(kShowMs, this, &CSplashWindow::Finish);
}

CSplashWindow::~CSplashWindow() { qApp->removeEventFilter(this); }

CSplashWindow* CSplashWindow::ShowOver(QWidget* mainWindow) {
  auto* splash = new CSplashWindow(mainWindow);
  // The main window's frame is used when it is visible, then the primary screen's free area, and
  // 640 x 480 at the origin as a last resort.
  const QRect over = mainWindow && mainWindow->isVisible() ? mainWindow->frameGeometry()
                     : QGuiApplication::primaryScreen()    ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 640, 480);
  splash->move(over.center() - QPoint(splash->width() / 2, splash->height() / 2));
  splash->show();
  splash->raise();
  return splash;
}

QImage CSplashWindow::Picture() {
  QImage img(420, 240, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, img.height());
  sky.setColorAt(0, QColor(0x10, 0x18, 0x40));
  sky.setColorAt(1, QColor(0x30, 0x60, 0x90));
  p.fillRect(img.rect(), sky);
  // A row of tiles, the editor's subject, under the title.
  for (int i = 0; i < 13; ++i) {
    // Hues step by 27 degrees, so the 13 tiles run from 0 to 324.
    const QColor c = QColor::fromHsv((i * 27) % 360, 160, 230);
    p.fillRect(QRect(18 + i * 30, 168, 26, 26), c);
    p.fillRect(QRect(18 + i * 30 + 6, 174, 7, 7), c.darker(160));
  }
  QFont title("Sans Serif", 30, QFont::Black);
  title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  QPainterPath lettering;
  lettering.addText(0, 0, title, "ZQ-ZTR");
  QPainterPath second;
  QFont sub("Sans Serif", 20, QFont::Bold);
  second.addText(0, 0, sub, "CHARACTER");
  const QRectF a = lettering.boundingRect(), b = second.boundingRect();
  // Centres the title across the picture; vertically, its bounding box ends up centred on y = 78.
  lettering.translate((img.width() - a.width()) / 2 - a.left(), 78 - a.bottom() + a.height() / 2);
  second.translate((img.width() - b.width()) / 2 - b.left(), 130);
  for (const QPainterPath* path : {&lettering, &second}) {
    p.setPen(QPen(QColor(0, 0, 0, 160), 5));
    // A dark copy offset by 3, 3 is drawn first as a shadow under the outlined fill.
    p.drawPath(path->translated(3, 3));
    p.setPen(QPen(QColor(0xFF, 0xE0, 0x60), 2));
    p.setBrush(QColor(0xFF, 0xFF, 0xF0));
    p.drawPath(*path);
  }
  p.setPen(QColor(0xC0, 0xD0, 0xE0));
  p.setFont(QFont("Sans Serif", 9));
  p.drawText(QRect(0, 208, img.width(), 24), Qt::AlignCenter, "graphics editor for tile-based video hardware");
  p.setPen(QColor(0xFF, 0xFF, 0xFF, 90));
  p.setBrush(Qt::NoBrush);
  p.drawRect(img.rect().adjusted(0, 0, -1, -1));
  return img;
}

void CSplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_picture);
}

bool CSplashWindow::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: Finish(); break;
    default: break;
  }
  // The filter never consumes an event, so the press still reaches its target.
  return QWidget::eventFilter(watched, e);
}

void CSplashWindow::Finish() {
  if (m_finished) return;
  m_finished = true;
  // The filter is removed here as well, so presses between close and deletion no longer reach this
  // window.
  qApp->removeEventFilter(this);
  close();
  // Repaints the main window where the splash had covered it.
  if (m_main) m_main->update();
}

}  // namespace zq
