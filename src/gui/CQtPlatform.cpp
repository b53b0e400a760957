#include "gui/CQtPlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QColorDialog>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QStringList>
#include <QTimer>

#include "chardata/BitmapImportSource.h"
#include "gui/DialogFactory.h"

namespace zq {

CQtPlatform::CQtPlatform(std::string settingsPath) : m_settings(std::move(settingsPath)) {
  // The tests keep this empty; a build that slipped through says so at once, not when the user
  // first opens the dialog.
  for (const std::string& model : MissingDialogWindows()) qWarning("No dialog window for %s", model.c_str());
  if (auto* clip = QGuiApplication::clipboard())
    QObject::connect(clip, &QClipboard::dataChanged, this, [this] { m_clipValid = false; });
}

CQtPlatform::~CQtPlatform() {
  for (auto& [id, t] : m_timers) delete t;
}

int CQtPlatform::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  QMessageBox box(m_parent);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (type & 0xF) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (type & 0xF) == MB_YESNO ? IDNO : ((type & 0xF) == MB_OK ? IDOK : IDCANCEL);
  }
}

QString CQtPlatform::ToQtFilter(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString desc = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    int paren = desc.indexOf('(');
    // "Env files (*.env)||" names its pattern only in the description.
    if (patterns.trimmed().isEmpty() && paren >= 0) {
      const int close = desc.indexOf(')', paren);
      if (close > paren) patterns = desc.mid(paren + 1, close - paren - 1).replace(';', ' ');
    }
    if (paren >= 0) desc = desc.left(paren).trimmed();
    out << QString("%1 (%2)").arg(desc, patterns);
  }
  return out.join(";;");
}

bool CQtPlatform::FileDialog(const FileDialogRequest& request, std::string& path) {
  QString filter = ToQtFilter(request.filter);
  QString initial = QString::fromStdString(request.initialPath);
  QString title = QString::fromStdString(request.title);
  QString chosen = request.open
                       ? QFileDialog::getOpenFileName(m_parent, title.isEmpty() ? "Open" : title, initial, filter)
                       : QFileDialog::getSaveFileName(m_parent, title.isEmpty() ? "Save As" : title, initial, filter);
  if (chosen.isEmpty()) return false;
  // A name typed without an extension takes the default one.
  QString ext = QString::fromStdString(request.defaultExt);
  if (ext.startsWith('.')) ext.remove(0, 1);
  if (!request.open && !ext.isEmpty() && !QFileInfo(chosen).fileName().contains('.')) chosen += "." + ext;
  path = chosen.toStdString();
  return true;
}

int CQtPlatform::RunDialog(CDialogModel& model) { return RunDialogWindow(model, m_parent); }

bool CQtPlatform::ChooseColor(uint32_t& colour) {
  QColor initial(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
  QColor c = QColorDialog::getColor(initial, m_parent);
  if (!c.isValid()) return false;
  colour = uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
  return true;
}

namespace {

constexpr const char* kMimeBmp = "image/bmp";
constexpr const char* kMimePng = "image/png";

QByteArray ToQt(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }
Bytes FromQt(const QByteArray& b) { return Bytes(b.begin(), b.end()); }

// Any picture Qt can decode, as a packed bitmap the character editor's grey mapping takes.
// Transparent parts count as the white paper they were drawn on.
bool PackedFromImage(QImage image, Bytes& packed) {
  if (image.isNull()) return false;
  if (image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    image = flat;
  } else if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Mono &&
             image.format() != QImage::Format_MonoLSB) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) return false;
  Bytes file = FromQt(bmp);
  return BitmapImportSource::PackedFromFile(file.data(), file.size(), packed);
}

// "image/bmp" from another program: normally a whole bitmap file; a bare packed bitmap is taken
// too. Both are checked by the same reader the paste uses, so a damaged one is refused here
// (Qt's reader would take a file cut short and leave the missing rows undefined).
bool PackedFromBmp(const QByteArray& bytes, Bytes& packed) {
  Bytes b = FromQt(bytes);
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
    return BitmapImportSource::PackedFromFile(b.data(), b.size(), packed);
  BitmapImportSource check;
  if (!check.ParsePacked(b.data(), b.size())) return false;
  packed = std::move(b);
  return true;
}

bool IsPictureFormat(const QString& format) {
  return format.startsWith("image/") || format == "application/x-qt-image";
}

}  // namespace

QMimeData* CQtPlatform::ToMime(const CDataObject& data) {
  auto* mime = new QMimeData;
  for (const auto& [format, bytes] : data.Formats()) {
    if (format != kFormatPackedBitmap) {
      mime->setData(QString::fromStdString(format), ToQt(bytes));
      continue;
    }
    // Other programs read whole files: the bitmap with its file header, and the same picture
    // as PNG.
    Bytes file;
    if (!BitmapImportSource::FileFromPacked(bytes.data(), bytes.size(), file)) continue;
    QByteArray bmp = ToQt(file);
    mime->setData(kMimeBmp, bmp);
    QImage image = QImage::fromData(bmp, "BMP");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.isNull() && image.save(&buffer, "PNG")) mime->setData(kMimePng, png);
  }
  return mime;
}

CDataObject CQtPlatform::FromMime(const QMimeData* mime) {
  CDataObject data;
  if (!mime) return data;
  const QStringList formats = mime->formats();
  for (const QString& f : formats)
    if (!IsPictureFormat(f)) data.SetData(f.toStdString(), FromQt(mime->data(f)));
  // A picture comes in as one packed bitmap: the bitmap file when there is one (our own copies
  // keep their colour numbers that way), else the first picture Qt can decode, PNG first.
  Bytes packed;
  bool ok = formats.contains(kMimeBmp) && PackedFromBmp(mime->data(kMimeBmp), packed);
  if (!ok && formats.contains(kMimePng)) {
    // The project's own PNG reader keeps an indexed picture's colour numbers; Qt takes the rest.
    const QByteArray png = mime->data(kMimePng);
    ok = BitmapImportSource::PackedFromPng(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size()),
                                           packed);
    if (!ok) ok = PackedFromImage(QImage::fromData(png), packed);
  }
  for (const QString& f : formats) {
    if (ok) break;
    if (f.startsWith("image/") && f != kMimeBmp && f != kMimePng)
      ok = PackedFromImage(QImage::fromData(mime->data(f)), packed);
  }
  if (!ok && mime->hasImage()) ok = PackedFromImage(qvariant_cast<QImage>(mime->imageData()), packed);
  if (ok) data.SetData(kFormatPackedBitmap, std::move(packed));
  return data;
}

void CQtPlatform::SetClipboard(const CDataObject& data) {
  QGuiApplication::clipboard()->setMimeData(ToMime(data));
  m_clipCache = data;
  m_clipValid = true;
}

CDataObject CQtPlatform::GetClipboard() {
  if (!m_clipValid) {
    m_clipCache = FromMime(QGuiApplication::clipboard()->mimeData());
    m_clipValid = true;
  }
  return m_clipCache;
}

bool CQtPlatform::IsKeyDown(int key) {
  Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  switch (key) {
    case VK_SHIFT: return m & Qt::ShiftModifier;
    case VK_CONTROL: return m & Qt::ControlModifier;
    case VK_MENU: return m & Qt::AltModifier;
    default: return false;
  }
}

int CQtPlatform::SetTimer(int milliseconds, std::function<void()> callback) {
  int id = m_nextTimer++;
  auto* t = new QTimer;
  t->setInterval(milliseconds);
  QObject::connect(t, &QTimer::timeout, [callback] {
    if (callback) callback();
  });
  m_timers[id] = t;
  t->start();
  return id;
}

void CQtPlatform::KillTimer(int id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return;
  it->second->stop();
  it->second->deleteLater();
  m_timers.erase(it);
}

void CQtPlatform::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void CQtPlatform::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace zq
