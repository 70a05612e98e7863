#pragma once
// "Icons": a modeless window whose icons the user drops on result cells;
// every cell of that column with the same value then shows the icon. OK
// keeps the icons in the result's view, Cancel gives the touched columns
// back what they had.
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/list_box_with_tips.h"
#include "reports/reportnav/frame/core/edit_rules.h"

namespace pm::reportnav::frame {

inline constexpr UINT IDD_ICONS = 6075;
inline constexpr int IDC_ICON_LIST = 1035;
inline constexpr int IDC_ICON_STYLE_LEFT = 1066;
inline constexpr int IDC_ICON_STYLE_RIGHT = 1067;
inline constexpr int IDC_ICON_STYLE_ONLY = 1068;
inline constexpr int IDC_ICON_HINT = 3234;

class CIconsDlg;

// One item per row of the shared icons table, drawn as its bitmap.
class CIconList : public controls::CListBoxWithTips {
 public:
  explicit CIconList(CIconsDlg* owner) : m_owner(owner) {}
  void Fill();
  HBITMAP GetBitmap(int index) const;
  int PressedItem() const { return m_pressed; }
  bool DragArmed() const { return m_armed; }

  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;

  static constexpr int kItemMargin = 2;

 private:
  int ItemAt(POINT point) const;
  int HeightOf(int index) const;

  CIconsDlg* m_owner;
  std::vector<DWORD> m_rows;  // icons-table row numbers
  int m_pressed = -1;
  bool m_armed = false;
  POINT m_pressPoint{};
  RECT m_pressRect{};
};

class CIconsDlg : public CDialog {
 public:
  // Measures a column of the result after a drop (the grid's heading bar).
  using MeasureCall = CIconEdits::MeasureCall;
  CIconsDlg(report::CReport* report, MeasureCall measure);
  ~CIconsDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Places the pressed icon on the cell (a drop from the grid); false when
  // nothing is pressed, no row is there or the cell is null.
  bool DropIcon(QWORD lineId, LONG column);
  int Style() const { return m_style; }
  CIconList* List() const { return m_list.get(); }
  report::CReport* Report() const { return m_report; }
  // After a drop or restore the grid rebuilds its lines; a width changed
  // on Cancel is also told.
  std::function<void()> refill;
  std::function<void(LONG column, LONG width)> widthChanged;
  // The drag of an icon started (the browser's drag-and-drop broker).
  std::function<void(CIconsDlg* dialog, const RECT& itemRect)> startDrag;

 private:
  void Close();

  report::CReport* m_report;
  std::unique_ptr<CIconList> m_list;
  CIconEdits m_edits;
  int m_style = 1;
};

// The icons dialog the frame's Icons command opened, or null.
CIconsDlg* OpenIconsDialog();

}  // namespace pm::reportnav::frame
