#pragma once
// The output view: the heading bar across the top and the result grid
// below it. It turns the report's column settings into headings, lays the
// columns out (wrap columns share the free width), and handles the heading
// bar's sort clicks, column moves and column menu.
#include "platform/qt/qt_window.h"
#include "reports/reportnav/controls/heading_bar.h"
#include "reports/reportnav/frame/core/column_layout.h"
#include "reports/reportnav/frame/query_output_list.h"

namespace pm::reportnav::frame {

inline constexpr int IDC_OUTPUT_HEADING = 0xFFFF;
inline constexpr UINT kStrResultSet = 6210;

class CQueryOutputView : public CWnd {
 public:
  CQueryOutputView();
  ~CQueryOutputView() override;

  // The view as a child of `parent`, with its heading and list windows.
  BOOL Create(CWnd* parent);
  void CreateChildWindows();
  // The frame's current result (null: none).
  void SetReport(CReport* report);
  CReport* Report() const { return m_pReport; }

  void ResetView();
  void OnReportChanged();
  BOOL PrepareLayout();
  void ApplyColumnHeadings();
  BOOL LayoutColumns();
  BOOL RefreshColumns();
  void FinishLayout();
  void UpdateFindMargin();

  // Heading bar messages.
  LRESULT OnSortClick(WPARAM position, LPARAM);
  LRESULT OnColumnMoved(WPARAM from, LPARAM boundary);
  LRESULT OnHeadingContextMenu(WPARAM position, LPARAM point);
  // The column menu's commands on the menu column; TRUE when handled.
  BOOL OnColumnCommand(CommandId command);
  ColumnCommandState CommandState(CommandId command) const;
  LONG MenuColumn() const { return m_menuColumn; }
  void SetMenuColumn(LONG column) { m_menuColumn = column; }

  controls::CHeadingBar& HeadingBar() { return m_bar; }
  CQueryOutputList& Grid() { return m_list; }

  void OnSize(UINT type, int cx, int cy) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void OnHeadingResized(int position, int width, void* context);
  CReport* m_pReport = nullptr;
  controls::CHeadingBar m_bar;
  CQueryOutputList m_list;
  LONG m_menuColumn = -1;
};

// The view whose grid answers for the results (null: none); a view
// stops answering when it goes.
void ShowResultGrid(CQueryOutputView* view);
CQueryOutputView* ShownResultGrid();
// Installs the results' grid host that the shown grid answers (repainting a
// line, showing a row, a resized column, the width a heading needs, the
// scroll bar's width, the measuring context) and the copy dialog's copy of
// rows as text, for the shown view's current result.
void InstallResultGrid();

}  // namespace pm::reportnav::frame
