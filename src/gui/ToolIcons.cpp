#include "gui/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zq {
namespace {

QPixmap Canvas() {
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  return p;
}

void Text(QPainter& g, const QString& t, int px = 9) {
  QFont f = g.font();
  f.setPixelSize(px);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, t);
}

}  // namespace

QIcon ToolIcon(int id) {
  QPixmap pm = Canvas();
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QColor(30, 30, 30), 1.6);
  g.setPen(pen);
  switch (id) {
    case 32814:  // zoom
      g.drawEllipse(QRectF(3, 3, 10, 10));
      g.drawLine(QPointF(12, 12), QPointF(17, 17));
      break;
    case 32775:  // mark
      g.setPen(QPen(QColor(30, 30, 30), 1.2, Qt::DashLine));
      g.drawRect(QRectF(3, 3, 14, 14));
      break;
    case 32776: {  // pen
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
    case 32777: g.drawLine(QPointF(3, 17), QPointF(17, 3)); break;
    case 32778: g.drawRect(QRectF(3, 5, 14, 10)); break;
    case 32779: g.setBrush(QColor(30, 30, 30)); g.drawRect(QRectF(3, 5, 14, 10)); break;
    case 32780: g.drawEllipse(QRectF(3, 4, 14, 12)); break;
    case 32786: g.setBrush(QColor(30, 30, 30)); g.drawEllipse(QRectF(3, 4, 14, 12)); break;
    case 32781: {  // paint bucket
      g.drawRect(QRectF(4, 7, 9, 9));
      g.setBrush(QColor(40, 90, 200));
      g.drawEllipse(QRectF(13, 12, 4, 5));
      break;
    }
    case 32852:  // palette
      for (int i = 0; i < 4; ++i) {
        g.setBrush(QColor::fromHsv(i * 80, 200, 230));
        g.drawRect(QRectF(2 + (i % 2) * 8, 2 + (i / 2) * 8, 7, 7));
      }
      break;
    case 32875: Text(g, "C>"); break;
    case 33039: Text(g, "H", 12); break;
    case 33105: Text(g, "1>2", 8); break;
    case 33104: g.setBrush(QColor(150, 150, 150)); g.drawRect(QRectF(5, 4, 10, 7)); g.drawRect(QRectF(3, 11, 14, 5)); break;
    case 32832: Text(g, "V", 12); g.drawLine(QPointF(2, 10), QPointF(18, 10)); break;
    case 32833: Text(g, "H", 12); g.drawLine(QPointF(10, 2), QPointF(10, 18)); break;
    case 32834: Text(g, "90"); break;
    case 32835: Text(g, "180", 7); break;
    case 32836: Text(g, "270", 7); break;
    case 32819: {  // eyedropper
      g.drawLine(QPointF(4, 16), QPointF(13, 7));
      g.setBrush(QColor(30, 30, 30));
      g.drawEllipse(QRectF(12, 3, 5, 5));
      break;
    }
    case 32794: g.drawRect(QRectF(3, 3, 14, 14)); g.drawLine(QPointF(10, 3), QPointF(10, 17)); g.drawLine(QPointF(3, 10), QPointF(17, 10)); break;
    case 32789:  // grid
      g.setPen(QPen(QColor(0, 150, 0), 1));
      for (int i = 3; i <= 17; i += 7) {
        g.drawLine(QPointF(i, 3), QPointF(i, 17));
        g.drawLine(QPointF(3, i), QPointF(17, i));
      }
      break;
    default:
      g.end();
      return QIcon();
  }
  g.end();
  return QIcon(pm);
}

}  // namespace zq
