// A grid printed over pages of a context, and the print preview of a view
// that shows a grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "platform/core/testing/test_env.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/gridmodel.h"
#include "platform/qt/printinfo.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_gridhandleview.h"
#include "platform/qt/qt_preview.h"

namespace {

// One record for each cell drawn: its position, the rectangle the control was given and the
// style's value. The edit and header controls of a LoadingGrid append to one shared vector, so the
// records stand in paint order with headers and data cells mixed, and the tests below find cells
// by their index in it.
struct Drawn {
  ROWCOL row, col;
  RECT rect;
  std::string text;
};

// Draws as the edit cell does and notes each cell it draws.
class NotingEdit : public CGXEditControl {
 public:
  // The log is borrowed: the control keeps only the pointer, so the vector must stay in place for
  // as long as cells are drawn.
  NotingEdit(CGXGridCore* grid, UINT id, std::vector<Drawn>* log)
      : CGXEditControl(grid, id), log_(log) {}
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override {
    log_->push_back({row, col, rect, style.GetValue()});
    CGXEditControl::Draw(dc, rect, row, col, style);
  }

 private:
  std::vector<Drawn>* log_;
};

class NotingHeader : public CGXHeader {
 public:
  NotingHeader(CGXGridCore* grid, UINT id, std::vector<Drawn>* log)
      : CGXHeader(grid, id), log_(log) {}
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override {
    log_->push_back({row, col, rect, style.GetValue()});
    CGXHeader::Draw(dc, rect, row, col, style);
  }

 private:
  std::vector<Drawn>* log_;
};

// Fills its cells only when a band of rows is about to be painted, as a
// grid that loads its rows on demand does.
class LoadingGrid : public CGXGridCore {
 public:
  // Registering under the standard ids puts the noting controls in place of the kit's own, so
  // cells with no control of their own are logged too. The body runs after drawn is constructed,
  // which is why its address can be passed on here.
  LoadingGrid() {
    RegisterControl(GX_IDS_CTRL_EDIT, std::make_unique<NotingEdit>(this, GX_IDS_CTRL_EDIT, &drawn));
    RegisterControl(GX_IDS_CTRL_HEADER,
                    std::make_unique<NotingHeader>(this, GX_IDS_CTRL_HEADER, &drawn));
    SetRowCount(30);
    SetColCount(6);
    // With these sizes a page of 400 by 300 leaves 370 pixels beside the row headers and 280 under
    // the header row.
    SetColWidth(0, 0, 30);
    SetColWidth(1, 6, 100);
    SetRowHeight(0, 30, 20);
    for (ROWCOL c = 1; c <= 6; ++c) SetValueRange(0, c, "H" + std::to_string(c));
  }
  // Fills the whole width of the band, whatever columns were asked for. Only empty cells are
  // written, so a band painted a second time keeps its values.
  void OnDrawTopLeftBottomRight(ROWCOL top, ROWCOL, ROWCOL bottom, ROWCOL) override {
    for (ROWCOL r = top; r <= bottom; ++r)
      for (ROWCOL c = 1; c <= GetColCount(); ++c)
        if (GetValueRowCol(r, c).empty())
          SetValueRange(r, c, std::to_string(r) + "." + std::to_string(c));
  }
  std::vector<Drawn> drawn;
};

// A context without pixels of a page size and resolution, recording.
HDC PageContext(HDC& reference, int width, int height, int dpi) {
  // The recording context is made from this one, so the caller gets both back, the first through
  // the parameter, and has to delete both.
  reference = pm::platform::gdi::CreateMeasuringDC(pm::platform::gdi::FixedMetrics{},
                                                   pm::platform::gdi::PageInfo{width, height, dpi});
  return pm::platform::gdi::CreateRecordingDC(reference);
}

using Page = std::tuple<ROWCOL, ROWCOL, ROWCOL, ROWCOL>;  // top, bottom, left, right

TEST(GridPrinting, PagesGoDownThenAcrossWithTheHeadersOnEachAndHiddenPartsLeftOut) {
  // The same page at screen resolution and at three times it: the
  // layout is in screen pixels either way.
  for (int dpi : {96, 288}) {
    SCOPED_TRACE(dpi);
    LoadingGrid grid;
    // Hidden before the layout is made. The hidden column and row still lie inside the page spans
    // but take no room: rows 1 to 15 are 14 visible ones.
    grid.HideCols(2, 2);
    grid.HideRows(5, 5);
    HDC reference = nullptr;
    // At 288 dpi this is 1200 by 900 device units, which come to the same 400 by 300 layout pixels
    // as at 96.
    HDC dc = PageContext(reference, 400 * dpi / 96, 300 * dpi / 96, dpi);
    CPrintInfo info;
    grid.OnGridBeginPrinting(dc, &info);
    // Columns 1, 3 and 4 fill 300 of the 370 pixels beside the row
    // headers; 14 rows of 20 fit under the header row (row 5 is hidden).
    const std::vector<Page> want = {{1, 15, 1, 4}, {16, 29, 1, 4}, {30, 30, 1, 4},
                                    {1, 15, 5, 6}, {16, 29, 5, 6}, {30, 30, 5, 6}};
    std::vector<Page> got;
    for (const auto& p : grid.GetPrintPages()) got.emplace_back(p.top, p.bottom, p.left, p.right);
    EXPECT_EQ(got, want);
    EXPECT_EQ(info.GetMaxPage(), 6u);
    EXPECT_EQ(grid.GetValueRowCol(30, 6), "30.6") << "every row was loaded before the layout";

    // Emptied so that the count below covers the drawing of a single page.
    grid.drawn.clear();
    // Pages count from 1, so page 5 is the fifth entry of want: rows 16 to 29, columns 5 and 6.
    info.m_nCurPage = 5;
    grid.OnGridPrint(dc, &info);
    EXPECT_TRUE(info.m_bContinuePrinting);
    ASSERT_EQ(grid.drawn.size(), 15u * 3u);  // the header row and 14 rows, with the row header
    // Cells are drawn row by row from the corner, three to a row: 0 is the corner, 1 and 2 are H5
    // and H6, 3 is the header of row 16 and 4 is the cell 16,5.
    EXPECT_EQ(grid.drawn[0].row, 0u);
    EXPECT_EQ(grid.drawn[0].col, 0u);
    EXPECT_EQ(grid.drawn[1].text, "H5");
    // Column 5 starts right after the 30 pixels of the row header, as the first data column of its
    // page.
    EXPECT_EQ(grid.drawn[1].rect.left, 30);
    EXPECT_EQ(grid.drawn[1].rect.right, 130);
    const Drawn& first = grid.drawn[4];
    EXPECT_EQ(first.row, 16u);
    EXPECT_EQ(first.text, "16.5");
    EXPECT_EQ(first.rect.top, 20);
    EXPECT_EQ(grid.drawn.back().text, "29.6");
    // The header row and 14 rows of 20 fill the page exactly: 20 + 280 = 300.
    EXPECT_EQ(grid.drawn.back().rect.bottom, 300);
    EXPECT_GT(pm::platform::gdi::RecordedOperationCount(dc), 0u);
    for (const Drawn& d : grid.drawn) EXPECT_NE(d.col, 2u) << "the hidden column";

    grid.drawn.clear();
    // A page past the last one draws nothing and clears the flag that keeps the print loop going.
    info.m_nCurPage = 7;
    grid.OnGridPrint(dc, &info);
    EXPECT_FALSE(info.m_bContinuePrinting) << "no page 7";
    EXPECT_TRUE(grid.drawn.empty());
    grid.OnGridEndPrinting(dc, &info);
    EXPECT_TRUE(grid.GetPrintPages().empty());
    DeleteDC(dc);
    DeleteDC(reference);
  }
}

TEST(GridPrinting, ACellWiderThanThePageGetsAPageOfItsOwnAndAnEmptyGridOne) {
  LoadingGrid grid;
  // Column 2 alone exceeds the 370 pixels, so it can share a page with neither neighbour: column 1
  // stands alone before it, then 3 to 5 take 300 pixels and 6 is left over.
  grid.SetColWidth(2, 2, 1000);
  grid.SetRowCount(3);
  HDC reference = nullptr;
  HDC dc = PageContext(reference, 400, 300, 96);
  CPrintInfo info;
  grid.OnGridBeginPrinting(dc, &info);
  std::vector<Page> got;
  for (const auto& p : grid.GetPrintPages()) got.emplace_back(p.top, p.bottom, p.left, p.right);
  EXPECT_EQ(got, (std::vector<Page>{{1, 3, 1, 1}, {1, 3, 2, 2}, {1, 3, 3, 5}, {1, 3, 6, 6}}));
  CGXGridCore empty;
  // The same info is used again, so the layout has to set its maximum page anew, down to 1.
  empty.OnGridBeginPrinting(dc, &info);
  EXPECT_EQ(empty.GetPrintPages().size(), 1u);
  EXPECT_EQ(info.GetMaxPage(), 1u);
  DeleteDC(dc);
  DeleteDC(reference);
}

class GridPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::ui::InstallQtGdi();
    host = new QWidget;  // the view's window: it goes with the view
    host->resize(640, 480);
    auto owned = std::make_unique<LoadingGrid>();
    // Taken before ownership moves to the view; the pointer is good only while the view keeps the
    // grid.
    grid = owned.get();
    // At 20 pixels a row, the 1027 pixels under the header row hold 51 rows, and the other 29 go
    // to page 2.
    grid->SetRowCount(80);
    ASSERT_TRUE(view.Attach(host));
    view.AttachGrid(std::move(owned));
    host->show();
  }
  void TearDown() override { view.DestroyWindow(); }
  QWidget* host = nullptr;
  CGXGridHandleView view;
  LoadingGrid* grid = nullptr;
};

TEST_F(GridPreview, ThePreviewRecordsEveryPageShowsOneAtATimeAndClosesOnItsCommand) {
  // The default page: A4 less 10 mm margins, 718 by 1047 pixels; 80 rows
  // of 20 make two pages, the six columns fit across.
  CPreviewView* preview = CPreviewView::Open(&view);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(view.GetPreview(), preview);
  // 190 by 277 mm at 96 pixels to the inch: 190 / 25.4 * 96 is 718 and 277 / 25.4 * 96 is 1047,
  // rounded.
  EXPECT_EQ(preview->GetPageSize().cx, 718);
  EXPECT_EQ(preview->GetPageSize().cy, 1047);
  ASSERT_EQ(preview->GetPageCount(), 2u);
  EXPECT_GT(pm::platform::gdi::RecordedOperationCount(preview->GetPageRecording(2)), 0u);
  EXPECT_EQ(preview->GetPageRecording(3), nullptr);
  // The last row is loaded although only page 1 is on show, because opening the preview records
  // all pages.
  EXPECT_EQ(grid->GetValueRowCol(80, 6), "80.6");

  QWidget* shown = preview->GetWidget();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->size(), host->size());
  const QImage first = shown->grab().toImage();
  const char* keep = std::getenv("PM_KEEP_SHOTS");
  const std::string dir = keep ? keep : pm::test::TempDir();
  first.save(QString::fromStdString((std::filesystem::path(dir) / "grid_preview.png").string()));
  // Grey around a white page, with the grid's dark text on it.
  EXPECT_EQ(QColor(first.pixel(3, 470)), QColor(128, 128, 128));
  EXPECT_EQ(QColor(first.pixel(320, 400)).lightness(), 255);
  // Counts dark pixels among the 240 by 80 near the top of the page. The low threshold lets the
  // test pass with different fonts.
  int dark = 0;
  for (int y = 40; y < 120; ++y)
    for (int x = 200; x < 440; ++x) dark += qGray(first.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(dark, 20);

  // The page buttons as a user clicks them.
  auto button = [&](const char* text) -> QPushButton* {
    for (QPushButton* b : shown->findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return nullptr;
  };
  ASSERT_NE(button("Next Page"), nullptr);
  // With two pages, one click goes from the first page, which has no previous one, to the last,
  // which has no next.
  EXPECT_FALSE(button("Prev Page")->isEnabled());
  button("Next Page")->click();
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  EXPECT_FALSE(button("Next Page")->isEnabled());
  EXPECT_NE(shown->grab().toImage(), first);

  host->resize(800, 600);
  EXPECT_EQ(shown->size(), QSize(800, 600)) << "the preview follows the view";

  // Both pointers are read after the close, so closing may hide the widget but must not delete it
  // at once.
  preview->SendMessage(WM_COMMAND, CPreviewView::kClosePreview, 0);
  EXPECT_FALSE(preview->IsOpen());
  EXPECT_FALSE(shown->isVisible());
}

TEST_F(GridPreview, PrintAsksForThePagesAndPrintsTheChosenOnesEachOnAPageOfItsOwn) {
  const std::string pdf = (std::filesystem::path(pm::test::TempDir()) / "view.pdf").string();
  struct Case {
    int from, to;
    int pages;
  };
  // From 0 leaves the range unset and prints both pages; 2 to 9 is cut off at the last page and
  // prints one.
  for (const Case& k : {Case{0, 0, 2}, Case{2, 2, 1}, Case{2, 9, 1}}) {
    SCOPED_TRACE(testing::Message() << k.from << ".." << k.to);
    // A file left by the case before must not pass for the output of this one.
    QFile::remove(QString::fromStdString(pdf));
    // Set only inside the driver, so it stays false if no dialog comes up.
    bool ranges = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      auto& dialog = dynamic_cast<QPrintDialog&>(d);
      ranges = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
      dialog.accept();
      // Set after accept(), which can write the dialog's own choices to the printer; the file name
      // and range given here then stand.
      dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
      if (k.from > 0) {
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        dialog.printer()->setFromTo(k.from, k.to);
      }
    });
    view.OnFilePrint();
    // The driver captures locals of this loop by reference, so it must not outlive the pass.
    pm::platform::ui::SetDialogDriver(nullptr);
    EXPECT_TRUE(ranges) << "the page numbers are offered";
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Counts the page objects in the PDF's plain text. The character after "Page" is part of each
    // pattern so that the "/Type /Pages" tree node is not counted.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page/") + bytes.count("/Type /Page "),
              k.pages);
  }
  // A cancelled dialog prints nothing.
  QFile::remove(QString::fromStdString(pdf));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  view.OnFilePrint();
  pm::platform::ui::SetDialogDriver(nullptr);
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
