// The picture cells worked headless through the kit's driver: the shape
// combo's lines, its style hook and its two stores; the bitmap combo's
// entries over a list with a hole and its closed field; the bitmap display
// cell's width rule. Drawings go to the recording context and are replayed
// onto a bitmap whose pixels are read.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_picture_cells.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/role_dict.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace {

using namespace pm::gridcells;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Differs from white, so one pixel is enough to tell a picture from bare canvas.
constexpr COLORREF kPicture = RGB(200, 20, 40);

// A bitmap image of one colour, read from a file of the project's writer.
std::unique_ptr<CRDBitmapImage> SolidImage(int width, int height, const std::string& name) {
  // The pixels are encoded, written to a file and loaded again, so the image is filled by its own
  // loader. The name serves both as file name and as bitmap name, so two images of one test need
  // different names.
  pm::platform::gdi::Pixmap px;
  px.width = width;
  px.height = height;
  px.pixels.assign(static_cast<std::size_t>(width * height),
                   pm::platform::gdi::PixelFromColor(kPicture));
  const std::vector<std::uint8_t> bytes = pm::platform::gdi::EncodeBmpFile(px);
  const auto path = pm::test::WriteTempFile(name + ".bmp", std::string(bytes.begin(), bytes.end()));
  auto image = std::make_unique<CRDBitmapImage>();
  EXPECT_TRUE(image->LoadFromFile(path.string().c_str()));
  image->SetBitmapName(name);
  return image;
}

// Replays what a drawing step records onto a white bitmap of the size.
class Canvas {
 public:
  // Drawing goes to one context and reading to another: dc() hands out the recording, At() reads
  // the white memory bitmap. Until Replay runs, every pixel inside the canvas is still white,
  // whatever was drawn.
  Canvas(int width, int height) : width_(width), height_(height) {
    memory_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
    // A new memory context does not hold a bitmap of the wanted size, so this one is selected
    // before the fill. The former object is kept because it has to go back in before the bitmap is
    // deleted.
    before_ = SelectObject(memory_, bitmap_);
    RECT all{0, 0, width, height};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(memory_, &all, white);
    DeleteObject(white);
    recording_ = pm::platform::gdi::CreateRecordingDC(nullptr);
  }
  ~Canvas() {
    DeleteDC(recording_);
    // A bitmap must not be deleted while a context still has it selected, so the old object
    // returns first.
    SelectObject(memory_, before_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
  }
  HDC dc() const { return recording_; }
  size_t Operations() const { return pm::platform::gdi::RecordedOperationCount(recording_); }
  void Replay() { pm::platform::gdi::ReplayRecording(recording_, memory_); }
  COLORREF At(int x, int y) const { return GetPixel(memory_, x, y); }
  // Whether any pixel of the column range x0..x1 (exclusive) differs from c.
  bool AnyOtherThan(COLORREF c, int x0, int x1, int y0, int y1) const {
    // The row range is half open like the columns: 0, 6, 0, 30 looks at columns 0 to 5 and rows 0
    // to 29. An empty range gives false.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y) != c) return true;
    return false;
  }

 private:
  int width_, height_;
  HDC memory_ = nullptr, recording_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ before_ = nullptr;
};

class PictureCellsTest : public pm::test::GridcellsTest {
 protected:
  PictureCellsTest() : resources_(GetRC_Handle()) {
    // The current model is set before the grid registers its controls, because a shape combo takes
    // its lines from gp_cm when it is built; with a null model its list stays empty.
    gp_cm = m;
    InstallGridCells();
    wnd.Attach(new QWidget);
    grid = std::make_unique<CXVBaseGridCore>(&wnd);
    grid->Initialize();
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->SetColWidth(1, 2, 120);
    grid->SetDefaultRowHeight(20);
    drv.emplace(*grid);
  }
  ~PictureCellsTest() override {
    grid.reset();
    // The factory belongs to neither the fixture nor the grid, so it is emptied here and not left
    // in place for the next test.
    SetCellControlFactory({});
  }

  // Stores only what is given: a null selection or null data leaves that part out of the style.
  // The selection is a number in text form, for instance "2" or "-1".
  void Put(ROWCOL row, ROWCOL col, WORD control, const char* selection, void* data = nullptr) {
    CGXStyle s;
    s.SetControl(control);
    if (selection) s.SetUserAttribute(kAttrListSelection, selection);
    if (data) s.SetItemDataPtr(data);
    ASSERT_TRUE(grid->SetStyleRowCol(row, col, s));
  }
  // Reads the attribute from the composed style, which is what a cell is drawn with, and not from
  // the control's own state.
  std::string Attr(ROWCOL row, ROWCOL col) const {
    CGXStyle s;
    grid->ComposeStyleRowCol(row, col, &s);
    return s.GetUserAttribute(kAttrListSelection);
  }
  template <class T>
  T* Cell(WORD id) const {
    // One registered control serves all cells with its id, so its list selection carries over from
    // cell to cell. The cast gives null when the id is not registered or belongs to another type.
    return dynamic_cast<T*>(grid->GetRegisteredControl(id));
  }

  pm::platform::ScopedResourceHandle resources_;
  CWnd wnd;
  std::unique_ptr<CXVBaseGridCore> grid;
  std::optional<CGXGridDriver> drv;
};

// --- shape type combo ---

TEST_F(PictureCellsTest, ShapeComboListsEveryShapeOfTheModelWithoutTextInOrder) {
  auto* combo = Cell<XVCGXShapeTypeCombo>(NumberOf(kCtlShapeTypeCombo));
  ASSERT_NE(combo, nullptr) << "the grid core registers the shape combo";
  ASSERT_EQ(combo->List().GetCount(), 45);
  // First, third and last line: with 45 lines the last index is 44. The item data equals the line,
  // so a stored code can be used as a line number directly.
  for (int line : {0, 2, 44}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(combo->List().GetText(line), "");
    EXPECT_EQ(combo->List().GetItemData(line), static_cast<DWORD_PTR>(line));
  }
  MEASUREITEMSTRUCT item{};
  combo->MeasureItem(&item);
  EXPECT_EQ(item.itemHeight, 30u);
}

TEST_F(PictureCellsTest, ShapeComboWithoutCurrentModelHasNoLines) {
  gp_cm = nullptr;
  // A second combo is built here because the registered one filled its list while the model was
  // still set.
  XVCGXShapeTypeCombo combo(grid.get());
  EXPECT_EQ(combo.List().GetCount(), 0);
}

TEST_F(PictureCellsTest, StoredCodeOfTheThirdShapeSelectsLineTwoAndGivesValueTwo) {
  auto* combo = Cell<XVCGXShapeTypeCombo>(NumberOf(kCtlShapeTypeCombo));
  Put(1, 1, NumberOf(kCtlShapeTypeCombo), "2");
  // No cell has been activated: storing the style alone moves the selection and sets the cell's
  // value.
  EXPECT_EQ(combo->List().GetCurSel(), 2);
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "2");
  // A code that names no line keeps the value and the selection.
  Put(2, 1, NumberOf(kCtlShapeTypeCombo), "7");
  // The value is overwritten first, so that a value left alone can be told from one written again.
  // Code 99 lies beyond the 45 lines, so "old" stays and the selection remains at 7, set by the
  // store before.
  grid->SetValueRange(2, 1, "old");
  Put(2, 1, NumberOf(kCtlShapeTypeCombo), "99");
  EXPECT_EQ(grid->GetValueRowCol(2, 1), "old");
  EXPECT_EQ(combo->List().GetCurSel(), 7);
}

TEST_F(PictureCellsTest, ChoosingALineStoresItsCodeAtOnceAndAgainWhenTheFocusGoes) {
  Put(1, 1, NumberOf(kCtlShapeTypeCombo), "4");
  Put(2, 1, NumberOf(kCtlShapeTypeCombo), "5");
  auto* combo = Cell<XVCGXShapeTypeCombo>(NumberOf(kCtlShapeTypeCombo));
  ASSERT_TRUE(drv->Activate(1, 1));
  EXPECT_EQ(combo->RememberedRow(), 1u);
  EXPECT_EQ(combo->List().GetCurSel(), 4) << "the remembered cell selects its line";
  ASSERT_TRUE(drv->ChooseLine(9));
  EXPECT_EQ(Attr(1, 1), "9") << "stored at once";
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "9");
  // Something else writes the attribute behind the combo's back; losing
  // the focus stores the chosen code again and forgets the cell.
  CGXStyle behind;
  behind.SetUserAttribute(kAttrListSelection, "3");
  grid->StoreStyleRowCol(1, 1, behind, gxOverride);
  // Activating the next cell takes the focus from the first. The old cell must be stored before
  // the new one is remembered; the other way round the 9 would end up in row 2.
  ASSERT_TRUE(drv->Activate(2, 1));
  EXPECT_EQ(Attr(1, 1), "9");
  EXPECT_EQ(Attr(2, 1), "5") << "the next cell keeps its own code";
  EXPECT_EQ(combo->RememberedRow(), 2u);
  combo->OnKillFocus();
  // Row 0 and column 0 mean that no cell is remembered, so a further loss of focus has nothing to
  // store.
  EXPECT_EQ(combo->RememberedRow(), 0u);
  EXPECT_EQ(combo->RememberedCol(), 0u);
}

TEST_F(PictureCellsTest, CellWhoseCodeNamesNoLineIsNotGivenTheCodeOfTheCellBefore) {
  Put(1, 1, NumberOf(kCtlShapeTypeCombo), "6");
  Put(2, 1, NumberOf(kCtlShapeTypeCombo), "6");
  CGXStyle odd;
  odd.SetUserAttribute(kAttrListSelection, "77");
  grid->StoreStyleRowCol(2, 1, odd, gxOverride);
  ASSERT_TRUE(drv->Activate(1, 1));
  ASSERT_TRUE(drv->Activate(2, 1));
  ASSERT_TRUE(drv->Activate(1, 1));
  EXPECT_EQ(Attr(2, 1), "77");
}

TEST_F(PictureCellsTest, OpenListsAreAtLeastFourHundredPixelsTall) {
  struct Case {
    RECT given;
    LONG bottom;
  };
  // Only the bottom moves, and only for lists shorter than 400: top 10 gives 10 + 400 = 410, a
  // height of 399 grows to 400, and 3 to 503 is already 500 tall and stays.
  const Case cases[] = {{{0, 10, 80, 29}, 410}, {{0, 0, 80, 399}, 400}, {{5, 3, 80, 503}, 503}};
  auto* shapes = Cell<XVCGXShapeTypeCombo>(NumberOf(kCtlShapeTypeCombo));
  auto* bitmaps = Cell<XVCGXBitmapCombo>(NumberOf(kCtlBitmapCombo));
  ASSERT_NE(bitmaps, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.bottom);
    for (const RECT r : {shapes->GetDropDownRect(c.given), bitmaps->GetDropDownRect(c.given)}) {
      EXPECT_EQ(r.top, c.given.top);
      EXPECT_EQ(r.left, c.given.left);
      EXPECT_EQ(r.bottom, c.bottom);
    }
  }
}

TEST_F(PictureCellsTest, SelectedLineOfTheOpenListIsDrawnOnTheHighlightWithTheShapeInBackground) {
  auto* combo = Cell<XVCGXShapeTypeCombo>(NumberOf(kCtlShapeTypeCombo));
  // A colour unlike white, so that the outline can be searched for by its exact value.
  g_drbkcolor = RGB(250, 240, 10);
  const COLORREF highlight = pm::uicontrols::KWSysColor(COLOR_HIGHLIGHT);
  Put(1, 1, NumberOf(kCtlShapeTypeCombo), "0");
  ASSERT_TRUE(drv->Activate(1, 1));
  struct Case {
    const char* name;
    bool open;
    UINT state;
    COLORREF back;
  };
  // The highlight needs both an open list and the selected state; either one alone keeps the white
  // background.
  const Case cases[] = {{"open, selected", true, ODS_SELECTED, highlight},
                        {"open, not selected", true, 0, kWhite},
                        {"closed, selected", false, ODS_SELECTED, kWhite}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The open state is not part of the draw item, so it has to be set on the combo before
    // DrawItem is called.
    combo->ShowDropDown(c.open);
    Canvas canvas(120, 30);
    DRAWITEMSTRUCT item{};
    item.itemID = 1;
    item.itemState = c.state;
    item.itemData = 1;  // a rectangle-like shape filling its box
    item.hDC = canvas.dc();
    item.rcItem = RECT{0, 0, 120, 30};
    combo->DrawItem(&item);
    canvas.Replay();
    EXPECT_EQ(canvas.At(3, 15), c.back) << "the 7-pixel margin shows the background";
    // The box leaves 7 pixels free on each side and 2 above and below: in 120 by 30 that is
    // columns 7 to 112 and rows 2 to 27.
    EXPECT_TRUE(canvas.AnyOtherThan(c.back, 7, 113, 2, 28)) << "the shape is drawn inside";
    EXPECT_FALSE(canvas.AnyOtherThan(c.back, 0, 6, 0, 30)) << "nothing left of the shape";
    if (c.open && c.state) {
      // Row 0 is checked over the full width, so the highlight must reach both edges of the line.
      EXPECT_FALSE(canvas.AnyOtherThan(c.back, 0, 120, 0, 1));
      bool outlined = false;
      for (int x = 7; x < 113 && !outlined; ++x)
        for (int y = 2; y < 28 && !outlined; ++y) outlined = canvas.At(x, y) == g_drbkcolor;
      EXPECT_TRUE(outlined) << "the outline is in the diagram background colour";
    }
  }
  combo->ShowDropDown(FALSE);
}

// --- bitmap combo ---

class BitmapComboTest : public PictureCellsTest {
 protected:
  BitmapComboTest() {
    CRDBitmapList* list = m->role_dict->GetBitmapList();
    // Index 0 is the model's default bitmap; 1 becomes a hole.
    for (const char* name : {"Hole", "Two", "Three"}) {
      long id = -1;
      CRDBitmapContext context(name);
      // A non-fatal check, since the fatal kind returns from the function and cannot be used in a
      // constructor.
      EXPECT_TRUE(list->AddItem(context, id));
      *list->GetItemAt(id) = *SolidImage(32, 16, name);
    }
    // Removing an entry does not move the later ones: "Two" and "Three" keep indices 2 and 3,
    // which the tests rely on.
    list->RemoveItem(1);
    bitmaps = list;
  }
  CRDBitmapList* bitmaps = nullptr;
};

TEST_F(BitmapComboTest, ListWithAHoleGivesEntriesZeroTwoThreeAndTheSecondStoresTwo) {
  Put(1, 1, NumberOf(kCtlBitmapCombo), "-1", bitmaps);
  auto* combo = Cell<XVCGXBitmapCombo>(NumberOf(kCtlBitmapCombo));
  ASSERT_TRUE(drv->Activate(1, 1));
  combo->ShowDropDown(TRUE);
  ASSERT_EQ(combo->List().GetCount(), 3);
  EXPECT_EQ(combo->List().GetItemData(0), 0u);
  EXPECT_EQ(combo->List().GetItemData(1), 2u);
  EXPECT_EQ(combo->List().GetItemData(2), 3u);
  EXPECT_EQ(combo->List().GetCurSel(), -1) << "-1 selects nothing";
  combo->ShowDropDown(FALSE);
  ASSERT_TRUE(drv->ChooseLine(1));
  EXPECT_EQ(Attr(1, 1), "2");
  EXPECT_EQ(combo->GetCurrentText(), "Two");
  ASSERT_TRUE(grid->TransferCurrentCell());
  EXPECT_EQ(Attr(1, 1), "2") << "leaving the cell keeps the choice";
  // Opened again, the chosen bitmap is selected.
  ASSERT_TRUE(drv->Activate(1, 1));
  combo->ShowDropDown(TRUE);
  EXPECT_EQ(combo->List().GetCurSel(), 1);
  combo->ShowDropDown(FALSE);
}

TEST_F(BitmapComboTest, CellWithoutListOrWithADeletedIndexListsAndDrawsNothing) {
  // Two different causes: the first cell has a valid index but no list in its item data, the
  // second has the list but points at the removed entry 1.
  Put(1, 1, NumberOf(kCtlBitmapCombo), "2");
  Put(2, 1, NumberOf(kCtlBitmapCombo), "1", bitmaps);
  auto* combo = Cell<XVCGXBitmapCombo>(NumberOf(kCtlBitmapCombo));
  ASSERT_TRUE(drv->Activate(1, 1));
  combo->ShowDropDown(TRUE);
  EXPECT_EQ(combo->List().GetCount(), 0);
  combo->ShowDropDown(FALSE);
  // Editing ends before the second cell is drawn, so the control is no longer busy with the first.
  ASSERT_TRUE(grid->TransferCurrentCell());
  CGXStyle style;
  grid->ComposeStyleRowCol(2, 1, &style);
  Canvas canvas(120, 20);
  combo->Draw(canvas.dc(), RECT{0, 0, 120, 20}, 2, 1, style);
  canvas.Replay();
  EXPECT_FALSE(canvas.AnyOtherThan(kWhite, 0, 120, 0, 20));
}

TEST_F(BitmapComboTest, ClosedCellKeepsItsLeftmost34PixelsEmptyAndShowsTheNameAfter) {
  Put(1, 1, NumberOf(kCtlBitmapCombo), "3", bitmaps);
  auto* combo = Cell<XVCGXBitmapCombo>(NumberOf(kCtlBitmapCombo));
  CGXStyle style;
  grid->ComposeStyleRowCol(1, 1, &style);
  Canvas canvas(120, 32);
  combo->Draw(canvas.dc(), RECT{0, 0, 120, 32}, 1, 1, style);
  canvas.Replay();
  EXPECT_FALSE(canvas.AnyOtherThan(kWhite, 0, 34, 0, 32)) << "no picture in the closed cell";
  EXPECT_TRUE(canvas.AnyOtherThan(kWhite, 34, 120, 0, 32)) << "the name";
  // While the control edits another cell, this cell still shows its own
  // bitmap's name.
  Put(2, 1, NumberOf(kCtlBitmapCombo), "0", bitmaps);
  // The shared control now holds index 0 for row 2. Drawing row 1 must use the style passed in, or
  // the wrong name would appear; both canvases are compared pixel by pixel.
  ASSERT_TRUE(drv->Activate(2, 1));
  Canvas again(120, 32);
  combo->Draw(again.dc(), RECT{0, 0, 120, 32}, 1, 1, style);
  again.Replay();
  bool same = true;
  for (int x = 0; x < 120 && same; ++x)
    for (int y = 0; y < 32 && same; ++y) same = again.At(x, y) == canvas.At(x, y);
  EXPECT_TRUE(same);
  ASSERT_TRUE(grid->TransferCurrentCell());
  // The open list's line carries the picture in its square.
  combo->ShowDropDown(TRUE);
  Canvas open(120, 32);
  DRAWITEMSTRUCT item{};
  item.itemID = 0;
  // Line and index differ on purpose: the picture is looked up by item data 3, not by item id 0.
  item.itemData = 3;
  item.hDC = open.dc();
  item.rcItem = RECT{0, 0, 120, 32};
  // The line's bitmap comes from the list of the active cell, so that cell is activated before the
  // drop-down opens and the line is drawn.
  ASSERT_TRUE(drv->Activate(1, 1));
  combo->ShowDropDown(TRUE);
  combo->DrawItem(&item);
  open.Replay();
  // The centre of the 32-pixel square at the left of the line.
  EXPECT_EQ(open.At(16, 16), kPicture);
  combo->ShowDropDown(FALSE);
  MEASUREITEMSTRUCT measure{};
  combo->MeasureItem(&measure);
  EXPECT_EQ(measure.itemHeight, 32u);
}

// --- bitmap display cell ---

TEST_F(BitmapComboTest, DisplayCellPaintsTheWidthOfTheRowHeightRuleFromTheLeft) {
  auto image = SolidImage(32, 16, "Wide");
  auto* cell = Cell<CBmpControl>(NumberOf(kCtlBitmapDisplay));
  ASSERT_NE(cell, nullptr) << "the grid core registers the display cell";
  // The width follows the row height: 20 * 32 / 16 = 40. From the cell's left edge at 10 the
  // picture covers columns 10 to 49, and column 50 is white again.
  grid->SetRowHeight(1, 1, 20);
  CGXStyle style;
  style.SetItemDataPtr(image.get());
  Canvas canvas(120, 20);
  cell->Draw(canvas.dc(), RECT{10, 0, 110, 20}, 1, 1, style);
  canvas.Replay();
  EXPECT_EQ(canvas.At(10, 10), kPicture);
  EXPECT_EQ(canvas.At(49, 10), kPicture);
  EXPECT_EQ(canvas.At(50, 10), kWhite) << "40 pixels wide";
  EXPECT_EQ(canvas.At(9, 10), kWhite);
}

TEST_F(BitmapComboTest, DisplayCellWidthRule) {
  struct Case {
    int w, h, row, width;
  };
  // The rule is row * w / h, rounded down: 48 * 16 / 32 = 24, and 48 * 3 / 7 = 20.57 gives 20. A
  // zero width or height gives 0, so the height must be tested before dividing.
  const Case cases[] = {
      {32, 16, 20, 40}, {16, 32, 48, 24}, {3, 7, 48, 20}, {10, 0, 48, 0}, {0, 10, 48, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(CBmpControl::PictureWidth(c.w, c.h, c.row), c.width);
  }
}

TEST_F(BitmapComboTest, DisplayCellWithoutItemDataLeavesTheCellAndTinyCellsGetTheirBackground) {
  auto image = SolidImage(8, 8, "Tiny");
  auto* cell = Cell<CBmpControl>(NumberOf(kCtlBitmapDisplay));
  {
    Canvas canvas(40, 20);
    CGXStyle none;
    cell->Draw(canvas.dc(), RECT{0, 0, 40, 20}, 1, 1, none);
    // Recorded operations are counted because a white background painted on the white canvas would
    // not show in the pixels.
    EXPECT_EQ(canvas.Operations(), 0u) << "not even the background";
  }
  // One cell is a single pixel wide (5 to 6), the other a single pixel tall (4 to 5).
  for (const RECT r : {RECT{5, 0, 6, 20}, RECT{5, 4, 30, 5}}) {
    SCOPED_TRACE(r.right - r.left);
    Canvas canvas(40, 20);
    CGXStyle style;
    style.SetItemDataPtr(image.get()).SetInterior(RGB(0, 0, 255));
    cell->Draw(canvas.dc(), r, 1, 1, style);
    canvas.Replay();
    EXPECT_EQ(canvas.At(5, r.top), RGB(0, 0, 255)) << "the background";
    // The area starts right of the narrow cell and below the flat one, so a picture spilling out
    // of either would be found.
    EXPECT_FALSE(canvas.AnyOtherThan(kWhite, 6, 40, 5, 20)) << "no picture";
  }
  // An image without width or height has no proportions: background only.
  CRDBitmapImage empty;
  Canvas canvas(40, 20);
  CGXStyle style;
  // The item data is set here, unlike in the first case, so the cell is painted: all 40 by 20
  // pixels take the interior colour.
  style.SetItemDataPtr(&empty).SetInterior(RGB(0, 0, 255));
  cell->Draw(canvas.dc(), RECT{0, 0, 40, 20}, 1, 1, style);
  canvas.Replay();
  EXPECT_FALSE(canvas.AnyOtherThan(RGB(0, 0, 255), 0, 40, 0, 20));
}

}  // namespace
