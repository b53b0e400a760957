#pragma once
// Prints what a view's print layout computes: each page is painted into a surface at up to
// 300 dots per inch with serif fonts and drawn onto the printer's whole sheet, so the print
// dialog, the print preview and PDF files show the same pages.
#include <QString>
#include <ctime>
#include <memory>

#include "framework/CPrintLayout.h"

class QPrinter;
class QWidget;

namespace zq {

class CView;

class CDocumentPrinter {
public:
  // The time stamped into the headers is taken when the printer is made.
  CDocumentPrinter(const CView* view, const PrintSettings& settings);

  // Whether the view prints at all.
  static bool CanPrint(const CView* view);

  // The layout for the printer's sheet (nullptr when the view does not print).
  std::unique_ptr<CPrintLayout> LayoutFor(QPrinter& printer) const;
  // Every page onto the printer; the number of pages printed (0: nothing).
  int Print(QPrinter& printer) const;
  // The print dialog, then printing; false when cancelled or nothing prints.
  bool PrintWithDialog(QWidget* parent) const;
  // The print preview window, modal.
  void Preview(QWidget* parent) const;
  // The pages into a PDF file; the number of pages written.
  int PrintToPdf(const QString& path) const;

private:
  const CView* m_view;
  PrintSettings m_settings;
  std::tm m_time{};
};

}  // namespace zq
