#include "gui/AppFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace zq {

QString JapaneseFallbackFamily() {
  const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
  // Gothic (sans-serif) families first: they suit the rest of the window's texts.
  for (const char* preferred : {"IPAGothic", "IPAPGothic", "IPAexGothic", "Noto Sans CJK JP", "VL Gothic"})
    if (japanese.contains(preferred)) return preferred;
  return japanese.isEmpty() ? QString() : japanese.front();
}

bool UseJapaneseFallbackFont() {
  const QString family = JapaneseFallbackFamily();
  if (family.isEmpty()) return false;
  QFont font = QApplication::font();
  // The default family is usually an alias ("Sans Serif") that a family list does not
  // resolve: name the family it stands for first, so Latin texts keep their usual face.
  QStringList families{QFontInfo(font).family()};
  if (!families.contains(family)) families << family;
  font.setFamilies(families);
  QApplication::setFont(font);
  return true;
}

}  // namespace zq
