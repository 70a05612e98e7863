#pragma once
// The "Report Layout:" list of the template editor: one owner-drawn line
// per element and per table or column chosen for it. Lines are selected
// (the Properties sheet follows), deleted with the Delete key or the
// context menu, and reordered by dragging. It changes the template only
// through the layout manager, and is the manager's list.
#include <memory>
#include <unordered_set>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_menu.h"
#include "reports/rptdesigner/core/layout_lines.h"
#include "reports/rptdesigner/core/layout_manager.h"

class QObject;
class CJXRPropertiesSheet;

namespace pm::rptdesigner::ui {
inline constexpr int IDC_LAYOUT_LIST = 10000;
inline constexpr UINT IDR_LAYOUT_MENUS = 182;
inline constexpr UINT ID_ITEM_PROPERTIES = 32816;
inline constexpr UINT ID_DOCUMENT_PROPERTIES = 32784;
inline constexpr UINT ID_PICTURE_PROPERTIES = 32813;
inline constexpr UINT ID_ITEM_DELETE = 32781;
inline constexpr UINT IDS_MENU_DELETE = 32864;
inline constexpr UINT IDS_MENU_PROPERTIES = 32865;
inline constexpr UINT IDC_CURSOR_NODROP = 209;
inline constexpr UINT IDC_CURSOR_DROP = 210;
}  // namespace pm::rptdesigner::ui

// One line of the list (its item data; the list owns it).
struct CJXRLayoutItem {
  HFONT font = nullptr;
  COLORREF color = 0;
  int indent = 0;
  int height = 0;
  int kind = JXR_KIND_NONE;
  CString text;
  const ID_OBJECT* id = nullptr;  // not owned
};

// The shared pair of line fonts, made from the system's GUI font: bold
// (weight 700, height x 12 / 10) and normal, with their line heights.
struct CJXRLayoutFonts {
  HFONT bold = nullptr;
  HFONT normal = nullptr;
  int boldHeight = 0;  // text height + external leading
  int normalHeight = 0;
  LONG guiHeight = 0;  // the GUI font's own height
};
const CJXRLayoutFonts& GetLayoutFonts();
// The rounding of the platform's MulDiv.
int JXRMulDiv(int number, int numerator, int denominator);

class CJXRSelectionList : public CListBox, public CJXRLayoutList, public CJXRLayoutLines {
 public:
  CJXRSelectionList();
  ~CJXRSelectionList() override;

  // Makes the list as a child of the editor at the rectangle (client pixels).
  BOOL Create(const RECT& rect, CWnd* parent);
  // The Properties sheet, whose window the "Properties" commands open.
  void SetSheet(CJXRPropertiesSheet* sheet) { m_pSheet = sheet; }

  // The entry goes into the line at `line` (taken over).
  void InsertEntry(CJXRLayoutItem* entry, int line);
  CJXRLayoutItem* GetEntry(int line) const;
  int ElementToLine(int index) const { return ::ElementToLine(*this, index); }
  int LineToElement(int line) const { return ::LineToElement(*this, line); }
  void SelectElement(int index) { SetCurSel(ElementToLine(index)); }
  void ShowSelection();
  void RemoveEntryLines(int line);
  // Deletes the selected line as the Delete key does; FALSE when the line
  // may not be deleted (the document and its nodes, a picture's nodes).
  BOOL DeleteSelected();
  // The "Properties" commands and the double click: opens the sheet.
  void OpenProperties(bool activateTreePage);
  int GetHorizontalExtent() const { return m_nExtent; }
  void SetHorizontalExtent(int extent);

  // The drag protocol, line by line (the mouse drives it through these).
  BOOL BeginDrag(int line);
  // Answers whether the cursor shows "drop here".
  BOOL Dragging(int line, bool inside);
  void CancelDrag();
  void Dropped(int line);
  int GetDragSource() const { return m_nDragSource; }
  // Shows the context menu for the point (client coordinates); nothing for
  // a point outside the client area.
  void OnContextMenu(POINT client);
  // The line at a point of the client area (the nearest one), -1 without lines.
  int LineFromPoint(POINT client) const;

  // CJXRLayoutList
  void SetRedraw(BOOL redraw) override;
  int GetEntryCount() const override { return GetCount(); }
  int GetEntryKind(int position) const override;
  void InsertEntry(int position, int kind, const CString& text, const ID_OBJECT* id,
                   int level) override;
  void RemoveElementEntries(int position) override;
  void RemoveAllEntries() override;

  // CJXRLayoutLines
  int GetLineCount() const override { return GetCount(); }
  int GetLineKind(int line) const override { return GetEntryKind(line); }
  int GetLineIndent(int line) const override;
  const ID_OBJECT* GetLineId(int line) const override;
  void DeleteLine(int line) override;

  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  BOOL OnReflectedCommand(WORD code) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  class Events;
  void MeasureMenuItem(MEASUREITEMSTRUCT* item) const;
  void DrawMenuItem(const DRAWITEMSTRUCT* item) const;
  void DeleteEntries();

  CJXRLayoutItem* m_pInserting = nullptr;
  int m_nDragSource = -1;
  HFONT m_menuBold = nullptr;
  HFONT m_menuNormal = nullptr;
  HCURSOR m_noDrop = nullptr;
  HCURSOR m_drop = nullptr;
  int m_nExtent = 0;
  CJXRPropertiesSheet* m_pSheet = nullptr;
  std::unique_ptr<Events> m_events;
  // Every entry the list holds, freed with its line or with the list.
  std::unordered_set<CJXRLayoutItem*> m_entries;
};
