#pragma once
// The find sheet (a page per user filter and its own column of buttons in
// place of OK, Cancel and Apply) and the search text window that shows the
// current search.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_propsheet.h"
#include "repochanges_export.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/user_filters.h"

class CSelectionSheet;
class CUpdateFrame;

// Button and control numbers of the sheet and its pages.
namespace pm::repochanges {
inline constexpr int kFindFirst = 3273;
inline constexpr int kFindAll = 3274;
inline constexpr int kClearAll = 3275;
inline constexpr int kFindCancel = 3276;
inline constexpr int kHideUnmatched = 3277;
inline constexpr int kSelectMatched = 3278;
inline constexpr int kPageClear = 3110;
inline constexpr int kPageNonMatches = 9005;
}  // namespace pm::repochanges

// A page of the find sheet: the list of its filter's values, "&Clear" and
// "&Find non-matches".
class REPOCHANGES_API CFilterPage : public CPropertyPage {
 public:
  CFilterPage(UINT templateId, int listId, CFilter* filter, CSelectionSheet* sheet);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool HasSelection() const { return m_pFilter->HasWorkingSelection(); }
  void ClearSelection();
  // The candidates of another page changed (the object page lists again).
  void CandidatesChanged();
  CFilter* Filter() const { return m_pFilter; }
  CListBox& List() { return *m_pList; }
  int m_nIndex = -1;
  std::string m_strCaption;

 protected:
  void Fill();
  CFilter* m_pFilter;
  CSelectionSheet* m_pSheet;
  int m_nListId;
  std::unique_ptr<CListBox> m_pList;
  bool m_bStale = false;
};

class REPOCHANGES_API CSelectionSheet : public CPropertySheet {
 public:
  CSelectionSheet(CUserFilterList& list, CUpdateFrame* frame, int startPage);
  ~CSelectionSheet() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void UpdateButtons();
  void CandidatesChanged();
  CFilterPage* Page(int i) const { return m_pages[static_cast<size_t>(i)].get(); }
  CButton* Control(int id) const;
  // Tests: after the sheet is made (null: none).
  static void (*s_onOpen)(CSelectionSheet&);

 private:
  void ApplyAll();
  CUserFilterList& m_list;
  CUpdateFrame* m_pFrame;
  std::vector<std::unique_ptr<CFilterPage>> m_pages;
  std::vector<std::unique_ptr<CButton>> m_buttons;
  int m_nThirdMode = 1;  // 1 clear all, 0 close
};

// The search text window's list: one rich-text row per described filter.
class REPOCHANGES_API CEnglishFilter : public CListBox {
 public:
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void Fill(const CUserFilterList* list);
  std::vector<std::string> m_rows;
  int m_nExtent = 0;
};

class REPOCHANGES_API CEnglishFilterDlg : public CDialog {
 public:
  explicit CEnglishFilterDlg(CUpdateFrame* frame);
  ~CEnglishFilterDlg() override;
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnCancel() override;
  void OnOK() override { OnCancel(); }
  void Refill();
  CEnglishFilter& List() { return m_list; }

 private:
  CUpdateFrame* m_pFrame;
  CEnglishFilter m_list;
};
