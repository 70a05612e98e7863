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

namespace {
// The shown grid's answers, and the copy dialog's copy of its lines;
// without one the defaults'.
class ShownGrid final : public report::ResultGridHost, public ResultCopyHost {
 public:
  int copyRows(int format, bool selectedOnly, bool hideDuplicates, CopyProgressFn progress,
               void* context) override {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr || view->Report() == nullptr) return 0;
    CQueryOutputList& grid = view->Grid();
    return CopyLinesAsText(grid.Lines(), grid.ClipboardBuffer(), grid.GetSafeHwnd(), format,
                           selectedOnly, hideDuplicates, progress, context);
  }
  void repaintLine(CReport* r, QWORD id) override {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr) return none_.repaintLine(r, id);
    if (r != view->Report()) return;
    RECT rect{};
    if (view->Grid().GetCellRect(id, -1, &rect)) view->Grid().InvalidateRect(&rect, FALSE);
  }
  void showRow(CReport* r, QWORD id) override {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr) return none_.showRow(r, id);
    if (r != view->Report()) return;
    CReportRowCursor row(r, id);
    if (row.IsValid()) view->Grid().ShowRow(row);
  }
  void columnResized(CReport* r, DWORD position, LONG width, bool rebuild) override {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr) return none_.columnResized(r, position, width, rebuild);
    if (r != view->Report()) return;
    view->HeadingBar().SetColumnWidth(static_cast<int>(position), width, TRUE);
    if (rebuild)
      view->Grid().FillList();
    else
      view->Grid().Invalidate(FALSE);
  }
  int headingWidthNeeded(void* bar, DWORD position) override {
    CQueryOutputView* view = ShownResultGrid();
    if (view == nullptr) return none_.headingWidthNeeded(bar, position);
    return view->HeadingBar().CalcColumnWidth(static_cast<int>(position));
  }
  int scrollBarWidth() override {
    if (ShownResultGrid() == nullptr) return none_.scrollBarWidth();
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  }
  // Cell texts are measured with the grid's normal font on a memory context.
  HDC measureContext() override {
    if (ShownResultGrid() == nullptr) return none_.measureContext();
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, report::Graphics().normal != nullptr
                         ? static_cast<HGDIOBJ>(report::Graphics().normal)
                         : GetStockObject(DEFAULT_GUI_FONT));
    return dc;
  }
  // Either context is a memory context.
  void releaseContext(HDC dc) override {
    if (dc != nullptr) DeleteDC(dc);
  }

 private:
  report::NoResultGrid none_;
};
}  // namespace

void InstallResultGrid() {
  static ShownGrid grid;
  report::SetResultGridHost(&grid);
  SetResultCopyHost(&grid);
}

}  // namespace pm::reportnav::frame
