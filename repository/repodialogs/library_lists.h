#pragma once
// The library and model lists of the open, save-as, select and session
// dialogs. All of them read a repository map that their dialog owns and
// draw with the application base's regular font, metrics and pictures.
//
// - CLibraryList / CLibraryCombo: the libraries of the map, one line each
//   with the library picture; a line's data is the library's object id.
// - CDiagramList_Mixin with CDiagramCombo, CDiagramListBox and
//   CMultiDiagramList: the rows below one library, indented by level, with
//   the row's picture and, when any row is locked, its lock picture; a
//   line's data is its index in the mixin's array of map row keys.
// - CDiagramList: every library with its contents, optionally only the rows
//   of a selection table (the session manager).
// - CDiagramTypeCombo: the six kinds of "Macro Relationship" with their
//   pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "uikits/uicontrols/kw_picturelist.h"
#include "uikits/uicontrols/kw_tooltiplist.h"

class CRepositoryMap;

// Dialog item the library lists bind to.
inline constexpr int kLibraryListItem = 30015;

class REPODIALOGS_API CLibraryListBase : public CKWBitmapListBase {
 public:
  CLibraryListBase() = default;
  ~CLibraryListBase() override = default;

  // Binds item 30015 of the parent, takes the regular font, keeps the map
  // (the owner keeps it alive), sets the library picture and loads.
  void Init(CWnd* parent, CRepositoryMap* map, LONG libraryId);
  // Lists the map's libraries; with an id selects its line (line 0 when no
  // line has it) and answers that line; with 0 selects nothing, answers 0.
  int Load(LONG libraryId);
  // The library id of a line (-1: the current one), 0 when it has none.
  LONG GetLibraryId(int line = -1);
  // The text of a line (-1: the current one), empty when there is none.
  std::string GetLibraryName(int line = -1);
  // Copies the name into a buffer of `size` bytes (cut to fit, always
  // terminated); nothing without a buffer.
  void GetLibraryName(char* buffer, std::size_t size, int line = -1);
  CRepositoryMap* GetMap() const { return m_pMap; }

  void GetPictureRect(RECT& rect) override { rect.right += 4; }

 protected:
  virtual BOOL BindItem(CWnd* parent) = 0;
  CRepositoryMap* m_pMap = nullptr;
  UINT m_nLineHeight = 0;
};

class REPODIALOGS_API CLibraryList : public CListBox, public CLibraryListBase {
 public:
  static const char* GetRuntimeClassName() { return "CLibraryList"; }
  CWnd* GetWindow() override { return this; }
  int GetLineHeight(int line) override;
  void SetLineHeight(int line, UINT height) override { (void)line, m_nLineHeight = height; }
  void GetLineText(int line, std::string& text) override;
  int AddLine(const char* text) override { return AddString(text); }
  void SetLineData(int line, DWORD_PTR data) override { SetItemData(line, data); }
  DWORD_PTR GetLineData(int line) override { return GetItemData(line); }
  void SetCurLine(int line) override { SetCurSel(line); }
  int GetCurLine() override { return GetCurSel(); }
  void ClearAll() override;
  void DrawItem(DRAWITEMSTRUCT* item) override { ProcessDrawItem(item); }
  void MeasureItem(MEASUREITEMSTRUCT* item) override;

 protected:
  BOOL BindItem(CWnd* parent) override { return SubclassDlgItem(kLibraryListItem, parent); }
};

class REPODIALOGS_API CLibraryCombo : public CComboBox, public CLibraryListBase {
 public:
  static const char* GetRuntimeClassName() { return "CLibraryCombo"; }
  CWnd* GetWindow() override { return this; }
  int GetLineHeight(int line) override;
  void SetLineHeight(int line, UINT height) override { (void)line, m_nLineHeight = height; }
  void GetLineText(int line, std::string& text) override;
  int AddLine(const char* text) override { return AddString(text); }
  void SetLineData(int line, DWORD_PTR data) override { SetItemData(line, data); }
  DWORD_PTR GetLineData(int line) override { return GetItemData(line); }
  void SetCurLine(int line) override { SetCurSel(line); }
  int GetCurLine() override { return GetCurSel(); }
  void ClearAll() override;
  void DrawItem(DRAWITEMSTRUCT* item) override { ProcessDrawItem(item); }
  void MeasureItem(MEASUREITEMSTRUCT* item) override { ProcessMeasureItem(item); }
  // Line -1 (nothing selected) reads string 30150 "<None>".
  void FixText(int line, std::string& text) override;

 protected:
  BOOL BindItem(CWnd* parent) override { return SubclassDlgItem(kLibraryListItem, parent); }
};

// The list behaviour shared by the model lists, over a drop-down list or a
// list box (SetWindow decides which).
class REPODIALOGS_API CDiagramList_Mixin {
 public:
  CDiagramList_Mixin() = default;
  virtual ~CDiagramList_Mixin() = default;
  CDiagramList_Mixin(const CDiagramList_Mixin&) = delete;
  CDiagramList_Mixin& operator=(const CDiagramList_Mixin&) = delete;

  void SetWindow(CWnd* window);
  CWnd* GetWindow() const { return m_pWnd; }
  void SetMap(CRepositoryMap* map) { m_pMap = map; }
  CRepositoryMap* GetMap() const { return m_pMap; }

  // Lists the whole subtree of the library; answers whether any line came.
  int Load(LONG libraryId);
  void SetSize();
  // The first line after `start` whose row is named `name` (case ignored),
  // -1 when none.
  int FindDiagramName(int start, const char* name);
  void DrawItem(DRAWITEMSTRUCT* item);
  void MeasureItem(MEASUREITEMSTRUCT* item);
  std::string SelectType();
  void SetGray(BOOL gray) { m_bGray = gray; }
  void ShowLockGlyphs(BOOL show) { m_bLockGlyphs = show; }
  BOOL IsLoaded() const { return m_bLoaded; }
  BOOL ShowsLockGlyphs() const { return m_bLockGlyphs; }

  // The map row of a line, 0 when the line has none.
  HRTMROW RowOf(int line) const;
  HRTMROW RowAtIndex(std::size_t index) const { return index < m_rows.size() ? m_rows[index] : 0; }

  // Selection on either window kind.
  int DLMGetCurSel() const;
  void DLMSetCurSel(int line);
  DWORD_PTR DLMGetItemData(int line) const;
  void DLMGetText(int line, std::string& text) const;
  // The selected lines in list order; -1 on a single-selection list box.
  // The array stays the mixin's until the next call, load or destruction.
  int DLMGetSelections(const int** lines);
  int DLMGetCount() const;
  int DLMGetSelCount() const;
  BOOL DLMIsSelected(int line) const;
  void DLMClearAllSelections();

 protected:
  void Empty();
  bool MultiSelect() const;

  std::vector<HRTMROW> m_rows;
  CRepositoryMap* m_pMap = nullptr;
  BOOL m_bGray = FALSE;
  BOOL m_bLockGlyphs = FALSE;
  CWnd* m_pWnd = nullptr;
  CComboBox* m_pCombo = nullptr;
  CListBox* m_pList = nullptr;
  std::vector<int> m_selections;
  BOOL m_bLoaded = FALSE;
};

class REPODIALOGS_API CDiagramCombo : public CComboBox, public CDiagramList_Mixin {
 public:
  static const char* GetRuntimeClassName() { return "CDiagramCombo"; }
  CDiagramCombo() { SetWindow(this); }
  void DrawItem(DRAWITEMSTRUCT* item) override { CDiagramList_Mixin::DrawItem(item); }
  void MeasureItem(MEASUREITEMSTRUCT* item) override { CDiagramList_Mixin::MeasureItem(item); }
};

class REPODIALOGS_API CDiagramListBox : public CListBox, public CDiagramList_Mixin {
 public:
  static const char* GetRuntimeClassName() { return "CDiagramListBox"; }
  CDiagramListBox() { SetWindow(this); }
  void DrawItem(DRAWITEMSTRUCT* item) override { CDiagramList_Mixin::DrawItem(item); }
  void MeasureItem(MEASUREITEMSTRUCT* item) override { CDiagramList_Mixin::MeasureItem(item); }
};

// A multi-selection model list whose name tips show the row names.
class REPODIALOGS_API CMultiDiagramList : public CKWToolTipList, public CDiagramList_Mixin {
 public:
  static const char* GetRuntimeClassName() { return "CMultiDiagramList"; }
  CMultiDiagramList() : CKWToolTipList(TRUE) { SetWindow(this); }
  void DrawItem(DRAWITEMSTRUCT* item) override { CDiagramList_Mixin::DrawItem(item); }
  void MeasureItem(MEASUREITEMSTRUCT* item) override { CDiagramList_Mixin::MeasureItem(item); }
  void TTGetText(int line, std::string& text) override { DLMGetText(line, text); }
};

// Every library of a repository with its contents (the session manager).
class REPODIALOGS_API CDiagramList : public CListBox {
 public:
  static const char* GetRuntimeClassName() { return "CDiagramList"; }
  void SetMap(CRepositoryMap* map) { m_pMap = map; }
  void SetRepository(DWORD repository) { m_hRepository = repository; }
  // Attaches the map to the repository and lists it; a selection table
  // (given to the map) keeps only its rows and the libraries holding them.
  // 0 when the attach fails.
  int Load(HRTM selection);
  void Clear();
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  HRTMROW RowOf(int line) const;
  // The level a line is drawn at: its level less the unselected ancestors
  // above level 1.
  int DisplayLevel(HRTMROW row) const;

 private:
  std::vector<HRTMROW> m_rows;
  CRepositoryMap* m_pMap = nullptr;
  DWORD m_hRepository = 0;
};

// The six kinds of "Macro Relationship" with their pictures.
class REPODIALOGS_API CDiagramTypeCombo : public CComboBox {
 public:
  static const char* GetRuntimeClassName() { return "CDiagramTypeCombo"; }
  void Load();
  std::string GetType();
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
};
