/*
 * Ties seven pages to one settings object. Each page loads on construction, and OK validates all
 * pages in tab order before any is stored. The Button page is stored only through Apply, so OK
 * writes it once.
 */
#include "app/COptionSheet.h"

#include "app/CAppSettings.h"
#include "app/IOptionSheetHost.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"

namespace zq {

COptionSheet::COptionSheet(CAppSettings& settings, IOptionSheetHost* host)
    : m_settings(settings), m_host(host), m_pages{&window, &grid, &animetion, &comp, &rButton, &shortCut, &button} {
  for (COptionPage* page : m_pages) page->Load(settings);
}

bool COptionSheet::CanApply() const { return button.Modified(m_settings); }

bool COptionSheet::Apply() {
  if (!CanApply()) return false;
  button.Store(m_settings);
  if (m_host) m_host->ToolBarsChanged();
  return true;
}

bool COptionSheet::OnOK() {
  // Cleared first, so a successful OK leaves FaultPage at -1 and Fault at its defaults.
  m_faultPage = -1;
  m_fault = RangeFault();
  for (int i = 0; i < kPageCount; ++i)
    if (Page(i).FindRangeFault(m_fault)) {
      m_faultPage = i;
      ShowMessage(Format(kRangeMessage, m_fault.range.low, m_fault.range.high), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  for (COptionPage* page : m_pages)
    if (page != &button) page->Store(m_settings);
  Apply();
  if (m_host) m_host->OptionsConfirmed();
  return true;
}

}  // namespace zq
