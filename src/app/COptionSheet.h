#pragma once
// The "Customize" sheet: seven pages of display and behaviour options, each working on copies
// of the application's settings. OK checks every number field against its range, copies the
// pages back and lets the application show the new values; Cancel changes nothing. The
// "Button" page also takes effect on Apply. Nothing is written to the settings store here: the
// application stores its settings at exit.
#include <array>
#include <string>

#include "app/CAnimetionPage.h"
#include "app/CButtonPage.h"
#include "app/CCompPage.h"
#include "app/CDefaultWinPage.h"
#include "app/CGridPage.h"
#include "app/CRButtonPage.h"
#include "app/CShortCutPage.h"
#include "framework/CDialogModel.h"

namespace zq {

class CAppSettings;
class IOptionSheetHost;

class COptionSheet : public CDialogModel {
public:
  // The pages in tab order.
  enum PageIndex { kWindowPage, kGridPage, kAnimetionPage, kCompPage, kRButtonPage, kShortCutPage, kButtonPage };
  static constexpr int kPageCount = 7;
  // The refusal of a value outside its field's range.
  static constexpr const char* kRangeMessage = "Please enter an integer between %d and %d.";

  // The pages take their values from `settings`; `host` (optional) is told what changed.
  explicit COptionSheet(CAppSettings& settings, IOptionSheetHost* host = nullptr);
  COptionSheet(const COptionSheet&) = delete;
  COptionSheet& operator=(const COptionSheet&) = delete;

  std::string Caption() const override { return "Customize"; }

  CDefaultWinPage window;
  CGridPage grid;
  CAnimetionPage animetion;
  CCompPage comp;
  CRButtonPage rButton;
  CShortCutPage shortCut;
  CButtonPage button;

  // The pages in tab order.
  COptionPage& Page(int index) { return *m_pages[size_t(index)]; }
  const COptionPage& Page(int index) const { return *m_pages[size_t(index)]; }

  // Apply is offered while the "Button" page differs from the application.
  bool CanApply() const;
  // Writes the "Button" page into the application and rebuilds the tool bars; false when
  // there was nothing to apply.
  bool Apply();
  // Refuses the first number field outside its range with a message (the sheet stays open and
  // FaultPage and Fault name it); otherwise copies every page back, applies the "Button" page
  // and tells the host.
  bool OnOK() override;

  int FaultPage() const { return m_faultPage; }
  const RangeFault& Fault() const { return m_fault; }

private:
  CAppSettings& m_settings;
  IOptionSheetHost* m_host;
  std::array<COptionPage*, kPageCount> m_pages;
  int m_faultPage = -1;
  RangeFault m_fault;
};

}  // namespace zq
