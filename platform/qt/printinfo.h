#pragma once
// The print information record that a print job hands to the view or grid
// that prints: the page range, the page being printed, whether the output
// goes to a preview, and whether the job goes on. Free of Qt, so that grids
// and views outside the window layer use it too.
#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

class PLATFORM_UI_API CPrintInfo {
 public:
  // Pages 1 to 0xFFFF until the printing code knows better.
  void SetMinPage(UINT page) { minPage_ = page; }
  void SetMaxPage(UINT page) { maxPage_ = page; }
  UINT GetMinPage() const { return minPage_; }
  UINT GetMaxPage() const { return maxPage_; }
  // The pages the user chose; all pages when none were chosen.
  void SetFromTo(UINT from, UINT to) {
    fromPage_ = from;
    toPage_ = to;
  }
  UINT GetFromPage() const { return fromPage_ != 0 ? fromPage_ : minPage_; }
  UINT GetToPage() const { return toPage_ != 0 ? toPage_ : maxPage_; }

  BOOL m_bDocObject = FALSE;  // printed for a document object container
  DWORD m_dwFlags = 0;
  UINT m_nOffsetPage = 0;  // added to page numbers shown
  BOOL m_bPreview = FALSE;
  // Cleared by the printing code when there is no page m_nCurPage.
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  // The printable area of the page, in device units.
  RECT m_rectDraw{};

 private:
  UINT minPage_ = 1, maxPage_ = 0xFFFF;
  UINT fromPage_ = 0, toPage_ = 0;
};
