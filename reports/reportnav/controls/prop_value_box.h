/*
 * The rows, the heading bar and the property set have to agree: the bar holds the column widths,
 * the set holds the texts and their line breaks, and the list rows only point into the set.
 * Initialize creates the bar, Clear empties set and rows together, and OnDestroy saves the name
 * column's width.
 */
#pragma once
// A two-column list of properties (name, value) under a heading bar; values
// wrap over several lines and, with an edit call-back, are edited in the
// Edit Field dialog.
#include <memory>
#include <string>

#include "reports/reportnav/controls/core/prop_values.h"
#include "reports/reportnav/controls/heading_bar.h"
#include "reports/reportnav/controls/list_box_with_tips.h"

namespace pm::reportnav::controls {

class CPropValueBox : public CListBoxWithTips {
 public:
  using EditFn = void (*)(WORD id, const char* value, void* context);

  CPropValueBox() = default;
  ~CPropValueBox() override;
  BOOL Initialize(const char* name, const char* title, CWnd* frame, EditFn edit, void* context);
  void AddProperty(WORD id, const char* name, const char* value, BOOL wrap, BOOL editable,
                   COLORREF colour);
  void SetTitle(const char* text);
  void Clear();
  BOOL HitTest(int x, int y, CPropValue** property, BOOL* inValue);
  void Layout();
  CHeadingBar* HeadingBar() const { return m_pBar.get(); }
  int NameColumnWidth() const;
  CPropValue* HotProperty() const { return m_pHot; }
  const CPropValueSet& Properties() const { return m_set; }

  static void OnColumnResized(int column, int width, void* context);
  static BOOL GetRowsRect(CWnd* list, RECT* rect);

  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMoveBox(UINT flags, POINT point);
  // The hot value is settled first, so it depends on whether a tip was up before this move, not on
  // one the base class is about to show.
  void OnMouseMove(UINT flags, POINT point) override {
    OnMouseMoveBox(flags, point);
    CListBoxWithTips::OnMouseMove(flags, point);
  }

 protected:
  void OnDestroy() override;

 private:
  std::string SettingKey() const;
  int AvailableWidth();

  CPropValueSet m_set;
  std::unique_ptr<CHeadingBar> m_pBar;
  CWnd* m_pFrame = nullptr;
  std::string m_name, m_title;
  BOOL m_bTitleRow = FALSE;
  EditFn m_edit = nullptr;
  void* m_context = nullptr;
  int m_leftMargin = 3;
  int m_lineHeight = 16;
  // Points at a property inside m_set and owns nothing, so Clear resets it along with the set.
  CPropValue* m_pHot = nullptr;
};

}  // namespace pm::reportnav::controls
