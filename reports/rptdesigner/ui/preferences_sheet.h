#pragma once
// The Preferences sheet "Yembra Preferences" (string 32855): modal, the
// nine preference pages in order and no Apply button. OK stores every page
// that was shown and writes the preferences file once; Cancel leaves the
// preferences record as it was.
#include <string>

#include "platform/qt/qt_propsheet.h"
#include "reports/rptdesigner/ui/export_pages.h"
#include "reports/rptdesigner/ui/preference_pages.h"

// The modal Preferences sheet: the nine pages in order, no Apply button.
class CJXRPreferencesSheet : public CPropertySheet {
 public:
  explicit CJXRPreferencesSheet(UINT captionId = pm::rptdesigner::ui::IDS_PREFERENCES_CAPTION,
                                CWnd* owner = nullptr, UINT firstPage = 0);
  explicit CJXRPreferencesSheet(LPCSTR caption, CWnd* owner = nullptr, UINT firstPage = 0);
  ~CJXRPreferencesSheet() override;

  // The preferences file the sheet saves to.
  void SetPreferencesPath(const std::string& path) { m_sPath = path; }
  const std::string& GetPreferencesPath() const { return m_sPath; }
  // Every page's StorePreferences in page order, then the file; FALSE when
  // it could not be saved (the user was told).
  BOOL StoreAll();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CJXRDocTitlePref m_title;
  CJXRDocHeaderPref m_header;
  CJXRDocFooterPref m_footer;
  CJXRSectionPref m_section;
  CJXRTablePref m_table;
  CJXRColumnHeaderPref m_columnHeader;
  CJXRColumnCellPref m_columnCell;
  CJXRDocExportPropPref m_export;
  CJXRGeneralPref m_general;

 private:
  void AddPages();
  std::string m_sPath;
};
