#include "gui/CQtPlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QStringList>
#include <QTimer>

#include "gui/DialogFactory.h"

namespace zq {

CQtPlatform::CQtPlatform(std::string settingsPath) : m_settings(std::move(settingsPath)) {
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

QMimeData* CQtPlatform::ToMime(const CDataObject& data) {
  auto* mime = new QMimeData;
  for (const auto& [format, bytes] : data.Formats()) {
    QByteArray b(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    mime->setData(QString::fromStdString(format), b);
  }
  return mime;
}

CDataObject CQtPlatform::FromMime(const QMimeData* mime) {
  CDataObject data;
  if (!mime) return data;
  for (const QString& f : mime->formats()) {
    QByteArray b = mime->data(f);
    data.SetData(f.toStdString(), Bytes(b.begin(), b.end()));
  }
  // A picture from another program arrives as a packed bitmap like our own.
  if (!data.HasFormat(kFormatPackedBitmap) && mime->hasImage()) {
    QImage img = qvariant_cast<QImage>(mime->imageData());
    QByteArray bmp;
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    if (!img.isNull() && img.save(&buf, "BMP") && bmp.size() > 14)
      data.SetData(kFormatPackedBitmap, Bytes(bmp.begin() + 14, bmp.end()));
  }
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
  QObject::connect(t, &QTimer::timeout, [callback] { if (callback) callback(); });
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
