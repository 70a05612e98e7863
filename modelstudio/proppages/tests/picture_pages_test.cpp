// The box shapes, draw style and box style pages on sheets, driven as a
// user does: the rows and stores of the shapes grid (each kind on its own
// entry, the twelfth entry never written), the draw-style byte round trip,
// the box style page's control states by look code and box kind and its
// two picture combos. Each page is grabbed to a PNG.
#include <gtest/gtest.h>

#include <QDialog>
#include <string>
#include <vector>

#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/gridcells/xv_picture_cells.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/box_shape_page.h"
#include "modelstudio/proppages/draw_style_page.h"
#include "modelstudio/proppages/graphical_extensions_page.h"
#include "modelstudio/proppages/picture_pages_install.h"
#include "modelstudio/proppages/tests/page_test_support.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/geometry/role_dict.h"

using namespace pm::test;
using Shapes = CActivityBoxShapePPage;
using DrawStyle = CDiagramDrawStylePropPage;
using BoxStyle = CGraphicalExtensionsPropPage;

namespace {

// AddSolidBitmap fills its bitmap with this colour and the combo test looks for exactly it at one
// pixel, so it has to differ from whatever the combo paints by itself.
constexpr COLORREF kPicture = RGB(30, 160, 60);

// Each test gets a fresh fixture, so model_ and the installed grid cells are set up again for
// every test body. Run is the common path: it blocks until the sheet closes, so what the wrapper
// recorded is checked after it returns, and what needs live controls is checked inside the driver.
class PicturePagesTest : public PageTest {
 protected:
  PicturePagesTest() {
    model_ = NewModel();
    pm::gridcells::InstallGridCells();
  }
  // The cell control factory is set through a free function and would outlive the fixture; the
  // empty one takes the installed cells out again.
  ~PicturePagesTest() override { pm::gridcells::SetCellControlFactory({}); }

  // Runs the page on a sheet: the driver acts, then OK is pressed unless it
  // closed the sheet.
  void Run(XVBaseWrapper& wrapper, CXVBasePropertyPage& page,
           const std::function<void(QDialog&)>& act) {
    CXVPropertySheet sheet(&wrapper, 14132, 31000);
    sheet.AddObjectPage(&page);
    RunSheet(sheet, 0, [&](QDialog& d) {
      // An ASSERT inside the driver returns from the driver only: OK is still pressed below and
      // the test goes on after Run, so later checks also run after a failed one.
      act(d);
      if (d.isVisible()) ButtonOf(sheet, IDOK).Click();
    });
  }

  sModel* model_ = nullptr;
};

// --- shapes page ---

class FakeShapes : public XVActivityBoxShapeProp {
 public:
  // Twelve distinct codes, entry i holding i + 3, so that a row stored one place off shows up as a
  // wrong value.
  std::vector<int> table{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  std::vector<std::vector<int>> stored;
  // Appends to the caller's vector instead of replacing its contents.
  void GetShapes(std::vector<int>& shapes) override {
    shapes.insert(shapes.end(), table.begin(), table.end());
  }
  // Keeps each call as its own entry, which lets the tests tell one store from none or several.
  void SetShapes(std::vector<int> shapes) override { stored.push_back(shapes); }
};
using ShapesWrapper = Fake<FakeShapes>;

// Reads the shape code of a row as the text kept in the cell's style. Column 1 is the shape
// column; column 0 holds the kind's name.
std::string CellAttribute(CGXGridCore& grid, ROWCOL row) {
  CGXStyle style;
  grid.ComposeStyleRowCol(row, 1, &style);
  return style.GetUserAttribute(pm::gridcells::kAttrListSelection);
}

TEST_F(PicturePagesTest, ShapesPageShowsElevenKindsAndOkUntouchedWritesTheSameElevenCodes) {
  ShapesWrapper wrapper;
  wrapper.SetModel(model_);
  Shapes page;
  std::vector<std::string> names;
  int width = 0, first = 0;
  Run(wrapper, page, [&](QDialog& d) {
    CActivityBoxShapeGridCore* grid = page.GridWindow().GetCore();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 11u);
    for (ROWCOL row = 1; row <= grid->GetRowCount(); ++row) {
      names.push_back(grid->GetValueRowCol(row, 0));
      // Grid rows count from 1 because row 0 is the header, table entries from 0: row 3 must carry
      // table[2], which is 5.
      EXPECT_EQ(CellAttribute(*grid, row), std::to_string(wrapper.table[row - 1]));
    }
    EXPECT_EQ(grid->GetValueRowCol(0, 0), "Box Type");
    EXPECT_EQ(grid->GetValueRowCol(0, 1), "Shape");
    width = page.GridWindow().ClientWidth();
    first = grid->GetColWidth(0);
    // The shape column gets what the integer division leaves over. At a client width of 500, 500 *
    // 600 / 1000 is 300, so this column is 200 wide and the name column, checked after the run, is
    // 299, one pixel short of its share.
    EXPECT_EQ(grid->GetColWidth(1), width - width * 600 / 1000);
    GrabToPng(d, "box_shapes_page_565.png");
  });
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names.front(), "IDEF0 Activity Box");
  EXPECT_EQ(names[3], "DataStore Activity Box");
  EXPECT_EQ(names.back(), "XOR Junction Box");
  for (const std::string& n : names) EXPECT_NE(n, "Unused Activity Box");
  EXPECT_GT(width, 0);
  EXPECT_EQ(first, width * 600 / 1000 - 1);
  ASSERT_EQ(wrapper.stored.size(), 1u) << "the page is modified from its load on";
  // The first eleven entries, 3 to 13; the 14 at index 11 must be missing from the stored vector,
  // not merely unchanged.
  const std::vector<int> same(wrapper.table.begin(), wrapper.table.begin() + 11);
  EXPECT_EQ(wrapper.stored[0], same) << "entry 11 is not handed back";
}

TEST_F(PicturePagesTest, ChangingOneShapeCellChangesOnlyItsKindAndABadRowKeepsItsEntry) {
  ShapesWrapper wrapper;
  wrapper.SetModel(model_);
  Shapes page;
  bool modifiedAfterChoice = false;
  Run(wrapper, page, [&](QDialog&) {
    CActivityBoxShapeGridCore* grid = page.GridWindow().GetCore();
    CGXGridDriver drv(*grid);
    // The third kind (IDEF3 boxes) gets shape 20, line 20 of the list.
    ASSERT_TRUE(drv.Activate(3, 1));
    ASSERT_TRUE(drv.ChooseLine(20));
    // Read before the cell is transferred: the choice alone has to mark the page as modified.
    modifiedAfterChoice = page.IsModified() != FALSE;
    ASSERT_TRUE(grid->TransferCurrentCell());
    // A row whose code is not valid keeps the entry it had; the kinds
    // after it stay on their own entries.
    CGXStyle bad;
    // Row 2 belongs to entry 1, so its 4 must survive the negative code. The style is stored
    // straight into the grid, past the list control, which offers lines to choose and no such
    // code.
    bad.SetUserAttribute(pm::gridcells::kAttrListSelection, "-4");
    grid->StoreStyleRowCol(2, 1, bad, gxOverride);
    CGXStyle empty;
    empty.SetUserAttribute(pm::gridcells::kAttrListSelection, "");
    grid->StoreStyleRowCol(6, 1, empty, gxOverride);
  });
  EXPECT_TRUE(modifiedAfterChoice);
  ASSERT_EQ(wrapper.stored.size(), 1u);
  // Starts from the loaded codes and changes one, giving 3, 4, 20, 6, 7, 8 and so on up to 13. Had
  // a bad row been dropped instead of kept, the later codes would have moved up and the vectors
  // would differ.
  std::vector<int> expected(wrapper.table.begin(), wrapper.table.begin() + 11);
  expected[2] = 20;
  EXPECT_EQ(wrapper.stored[0], expected);
}

TEST_F(PicturePagesTest, ShapesPageOnTheModelNeverTouchesTheTwelfthEntry) {
  // Here the real model wrapper is used, so the store lands in this array. The values 30 to 41 are
  // distinct and the last of them, 41, is the one that must still be there at the end.
  for (int i = 0; i < 12; ++i) model_->dgrcnt_a[i] = 30 + i;
  XVModelWrapper wrapper(model_, nullptr);
  Shapes page;
  Run(wrapper, page, [&](QDialog&) {
    CGXGridDriver drv(*page.GridWindow().GetCore());
    // Row 11 is entry 10, the direct neighbour of the protected entry, where a store that is off
    // by one would do its damage.
    ASSERT_TRUE(drv.Activate(11, 1));
    // Unlike in the test before, the cell is not transferred by hand; the 2 expected below means
    // that pressing OK right after a choice is enough.
    ASSERT_TRUE(drv.ChooseLine(2));
  });
  for (int i = 0; i < 10; ++i) EXPECT_EQ(model_->dgrcnt_a[i], 30 + i) << i;
  EXPECT_EQ(model_->dgrcnt_a[10], 2) << "the XOR junction row";
  EXPECT_EQ(model_->dgrcnt_a[11], 41);
}

TEST_F(PicturePagesTest, TheFactoryMakesThePicturePagesAndPassesOtherRequestsOn) {
  pm::proppages::SetPageFactory([](UINT id, UINT, UINT) -> std::unique_ptr<CXVBasePropertyPage> {
    return id == 999 ? std::make_unique<Shapes>() : nullptr;
  });
  pm::proppages::InstallPicturePages();
  EXPECT_NE(dynamic_cast<Shapes*>(pm::proppages::MakePage(565, 0).get()), nullptr);
  EXPECT_NE(dynamic_cast<DrawStyle*>(pm::proppages::MakePage(567, 14384).get()), nullptr);
  EXPECT_NE(dynamic_cast<BoxStyle*>(pm::proppages::MakePage(459, 14406).get()), nullptr);
  EXPECT_NE(pm::proppages::MakePage(999, 0), nullptr);
  EXPECT_EQ(pm::proppages::MakePage(998, 0), nullptr);
  // The factory is shared by the whole test program, so it is put back for the tests that follow.
  pm::proppages::ResetPageFactory();
}

// --- draw style page ---

class FakeDrawStyle : public XVDrawStyleProp {
 public:
  BYTE style = 0;
  std::vector<int> stored;
  // A store that went to the model instead of the diagram would land in the call log and leave
  // stored empty, which the size checks catch.
  BOOL SetModelDrawStyle(BYTE) override { return Logged("model", ""); }
  BYTE GetModelDrawStyle() override { return 0; }
  BOOL SetDiagramDrawStyle(BYTE s) override {
    stored.push_back(s);
    return TRUE;
  }
  BYTE GetDiagramDrawStyle() override { return style; }
};
using DrawWrapper = Fake<FakeName, FakeDrawStyle>;

int Checked(CWnd& page, int id) { return ButtonOf(page, id).GetCheck(); }

TEST_F(PicturePagesTest, DrawStyleByteChecksItsButtonsAndAnUnchangedStoreWritesItBack) {
  struct Case {
    int style;
    int button;
    bool name, number, abc;
  };
  // The byte is a button number from 0 to 4 plus 8 for the name, 16 for the number and 32 for the
  // ABC data. For example 3 + 8 + 16 + 32 = 59 checks shape-and-bitmap and all three boxes, while
  // 4 + 32 = 36 checks defer and the ABC box alone.
  const Case cases[] = {{4 + 32, DrawStyle::IDC_DEFER, false, false, true},
                        {0, DrawStyle::IDC_STANDARD, false, false, false},
                        {1 + 8, DrawStyle::IDC_BITMAP, true, false, false},
                        {2 + 16, DrawStyle::IDC_SHAPE, false, true, false},
                        {3 + 8 + 16 + 32, DrawStyle::IDC_SHAPE_AND_BITMAP, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    DrawWrapper wrapper;
    wrapper.style = static_cast<BYTE>(c.style);
    DrawStyle page(14384);
    Run(wrapper, page, [&](QDialog& d) {
      // Walks the radio buttons by id and so relies on their ids being consecutive from
      // IDC_STANDARD to IDC_DEFER. Exactly one may be checked.
      for (int id = DrawStyle::IDC_STANDARD; id <= DrawStyle::IDC_DEFER; ++id)
        EXPECT_EQ(Checked(page, id), id == c.button ? BST_CHECKED : BST_UNCHECKED) << id;
      EXPECT_EQ(Checked(page, DrawStyle::IDC_SHOW_NAME) == BST_CHECKED, c.name);
      EXPECT_EQ(Checked(page, DrawStyle::IDC_SHOW_NUMBER) == BST_CHECKED, c.number);
      EXPECT_EQ(Checked(page, DrawStyle::IDC_SHOW_ABC) == BST_CHECKED, c.abc);
      EXPECT_EQ(ShownText(page, DrawStyle::IDC_NAME), "Order Entry");
      if (c.style == 36) GrabToPng(d, "draw_style_page_567.png");
      // A click marks the page; clicking the checked button keeps the byte.
      ButtonOf(page, c.button).Click();
    });
    ASSERT_EQ(wrapper.stored.size(), 1u);
    EXPECT_EQ(wrapper.stored[0], c.style);
  }
}

TEST_F(PicturePagesTest, DrawStyleChangesReachTheByteAndAWrapperWithoutTheInterfaceFailsTheStore) {
  DrawWrapper wrapper;
  wrapper.style = 1;
  DrawStyle page;
  Run(wrapper, page, [&](QDialog&) {
    // Choosing defer replaces the 1 by 4 instead of adding to it, and the number box adds 16, so
    // the byte becomes 20.
    ButtonOf(page, DrawStyle::IDC_DEFER).Click();
    ButtonOf(page, DrawStyle::IDC_SHOW_NUMBER).Click();
  });
  ASSERT_EQ(wrapper.stored.size(), 1u);
  EXPECT_EQ(wrapper.stored[0], 4 + 16);
  // This fake carries a name but no draw-style interface. The store is called directly, with no
  // sheet and on a page that was not shown, so it has to return FALSE without using either.
  Fake<FakeName> plain;
  DrawStyle other;
  EXPECT_FALSE(other.StoreObject(&plain, nullptr));
}

// --- box style page ---

// A box wrapper over the test's model whose box style and kind the test sets.
class FakeBox : public BaseActivityPSWrapper {
 public:
  // Only the model is real; the getters answer from the public fields. The setters just write to
  // the call log and leave the fields alone, so storing 3 gives "flags:3" while flags keeps the
  // value the test passed in.
  FakeBox(sModel* model, int kind, int flags)
      : BaseActivityPSWrapper(nullptr, 0, -1, model, nullptr), kind(kind), flags(flags) {}
  void UpdateDisplay() override {}
  void GetName(std::string& name) override { name = "Ship"; }
  int GetBoxKind() override { return kind; }
  BOOL SetStyleFlags(BYTE f) override { return Logged("flags", std::to_string(f)); }
  int GetStyleFlags() override { return flags; }
  BOOL SetShape(int s) override { return Logged("shape", std::to_string(s)); }
  int GetShape() override { return shape; }
  BOOL SetBitmap(int b) override { return Logged("bitmap", std::to_string(b)); }
  int GetBitmap() override { return bitmap; }
  BYTE GetBitmapAlignment() override { return alignment; }
  BOOL SetBitmapAlignment(BYTE a) override { return Logged("align", std::to_string(a)); }
  int kind, flags, shape = 5, bitmap = 0;
  BYTE alignment = 1;
};

// The first four hold raw check states, the others whether a control is enabled. StateOf and the
// case tables fill this by position, so a reordered field has to be reordered there too. Of the
// alignment controls only IDC_LEFT is sampled, as justify.
struct BoxState {
  int standard, custom, shape, bitmap;
  bool shapeOn, bitmapOn, shapeCombo, bitmapCombo, justify;
};
BoxState StateOf(CWnd& page) {
  return {Checked(page, BoxStyle::IDC_STANDARD),    Checked(page, BoxStyle::IDC_CUSTOM),
          Checked(page, BoxStyle::IDC_SHAPE),       Checked(page, BoxStyle::IDC_BITMAP),
          Enabled(page, BoxStyle::IDC_SHAPE),       Enabled(page, BoxStyle::IDC_BITMAP),
          Enabled(page, BoxStyle::IDC_SHAPE_COMBO), Enabled(page, BoxStyle::IDC_BITMAP_COMBO),
          Enabled(page, BoxStyle::IDC_LEFT)};
}

TEST_F(PicturePagesTest, BoxStyleLoadSetsTheControlsOfEachLookCode) {
  struct Case {
    int flags;
    BoxState state;
  };
  // The look code works as two bits: 1 is the bitmap, 2 the shape, 0 the standard look. Any custom
  // look enables both check boxes and both combos, whichever part is checked; alignment is enabled
  // only with the bitmap, in codes 1 and 3.
  const Case cases[] = {
      {0, {1, 0, 0, 0, false, false, false, false, false}},
      {1, {0, 1, 0, 1, true, true, true, true, true}},  // Shape unchecked but enabled
      {2, {0, 1, 1, 0, true, true, true, true, false}},
      {3, {0, 1, 1, 1, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    FakeBox box(model_, 1, c.flags);
    BoxStyle page(14406);
    // All zero matches none of the cases, each of which expects Standard or Custom checked, so a
    // driver that did not run cannot pass.
    BoxState seen{};
    Run(box, page, [&](QDialog& d) {
      seen = StateOf(page);
      if (c.flags == 1) GrabToPng(d, "box_style_page_459.png");
    });
    EXPECT_EQ(seen.standard, c.state.standard);
    EXPECT_EQ(seen.custom, c.state.custom);
    EXPECT_EQ(seen.shape, c.state.shape);
    EXPECT_EQ(seen.bitmap, c.state.bitmap);
    EXPECT_EQ(seen.shapeOn, c.state.shapeOn);
    EXPECT_EQ(seen.bitmapOn, c.state.bitmapOn);
    EXPECT_EQ(seen.shapeCombo, c.state.shapeCombo);
    EXPECT_EQ(seen.bitmapCombo, c.state.bitmapCombo);
    EXPECT_EQ(seen.justify, c.state.justify);
  }
}

TEST_F(PicturePagesTest, UncheckingTheLastPartFallsBackToStandardAndCustomAlwaysChecksShape) {
  // Look code 2, shape only, plus the name bit 8.
  FakeBox box(model_, 1, 2 + 8);
  BoxStyle page;
  bool showsEnabled = true;
  BoxState afterCustom{};
  Run(box, page, [&](QDialog&) {
    ButtonOf(page, BoxStyle::IDC_SHAPE).Click();
    EXPECT_EQ(Checked(page, BoxStyle::IDC_STANDARD), BST_CHECKED);
    EXPECT_EQ(Checked(page, BoxStyle::IDC_CUSTOM), BST_UNCHECKED);
    showsEnabled = Enabled(page, BoxStyle::IDC_SHOW_NAME) || Enabled(page, BoxStyle::IDC_SHOW_ABC);
    EXPECT_FALSE(Enabled(page, BoxStyle::IDC_SHAPE));
    EXPECT_FALSE(Enabled(page, BoxStyle::IDC_SHAPE_COMBO));
    ButtonOf(page, BoxStyle::IDC_CUSTOM).Click();
    afterCustom = StateOf(page);
    // The bitmap goes on before the shape goes off. The other way round the shape would be the
    // last part, and unchecking it would fall back to Standard as above.
    ButtonOf(page, BoxStyle::IDC_BITMAP).Click();
    ButtonOf(page, BoxStyle::IDC_SHAPE).Click();
  });
  EXPECT_FALSE(showsEnabled);
  EXPECT_EQ(afterCustom.custom, BST_CHECKED);
  EXPECT_EQ(afterCustom.shape, BST_CHECKED);
  EXPECT_EQ(afterCustom.bitmap, BST_UNCHECKED);
  EXPECT_TRUE(afterCustom.bitmapOn);
  // Bitmap on, Shape off: look code 1 with the name bit kept.
  const auto log = TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "flags:9"), log.end());
}

TEST_F(PicturePagesTest, BoxStyleStoresTheLookCodeOfTheBoxes) {
  struct Case {
    const char* name;
    int flags;
    std::vector<int> clicks;
    std::string stored;
  };
  // The show boxes add to the look code: 1 + 8 for the name + 32 for the ABC data gives 41.
  // Unchecking the only part of code 2 stores 0, the same as clicking Standard.
  const std::vector<Case> cases = {
      {"standard", 3, {BoxStyle::IDC_STANDARD}, "flags:0"},
      {"custom with neither", 2, {BoxStyle::IDC_SHAPE}, "flags:0"},
      {"shape and bitmap", 2, {BoxStyle::IDC_BITMAP}, "flags:3"},
      {"both shows", 1, {BoxStyle::IDC_SHOW_NAME, BoxStyle::IDC_SHOW_ABC}, "flags:41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBox box(model_, 1, c.flags);
    BoxStyle page;
    Run(box, page, [&](QDialog&) {
      for (int id : c.clicks) ButtonOf(page, id).Click();
    });
    // Taking the log also empties it. Without that, the "flags:0" of the first case would satisfy
    // the second one too.
    const auto log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), c.stored), log.end()) << log.size();
    // Shape, bitmap and alignment are written for every look, even when the stored code is 0. The
    // values are the fake's defaults, coming back unchanged.
    EXPECT_NE(std::find(log.begin(), log.end(), "shape:5"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "bitmap:0"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "align:1"), log.end());
  }
}

TEST_F(PicturePagesTest, ReferentsHideShowNumberAndEveryBoxButAnActivityHidesShowAbcData) {
  for (int kind = 1; kind <= 11; ++kind) {
    SCOPED_TRACE(kind);
    FakeBox box(model_, kind, 0);
    BoxStyle page;
    bool number = false, abc = false;
    Run(box, page, [&](QDialog&) {
      // Visibility is read while the sheet is up, because a control in a hidden window does not
      // count as visible.
      number = Visible(page, BoxStyle::IDC_SHOW_NUMBER);
      abc = Visible(page, BoxStyle::IDC_SHOW_ABC);
    });
    // Kind 6 is the referent and loses both boxes; kind 4, for instance, keeps the number but not
    // the ABC data, which only kinds 1 to 3 show.
    EXPECT_EQ(number, kind != 6);
    EXPECT_EQ(abc, kind <= 3);
  }
}

// A bitmap of one colour in the model's dictionary, from the project's
// BMP writer.
long AddSolidBitmap(sModel* model, const std::string& name, int w, int h) {
  pm::platform::gdi::Pixmap px;
  px.width = w;
  px.height = h;
  px.pixels.assign(static_cast<std::size_t>(w * h), pm::platform::gdi::PixelFromColor(kPicture));
  const auto bytes = pm::platform::gdi::EncodeBmpFile(px);
  const auto path = WriteTempFile(name + ".bmp", std::string(bytes.begin(), bytes.end()));
  CRDBitmapList* list = model->role_dict->GetBitmapList();
  long id = -1;
  CRDBitmapContext context(name);
  // EXPECT and not ASSERT, as gtest's fatal checks need a function returning void and this one
  // returns the id that AddItem fills in.
  EXPECT_TRUE(list->AddItem(context, id));
  EXPECT_TRUE(list->GetItemAt(id)->LoadFromFile(path.string().c_str()));
  list->GetItemAt(id)->SetBitmapName(name);
  return id;
}

TEST_F(PicturePagesTest, BitmapComboShowsTheNameAloneClosedAndThePictureInTheOpenList) {
  const long logo = AddSolidBitmap(model_, "Logo", 32, 32);
  FakeBox box(model_, 1, 1);
  // Makes the new bitmap the box's current one, so the combo must open with it selected; its item
  // data is the dictionary id, not the list position.
  box.bitmap = static_cast<int>(logo);
  BoxStyle page;
  std::vector<std::string> names;
  Run(box, page, [&](QDialog&) {
    CDiagramBitmapCombo& combo = page.BitmapCombo();
    for (int i = 0; i < combo.GetCount(); ++i) {
      std::string text;
      combo.GetLBText(i, text);
      names.push_back(text);
    }
    ASSERT_GE(combo.GetCurSel(), 0);
    EXPECT_EQ(static_cast<long>(combo.GetItemData(combo.GetCurSel())), logo);
    for (const bool closed : {true, false}) {
      SCOPED_TRACE(closed ? "closed" : "open");
      HDC memory = CreateCompatibleDC(nullptr);
      HBITMAP bitmap = CreateBitmap(150, 32, 1, 32, nullptr);
      HGDIOBJ before = SelectObject(memory, bitmap);
      // The combo draws into a recording, which is then replayed onto the memory bitmap, where
      // GetPixel can read the result.
      HDC recording = pm::platform::gdi::CreateRecordingDC(nullptr);
      DRAWITEMSTRUCT item{};
      item.itemID = static_cast<UINT>(combo.GetCurSel());
      // ODS_COMBOBOXEDIT is how an owner-drawn combo is told that it paints the closed field and
      // not a line of the open list.
      item.itemState = ODS_SELECTED | (closed ? ODS_COMBOBOXEDIT : 0);
      item.itemData = static_cast<ULONG_PTR>(logo);
      item.hDC = recording;
      item.rcItem = RECT{0, 0, 150, 32};
      combo.DrawItem(&item);
      pm::platform::gdi::ReplayRecording(recording, memory);
      // The point is the middle of the 32 by 32 picture area at the left: the picture's colour
      // must be there in the open list and absent in the closed field.
      EXPECT_EQ(GetPixel(memory, 16, 16) == kPicture, !closed);
      bool text = false;
      // Looks for any pixel right of the picture area, in the upper half, that differs from the
      // one at (33, 20), which serves as the background sample just before the text. The first hit
      // ends both loops.
      for (int x = 34; x < 150 && !text; ++x)
        for (int y = 0; y < 16 && !text; ++y)
          text = GetPixel(memory, x, y) != GetPixel(memory, 33, 20);
      EXPECT_TRUE(text) << "the name after 34 pixels";
      DeleteDC(recording);
      // The old bitmap is selected back first, since a bitmap must not be deleted while a device
      // context still holds it.
      SelectObject(memory, before);
      DeleteObject(bitmap);
      DeleteDC(memory);
    }
    EXPECT_GE(page.ShapeCombo().GetCount(), 45);
  });
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Default Bitmap") << "name order";
  EXPECT_EQ(names[1], "Logo");
}

}  // namespace
