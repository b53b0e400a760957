/*
 * Turns a view's print layout into printed pages. The layout is computed for the printer's full
 * sheet at a capped resolution, each page is painted into a white surface, and that surface is
 * scaled onto the page. The dialog, preview and PDF paths all go through Print, which recomputes
 * the layout for whatever printer it is given.
 */
#include "gui/CDocumentPrinter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <map>

#include "controls/gridpalette/qt/CQtTextRenderer.h"
#include "framework/CSurface.h"
#include "framework/CView.h"

namespace zq {

namespace {
// Print resolution cap: finer sheets only cost memory, the pictures are pixel art.
constexpr int kMaxDpi = 300;

// Hands out serif text renderers by pixel height, building each height once and keeping it; the
// map is mutable because Font is const.
class CSerifPrintFonts : public IPrintFonts {
public:
  const ITextRenderer& Font(int pixelHeight) const override {
    auto& renderer = m_fonts[pixelHeight];
    if (!renderer) {
      QFont font("serif");
      font.setStyleHint(QFont::Serif);
      font.setPixelSize(std::max(1, pixelHeight));
      renderer = std::make_unique<CQtTextRenderer>(font);
    }
    return *renderer;
  }

private:
  mutable std::map<int, std::unique_ptr<CQtTextRenderer>> m_fonts;
};
}  // namespace

CDocumentPrinter::CDocumentPrinter(const CView* view, const PrintSettings& settings)
    : m_view(view), m_settings(settings) {
  const std::time_t now = std::time(nullptr);
  // The time is fixed here, so every page and every preview repaint shows the same stamp.
  localtime_r(&now, &m_time);
}

bool CDocumentPrinter::CanPrint(const CView* view) {
  if (!view) return false;
  PrintSheet sheet;
  // A fixed trial sheet: the view can print exactly when it makes a layout for this sheet.
  sheet.width = 2480;
  sheet.height = 3508;
  return view->CreatePrintLayout(sheet) != nullptr;
}

std::unique_ptr<CPrintLayout> CDocumentPrinter::LayoutFor(QPrinter& printer) const {
  if (!m_view) return nullptr;
  static const CSerifPrintFonts fonts;
  // Full-page mode makes paperRect the whole sheet, which is also the area Print draws into.
  printer.setFullPage(true);
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const int resolution = std::max(1, printer.resolution());
  PrintSheet sheet;
  sheet.dpi = std::min(resolution, kMaxDpi);
  // A 1200 dpi printer with paper 9920 pixels wide gives dpi 300 and width 9920 * 300 / 1200 =
  // 2480; the 64-bit product keeps large sheets from overflowing.
  sheet.width = int(qint64(paper.width()) * sheet.dpi / resolution);
  sheet.height = int(qint64(paper.height()) * sheet.dpi / resolution);
  sheet.time = m_time;
  sheet.fonts = &fonts;
  sheet.settings = m_settings;
  return m_view->CreatePrintLayout(sheet);
}

int CDocumentPrinter::Print(QPrinter& printer) const {
  const std::unique_ptr<CPrintLayout> layout = LayoutFor(printer);
  if (!layout || layout->PageCount() == 0) return 0;
  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  const QRect target = printer.paperRect(QPrinter::DevicePixel).toRect();
  const PrintSheet& sheet = layout->Sheet();
  for (int page = 0; page < layout->PageCount(); ++page) {
    if (page > 0) printer.newPage();
    CSurface surface(sheet.width, sheet.height, 0xFFFFFF);
    CDrawContext dc(surface);
    layout->PaintPage(dc, page);
    // QImage wraps the surface's pixels without copying them, so the image is drawn before the
    // surface leaves scope.
    const QImage image(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(), surface.Height(),
                       surface.Stride() * 4, QImage::Format_RGB32);
    painter.drawImage(QRect(0, 0, target.width(), target.height()), image);
  }
  painter.end();
  return layout->PageCount();
}

bool CDocumentPrinter::PrintWithDialog(QWidget* parent) const {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  return Print(printer) > 0;
}

void CDocumentPrinter::Preview(QWidget* parent) const {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, parent);
  // The preview asks for pages whenever it needs them, and each request lays out and prints
  // everything again for the printer it passes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter* p) { Print(*p); });
  dialog.exec();
}

int CDocumentPrinter::PrintToPdf(const QString& path) const {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  return Print(printer);
}

}  // namespace zq
