// The result grid answers the results' calls about the shown result
// (repainting a line, showing a row, a resized column, the width a heading
// needs, the scroll bar's width, the measuring context) and the copy
// dialog's copy of rows as text; without a shown grid the calls do what
// they did before.
#include <QApplication>
#include <QStyle>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"

namespace pm::reportnav::frame {

void InstallResultGrid() {
  report::ReportPartCalls parts = report::ReportParts();
  parts.repaintLine = [before = parts.repaintLine](CReport* r, QWORD id) {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr) return before(r, id);
    if (r != view->Report()) return;
    RECT rect{};
    if (view->Grid().GetCellRect(id, -1, &rect)) view->Grid().InvalidateRect(&rect, FALSE);
  };
  parts.showRow = [before = parts.showRow](CReport* r, QWORD id) {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr) return before(r, id);
    if (r != view->Report()) return;
    CReportRowCursor row(r, id);
    if (row.IsValid()) view->Grid().ShowRow(row);
  };
  parts.columnResized = [before = parts.columnResized](CReport* r, DWORD position, LONG width,
                                                       bool rebuild) {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr) return before(r, position, width, rebuild);
    if (r != view->Report()) return;
    view->HeadingBar().SetColumnWidth(static_cast<int>(position), width, TRUE);
    if (rebuild)
      view->Grid().FillList();
    else
      view->Grid().Invalidate(FALSE);
  };
  parts.headingWidthNeeded = [before = parts.headingWidthNeeded](void* bar, DWORD position) {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr) return before(bar, position);
    return view->HeadingBar().CalcColumnWidth(static_cast<int>(position));
  };
  parts.scrollBarWidth = [before = parts.scrollBarWidth] {
    if (ShownResultGrid() == nullptr) return before();
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  };
  // Cell texts are measured with the grid's normal font on a memory context.
  parts.measureContext = [before = parts.measureContext] {
    if (ShownResultGrid() == nullptr) return before();
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, report::Graphics().normal != nullptr
                         ? static_cast<HGDIOBJ>(report::Graphics().normal)
                         : GetStockObject(DEFAULT_GUI_FONT));
    return dc;
  };
  // Either context is a memory context.
  parts.releaseContext = [](HDC dc) {
    if (dc != nullptr) DeleteDC(dc);
  };
  report::SetReportPartCalls(parts);
  // The copy dialog's copy: the shown result's lines through the grid.
  SetCopyRowsCall([](int format, bool selectedOnly, bool hideDuplicates, CopyProgressFn progress,
                     void* context) {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr || view->Report() == nullptr) return 0;
    CQueryOutputList& grid = view->Grid();
    return CopyLinesAsText(grid.Lines(), grid.ClipboardBuffer(), grid.GetSafeHwnd(), format,
                           selectedOnly, hideDuplicates, progress, context);
  });
}

}  // namespace pm::reportnav::frame
