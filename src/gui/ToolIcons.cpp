/*
 * Draws the tool bar icons by hand on a 20 by 20 transparent pixmap, so every coordinate below
 * lies between 0 and 20. ToolIcon chooses a drawing by command id: tool ids, CAD flip and rotate
 * commands, fixed layout commands and the usual file, edit and view commands. Arrow, Mirror and
 * Turn are shared pieces. Each drawing starts with an antialiased dark pen 1.6 wide, and a case
 * may change the brush or pen as it goes. An id with no case yields a null QIcon, so the caller
 * shows the command's text instead.
 */
#include "gui/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>

#include "app/CToolState.h"
#include "charedit/CadCommands.h"
#include "framework/CCmdTarget.h"

namespace zq {
namespace {

// Starts transparent so that unpainted pixels show the tool bar behind the icon.
QPixmap Canvas() {
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  return p;
}

// A line from a to b with a small head at b.
void Arrow(QPainter& g, QPointF a, QPointF b) {
  g.drawLine(a, b);
  // back runs from the tip toward the tail. Copies of it are shortened to 3.5 and turned 30
  // degrees each way (QLineF angles count counter-clockwise), which gives two barbs that both
  // start at b.
  QLineF back(b, a);
  for (qreal turn : {30.0, -30.0}) {
    QLineF head = back;
    head.setLength(3.5);
    head.setAngle(back.angle() + turn);
    g.drawLine(head);
  }
}

// A flip: a filled half on one side of the axis, its outline mirrored on the other.
void Mirror(QPainter& g, bool horizontal) {
  // Swapping the coordinates lets one drawing serve both flips. With false, "along" is x and the
  // axis is horizontal at y 10; with true, the axis is vertical at x 10.
  auto at = [horizontal](qreal along, qreal across) {
    return horizontal ? QPointF(across, along) : QPointF(along, across);
  };
  const QPen axis(QColor(30, 30, 30), 1, Qt::DashLine);
  // Keeps the caller's pen so it can be restored after the dashed axis.
  const QPen solid = g.pen();
  g.setBrush(QColor(60, 120, 220));
  // The filled triangle spans 2 to 8 across the axis and the outlined one 12 to 18, so each is the
  // mirror of the other about 10 (8 and 12, 2 and 18).
  g.drawPolygon(QPolygonF({at(4, 8), at(16, 8), at(4, 2)}));
  g.setBrush(Qt::NoBrush);
  g.drawPolygon(QPolygonF({at(4, 12), at(16, 12), at(4, 18)}));
  g.setPen(axis);
  g.drawLine(at(1, 10), at(19, 10));
  g.setPen(solid);
}

// A rotation: a clockwise arc of that many degrees ending in an arrow head, round a cell.
void Turn(QPainter& g, int degrees) {
  // Qt arc angles are in sixteenths of a degree and run counter-clockwise from three o'clock.
  // Starting at 90*16 (twelve o'clock) with a negative span therefore sweeps clockwise; for 90 the
  // arc ends at three o'clock.
  g.drawArc(QRectF(3, 3, 14, 14), 90 * 16, -degrees * 16);
  // The end angle in radians on a y-up circle. For 90 degrees a is 0, so the tip is (17, 10); y is
  // subtracted because screen y grows downward.
  const double a = (90 - degrees) * M_PI / 180;
  const QPointF tip(10 + 7 * std::cos(a), 10 - 7 * std::sin(a));
  // For a = 0, along is (0, 1), pointing down, which is clockwise motion at three o'clock on
  // screen. The head then runs from (17, 6) to (17, 10).
  const QPointF along(std::sin(a), std::cos(a));  // the clockwise direction on the screen
  Arrow(g, tip - 4 * along, tip);
  // The filled square marks the cell at the centre of the turn; the brush stays set when Turn
  // returns.
  g.setBrush(QColor(60, 120, 220));
  g.drawRect(QRectF(8, 8, 4, 4));
}

}  // namespace

QIcon ToolIcon(int id) {
  QPixmap pm = Canvas();
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QColor(30, 30, 30), 1.6);
  g.setPen(pen);
  // Every case draws into the same 20 by 20 space. The pen or brush a case sets lasts only until
  // the painter ends below.
  switch (id) {
    case kToolZoom:
      g.drawEllipse(QRectF(3, 3, 10, 10));
      g.drawLine(QPointF(12, 12), QPointF(17, 17));
      break;
    case kToolMark:
      // A thinner dashed pen gives this tool a dashed square outline rather than the solid one
      // used for the mark mode.
      g.setPen(QPen(QColor(30, 30, 30), 1.2, Qt::DashLine));
      g.drawRect(QRectF(3, 3, 14, 14));
      break;
    case kToolPen: {
      QPainterPath p;
      p.moveTo(4, 16);
      p.lineTo(6, 11);
      p.lineTo(14, 3);
      p.lineTo(17, 6);
      p.lineTo(9, 14);
      p.closeSubpath();
      g.drawPath(p);
      break;
    }
    case kToolLine: g.drawLine(QPointF(3, 17), QPointF(17, 3)); break;
    case kToolBox: g.drawRect(QRectF(3, 5, 14, 10)); break;
    case kToolBoxFill:
      g.setBrush(QColor(30, 30, 30));
      g.drawRect(QRectF(3, 5, 14, 10));
      break;
    case kToolCircle: g.drawEllipse(QRectF(3, 4, 14, 12)); break;
    case kToolCircleFill:
      g.setBrush(QColor(30, 30, 30));
      g.drawEllipse(QRectF(3, 4, 14, 12));
      break;
    case kToolPaint: {  // paint bucket
      g.drawRect(QRectF(4, 7, 9, 9));
      g.setBrush(QColor(40, 90, 200));
      g.drawEllipse(QRectF(13, 12, 4, 5));
      break;
    }
    case kToolPalette:
      // Four swatches in a 2 by 2 grid: i % 2 picks the column and i / 2 the row, with hues 0, 80,
      // 160 and 240. For example, i = 3 lands at (10, 10).
      for (int i = 0; i < 4; ++i) {
        g.setBrush(QColor::fromHsv(i * 80, 200, 230));
        g.drawRect(QRectF(2 + (i % 2) * 8, 2 + (i / 2) * 8, 7, 7));
      }
      break;
    case kToolColorChange: {  // colour change: one swatch shifts onto another
      g.setBrush(QColor(220, 60, 60));
      g.drawRect(QRectF(2, 3, 7, 7));
      g.setBrush(QColor(60, 120, 220));
      g.drawRect(QRectF(11, 10, 7, 7));
      g.setBrush(Qt::NoBrush);
      Arrow(g, QPointF(9, 7), QPointF(14, 9));
      break;
    }
    case kToolHand: {  // hand: a palm with four fingers and a thumb
      QPainterPath p;
      p.moveTo(6, 18);
      p.lineTo(4, 11);
      p.quadTo(3.5, 9, 5.5, 9.5);
      p.lineTo(7, 12);
      p.lineTo(7, 4);
      p.quadTo(8, 2.5, 9, 4);
      p.lineTo(9, 10);
      p.lineTo(9.5, 3);
      p.quadTo(10.8, 1.8, 12, 3);
      p.lineTo(12, 10);
      p.lineTo(12.5, 4);
      p.quadTo(13.8, 3, 15, 4.5);
      p.lineTo(14.8, 10.5);
      p.lineTo(15.5, 7);
      p.quadTo(17, 6.5, 17.5, 8);
      p.lineTo(16, 15);
      p.lineTo(14, 18);
      p.closeSubpath();
      g.setBrush(QColor(250, 230, 200));
      g.drawPath(p);
      break;
    }
    case kToolReorder: {  // reorder: two cells change places
      g.setBrush(QColor(200, 200, 200));
      g.drawRect(QRectF(2, 2, 7, 7));
      g.setBrush(QColor(90, 90, 90));
      g.drawRect(QRectF(11, 11, 7, 7));
      g.setBrush(Qt::NoBrush);
      Arrow(g, QPointF(11, 5), QPointF(16, 5));
      g.drawLine(QPointF(16, 5), QPointF(16, 9));
      Arrow(g, QPointF(9, 15), QPointF(4, 15));
      g.drawLine(QPointF(4, 15), QPointF(4, 11));
      break;
    }
    case kToolStamp:
      g.setBrush(QColor(150, 150, 150));
      g.drawRect(QRectF(5, 4, 10, 7));
      g.drawRect(QRectF(3, 11, 14, 5));
      break;
    case ID_CAD_VFLIP:  // vertical flip: a triangle mirrored across a horizontal axis
      Mirror(g, false);
      break;
    case ID_CAD_HFLIP: Mirror(g, true); break;
    case ID_CAD_ROT90: Turn(g, 90); break;
    case ID_CAD_ROT180: Turn(g, 180); break;
    case ID_CAD_ROT270: Turn(g, 270); break;
    // These three case labels must be distinct values to compile. The brush colour and the inner
    // mark below are both chosen by which of the three ids it is.
    case kCmdFixedLayoutFirst:
    case kCmdFixedLayoutFirst + 1:
    case kCmdFixedLayoutLast: {  // fixed layout: the followed window at the right
      g.drawRect(QRectF(2, 3, 16, 14));
      g.setBrush(id == kCmdFixedLayoutFirst       ? QColor(220, 90, 90)
                 : id == kCmdFixedLayoutFirst + 1 ? QColor(80, 160, 80)
                                                  : QColor(80, 110, 220));
      // Fills the right part, from x 8 to 18, as the followed window. The brush is then cleared so
      // the inner marks are drawn as outlines only.
      g.drawRect(QRectF(8, 3, 10, 14));
      g.setBrush(Qt::NoBrush);
      // Character windows show a grid cell, screens a map of cells, OBJs a sprite outline.
      if (id == kCmdFixedLayoutFirst) g.drawRect(QRectF(10, 7, 6, 6));
      if (id == kCmdFixedLayoutFirst + 1) {
        g.drawLine(QPointF(13, 3), QPointF(13, 17));
        g.drawLine(QPointF(8, 10), QPointF(18, 10));
      }
      if (id == kCmdFixedLayoutLast) g.drawEllipse(QRectF(10, 6, 6, 8));
      break;
    }
    case ID_FILE_NEW:  // new: a sheet with a folded corner
      g.setBrush(Qt::white);
      g.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(12, 2), QPointF(16, 6), QPointF(16, 18), QPointF(4, 18)}));
      g.drawLine(QPointF(12, 2), QPointF(12, 6));
      g.drawLine(QPointF(12, 6), QPointF(16, 6));
      break;
    case ID_FILE_OPEN:  // open: a folder
      g.setBrush(QColor(235, 200, 90));
      g.drawPolygon(
          QPolygonF({QPointF(2, 5), QPointF(7, 5), QPointF(9, 7), QPointF(17, 7), QPointF(17, 16), QPointF(2, 16)}));
      break;
    case ID_FILE_SAVE:  // save: a disk
      g.setBrush(QColor(70, 100, 170));
      g.drawRect(QRectF(3, 3, 14, 14));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(6, 3, 8, 5));
      g.drawRect(QRectF(5, 11, 10, 6));
      break;
    case ID_EDIT_CUT:  // cut: scissors
      g.drawEllipse(QRectF(3, 12, 5, 5));
      g.drawEllipse(QRectF(12, 12, 5, 5));
      g.drawLine(QPointF(7, 13), QPointF(14, 2));
      g.drawLine(QPointF(13, 13), QPointF(6, 2));
      break;
    case ID_EDIT_COPY:  // copy: two sheets
      g.setBrush(Qt::white);
      g.drawRect(QRectF(3, 2, 9, 11));
      g.drawRect(QRectF(8, 7, 9, 11));
      break;
    case ID_EDIT_PASTE:  // paste: a sheet on a clipboard
      g.setBrush(QColor(190, 150, 100));
      g.drawRect(QRectF(3, 3, 12, 15));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(8, 8, 9, 10));
      g.setBrush(QColor(120, 120, 120));
      g.drawRect(QRectF(6, 1.5, 6, 3));
      break;
    case ID_EDIT_UNDO:  // undo: an arrow turning back
    case ID_EDIT_REDO: {
      const bool back = id == ID_EDIT_UNDO;
      QPainterPath p;
      // Undo and redo are mirror images about x 10. The curve starts low at 16 or 4, rises, and
      // ends at 5 or 15, where the arrow head points out to 4 or 16.
      p.moveTo(back ? 16 : 4, 16);
      p.cubicTo(back ? 16 : 4, 7, back ? 10 : 10, 6, back ? 5 : 15, 7);
      g.drawPath(p);
      Arrow(g, QPointF(back ? 8 : 12, 7), QPointF(back ? 4 : 16, 7));
      break;
    }
    // A stem with a filled bulb at its top right.
    case kCmdEyedropperMode: {
      g.drawLine(QPointF(4, 16), QPointF(13, 7));
      g.setBrush(QColor(30, 30, 30));
      g.drawEllipse(QRectF(12, 3, 5, 5));
      break;
    }
    case kCmdMarkMode:
      g.drawRect(QRectF(3, 3, 14, 14));
      g.drawLine(QPointF(10, 3), QPointF(10, 17));
      g.drawLine(QPointF(3, 10), QPointF(17, 10));
      break;
    case ID_VIEW_GRID:  // grid
      g.setPen(QPen(QColor(0, 150, 0), 1));
      // i takes the values 3, 10 and 17, so three lines each way make a 2 by 2 grid.
      for (int i = 3; i <= 17; i += 7) {
        g.drawLine(QPointF(i, 3), QPointF(i, 17));
        g.drawLine(QPointF(3, i), QPointF(17, i));
      }
      break;
    // Ends painting before the pixmap is dropped and a null icon returned.
    default: g.end(); return QIcon();
  }
  // Painting is finished before the pixmap is wrapped in the icon.
  g.end();
  return QIcon(pm);
}

}  // namespace zq
