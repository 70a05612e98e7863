// The arrow style, font and colour pages on sheets over fake wrappers,
// driven as a user does: which controls each kind of object shows, how the
// scope boxes exclude each other, what the stores call and where they stop,
// the font lists from a fixed font catalogue, and the palette and roles of
// the colour page. The activity's Font and Color pages are grabbed to PNGs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/proppages/arrow_style_page.h"
#include "modelstudio/proppages/color_page.h"
#include "modelstudio/proppages/font_pages.h"
#include "modelstudio/proppages/pages_install.h"
#include "modelstudio/proppages/tests/page_test_support.h"
#include "modelstudio/proppages/tests/style_fakes.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "uikits/uicontrols/kw_syscolors.h"

using namespace pm::test;
using Log = std::vector<std::string>;
using Style = CXVArrowStylePropPage;
using FontPage = CXVNameFontPropPage;
using ColorPage = CXVColorNamePropPage;

namespace {

// Installs a fixed font catalogue for each test, so the expected font lists do not depend on the
// fonts of the machine.
class StylePagesTest : public PageTest {
 protected:
  StylePagesTest() {
    using pm::platform::gdi::CatalogueFont;
    // The entries are picked for the cases below: a face with two weights and two scripts, a face
    // with bold and heavier weights only, a device face, a face with no type flags, and a pure
    // raster face that the list must leave out.
    previous_ = pm::platform::gdi::SetFontCatalogue(
        std::make_shared<pm::platform::gdi::FixedFontCatalogue>(std::vector<CatalogueFont>{
            {"Mono TrueType", ANSI_CHARSET, FW_NORMAL, false, TRUETYPE_FONTTYPE, NTM_REGULAR,
             "Western"},
            {"Mono TrueType", ANSI_CHARSET, FW_BOLD, false, TRUETYPE_FONTTYPE, NTM_BOLD, "Western"},
            {"Mono TrueType", GREEK_CHARSET, FW_NORMAL, false, TRUETYPE_FONTTYPE, NTM_REGULAR,
             "Greek"},
            {"Heavy Face", ANSI_CHARSET, FW_BOLD, false, TRUETYPE_FONTTYPE, NTM_BOLD, "Western"},
            {"Heavy Face", ANSI_CHARSET, 900, false, TRUETYPE_FONTTYPE, NTM_BOLD, "Western"},
            {"Mono Printer", ANSI_CHARSET, FW_NORMAL, false, DEVICE_FONTTYPE, 0, "Western"},
            {"Mono Vector", ANSI_CHARSET, FW_NORMAL, false, 0, 0, "Western"},
            {"Raster Face", ANSI_CHARSET, FW_NORMAL, false, RASTER_FONTTYPE, 0, "Western"},
        }));
  }
  // The catalogue is a global setting, so the one found at the start is put back for the tests
  // that follow.
  ~StylePagesTest() override { pm::platform::gdi::SetFontCatalogue(previous_); }

  // Runs the page on a sheet; the driver acts, then OK is pressed unless the
  // driver closed the sheet. Answers whether OK left the sheet open.
  bool Run(XVBaseWrapper& wrapper, CXVBasePropertyPage& page,
           const std::function<void(QDialog&)>& act) {
    // The sheet lives only for this call, while wrapper and page belong to the caller. A test can
    // therefore still look at both after the run, but not at windows of the sheet.
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    bool open = false;
    RunSheet(sheet, 0, [&](QDialog& d) {
      act(d);
      // A driver that closed the sheet itself ends the run here, and the answer stays false.
      if (!d.isVisible()) return;
      ButtonOf(sheet, IDOK).Click();
      open = d.isVisible();
      // A refused store leaves the sheet open after OK. Cancel then ends the modal loop, which
      // would otherwise not return.
      if (open) ButtonOf(sheet, IDCANCEL).Click();
    });
    return open;
  }

  std::shared_ptr<pm::platform::gdi::FontCatalogue> previous_;
};

int Checked(CWnd& page, int id) { return ButtonOf(page, id).GetCheck(); }

using ArrowWrapper = Fake<FakeName, FakeArrowStyle>;

// --- arrow style page ---

TEST_F(StylePagesTest, ArrowStylePageShowsTheTypeRowsOfTheDiagramKind) {
  struct Case {
    const char* kind;
    BOOL dfd, idef3;
    bool bidirectional, referent;
  };
  const Case cases[] = {{"IDEF0", FALSE, FALSE, false, false},
                        {"DFD", TRUE, FALSE, true, false},
                        {"IDEF3", FALSE, TRUE, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ArrowWrapper wrapper;
    wrapper.dfd = c.dfd;
    wrapper.idef3 = c.idef3;
    // Wrapper and page are new for each row, so no check state carries over from one diagram kind
    // to the next.
    Style page;
    // The rectangles are filled while the windows exist and compared after the run. Their top left
    // corners must agree because only one of the two rows shows at a time.
    RECT bidirectional{}, referent{};
    Run(wrapper, page, [&](QDialog& d) {
      EXPECT_EQ(Visible(page, Style::IDC_BIDIRECTIONAL), c.bidirectional);
      EXPECT_EQ(Visible(page, Style::IDC_BIDIRECTIONAL_PICTURE), c.bidirectional);
      EXPECT_EQ(Visible(page, Style::IDC_REFERENT), c.referent);
      EXPECT_EQ(Visible(page, Style::IDC_REFERENT_PICTURE), c.referent);
      EXPECT_TRUE(Visible(page, Style::IDC_PRECEDENCE));
      // The fake's default type 0 selects Precedence; the store test further down shows Relational
      // as type 1.
      EXPECT_EQ(Checked(page, Style::IDC_PRECEDENCE), BST_CHECKED) << "type 0";
      page.GetDlgItem(Style::IDC_BIDIRECTIONAL)->GetWindowRect(&bidirectional);
      page.GetDlgItem(Style::IDC_REFERENT)->GetWindowRect(&referent);
      if (c.dfd) GrabToPng(d, "arrow_style_page_526.png");
    });
    EXPECT_EQ(bidirectional.top, referent.top) << "both rows take the same place";
    EXPECT_EQ(bidirectional.left, referent.left);
  }
}

TEST_F(StylePagesTest, ArrowWithoutTypeShowsOnlyTheThicknessAndStoresNoTypeOperation) {
  ArrowWrapper wrapper;
  // Type 15 hides every type control tried below, including the group box and pictures.
  wrapper.type = 15;
  wrapper.width = 5;
  Style page;
  Run(wrapper, page, [&](QDialog&) {
    for (int id : {Style::IDC_TYPE_ALL, Style::IDC_TYPE_DEFAULT, Style::IDC_TYPE_SEGMENT,
                   Style::IDC_TYPE_GROUP, Style::IDC_PRECEDENCE, Style::IDC_RELATIONAL_PICTURE,
                   Style::IDC_OBJECT_FLOW, Style::IDC_BIDIRECTIONAL, Style::IDC_REFERENT}) {
      EXPECT_FALSE(Visible(page, id)) << id;
    }
    EXPECT_TRUE(Visible(page, Style::IDC_THICKNESS));
    EXPECT_TRUE(Visible(page, Style::IDC_WIDTH_ALL));
    // The click changes the page, so OK stores. The log then holds the width and its default but
    // no "type:" entry, which shows that hidden type controls are not stored either.
    ButtonOf(page, Style::IDC_WIDTH_DEFAULT).Click();
  });
  EXPECT_EQ(TakeLog(), (Log{"width:5", "widthdefault:5"}));
}

TEST_F(StylePagesTest, ReferentArrowNeverOffersTypeToAllInstancesButOffersThicknessToAll) {
  ArrowWrapper wrapper;
  // Type 4 checks the Referent button. It removes only the type's all-instances box; the one for
  // thickness stays.
  wrapper.type = 4;
  wrapper.idef3 = TRUE;
  Style page;
  Run(wrapper, page, [&](QDialog&) {
    EXPECT_EQ(Checked(page, Style::IDC_REFERENT), BST_CHECKED);
    EXPECT_FALSE(Visible(page, Style::IDC_TYPE_ALL));
    EXPECT_TRUE(Visible(page, Style::IDC_WIDTH_ALL));
  });
  ArrowWrapper unnamed;
  // An arrow without a name loses both all-instances boxes, whatever its type; here the type is
  // the default 0.
  unnamed.named = FALSE;
  Style other;
  Run(unnamed, other, [&](QDialog&) {
    EXPECT_FALSE(Visible(other, Style::IDC_TYPE_ALL));
    EXPECT_FALSE(Visible(other, Style::IDC_WIDTH_ALL));
  });
}

TEST_F(StylePagesTest, AllInstancesAndSegmentOnlyExcludeEachOther) {
  // Each pair is tried in both directions, since either box can be the one clicked first.
  const int pairs[][2] = {{Style::IDC_TYPE_ALL, Style::IDC_TYPE_SEGMENT},
                          {Style::IDC_TYPE_SEGMENT, Style::IDC_TYPE_ALL},
                          {Style::IDC_WIDTH_ALL, Style::IDC_WIDTH_SEGMENT},
                          {Style::IDC_WIDTH_SEGMENT, Style::IDC_WIDTH_ALL}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    ArrowWrapper wrapper;
    Style page;
    Run(wrapper, page, [&](QDialog&) {
      // Checking the partner beforehand means that the click has to clear it as well as disable
      // it. Starting from an unchecked partner, a page that only disabled the box would pass
      // unnoticed.
      ButtonOf(page, pair[1]).SetCheck(BST_CHECKED);  // as the program might leave it
      ButtonOf(page, pair[0]).Click();
      EXPECT_EQ(Checked(page, pair[0]), BST_CHECKED);
      EXPECT_EQ(Checked(page, pair[1]), BST_UNCHECKED);
      EXPECT_FALSE(Enabled(page, pair[1]));
      // Unchecking the first box enables the partner again but does not bring its earlier check
      // back.
      ButtonOf(page, pair[0]).Click();
      EXPECT_EQ(Checked(page, pair[1]), BST_UNCHECKED) << "still unchecked";
      EXPECT_TRUE(Enabled(page, pair[1]));
      EXPECT_TRUE(page.IsModified());
    });
  }
}

TEST_F(StylePagesTest, ArrowStoreRunsTypeThenThicknessAndStopsAtTheFirstRefusal) {
  struct Case {
    const char* what;
    BOOL typeAnswer, widthAnswer;
    bool unselect;  // no entry of the thickness list selected
    Log log;
    bool open;
  };
  // A refused type leaves just "type:1" in the log: neither the other type operations nor the
  // thickness are reached. A refused thickness comes after the complete type part, which stays
  // stored, and drops only "widthsegment". Both refusals keep the sheet open.
  const Case cases[] = {
      {"all accepted",
       TRUE,
       TRUE,
       false,
       {"type:1", "typedefault:1", "typeall:1", "width:7", "widthsegment:7"},
       false},
      {"type refused", FALSE, TRUE, false, {"type:1"}, true},
      {"thickness refused",
       TRUE,
       FALSE,
       false,
       {"type:1", "typedefault:1", "typeall:1", "width:7"},
       true},
      {"no thickness selected", TRUE, TRUE, true, {"type:1", "typedefault:1", "typeall:1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrowWrapper wrapper;
    wrapper.typeAnswer = c.typeAnswer;
    wrapper.widthAnswer = c.widthAnswer;
    Style page;
    const bool open = Run(wrapper, page, [&](QDialog&) {
      ButtonOf(page, Style::IDC_RELATIONAL).Click();
      ButtonOf(page, Style::IDC_TYPE_DEFAULT).Click();
      ButtonOf(page, Style::IDC_TYPE_ALL).Click();
      // The list starts at the range's minimum of 1, so index 6 is thickness 7, the number seen in
      // the log.
      page.Thickness().Choose(6);
      ButtonOf(page, Style::IDC_WIDTH_SEGMENT).Click();
      // With no selected entry the thickness part is skipped, although its segment box is checked.
      // That does not count as a refusal, so the sheet still closes.
      if (c.unselect) page.Thickness().SetCurSel(-1);
    });
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(TakeLog(), c.log);
  }
}

TEST_F(StylePagesTest, SwimLaneStylePageSpeaksOfSwimLanesAndHasNoSegmentBox) {
  // The lane wrapper is passed directly, without the arrow name and style fakes, and the page must
  // pick its wording from that.
  FakeLane lane;
  Style page;
  Run(lane, page, [&](QDialog&) {
    EXPECT_EQ(ShownText(page, Style::IDC_WIDTH_ALL),
              "&Apply thickness to all Swim Lanes in the diagram");
    EXPECT_EQ(ShownText(page, Style::IDC_WIDTH_DEFAULT),
              "Set thickness as &default for new Swim Lanes");
    EXPECT_FALSE(Visible(page, Style::IDC_WIDTH_SEGMENT));
    EXPECT_FALSE(Visible(page, Style::IDC_PRECEDENCE)) << "a lane line has no type";
    int width = 0;
    // Width 2 comes from the fake lane; with a minimum of 1 it is the second entry of the list.
    EXPECT_TRUE(page.Thickness().GetSelectedWidth(width));
    EXPECT_EQ(width, 2);
    ButtonOf(page, Style::IDC_WIDTH_ALL).Click();
  });
  EXPECT_EQ(TakeLog(), (Log{"width:2", "widthall:2"}));
}

// --- font page ---

using FontWrapper = Fake<FakeName, FakeFont>;

// Reads a list in display order. The id must belong to a combo box of the page, because the cast
// is not checked.
std::vector<std::string> Entries(CWnd& page, int id) {
  auto& list = *static_cast<CComboBox*>(page.GetDlgItem(id));
  std::vector<std::string> entries;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string t;
    list.GetLBText(i, t);
    entries.push_back(t);
  }
  return entries;
}

TEST_F(StylePagesTest, FontPageListsTheSizesOfItsStringAndShowsAnUnlistedSizeInTheEdit) {
  FontWrapper wrapper;
  // 9 is not among the listed sizes, so the list has no selection and the edit part carries the
  // number alone.
  wrapper.points = 9;
  CXVActivityFontPropPage page(16125);
  Run(wrapper, page, [&](QDialog&) {
    EXPECT_EQ(Entries(page, FontPage::IDC_SIZE),
              (std::vector<std::string>{"8", "10", "12", "14", "16", "20", "24", "28", "32", "36",
                                        "40", "44", "48", "72"}));
    auto& sizes = *static_cast<CComboBox*>(page.GetDlgItem(FontPage::IDC_SIZE));
    EXPECT_EQ(sizes.GetCurSel(), -1);
    EXPECT_EQ(sizes.GetText(), "9");
    EXPECT_EQ(
        Entries(page, FontPage::IDC_FONT_NAME),
        (std::vector<std::string>{"Heavy Face", "Mono Printer", "Mono TrueType", "Mono Vector"}))
        << "sorted, each face once, no pure raster face";
    // The scripts are those of the current face. Mono TrueType has two Western entries and one
    // Greek one, and each script is listed once.
    EXPECT_EQ(Entries(page, FontPage::IDC_SCRIPT), (std::vector<std::string>{"Western", "Greek"}));
  });
}

TEST_F(StylePagesTest, FontStylesFollowTheFacesFontsAndKeepTheChosenWeight) {
  FontWrapper wrapper;
  // Starts on bold so that the change of face below has a weight to keep.
  wrapper.weight = FW_BOLD;
  CXVActivityFontPropPage page(16125);
  Run(wrapper, page, [&](QDialog&) {
    // The catalogue has only regular and bold for this face; the two italic styles are offered all
    // the same.
    EXPECT_EQ(Entries(page, FontPage::IDC_STYLE),
              (std::vector<std::string>{"Regular", "Bold", "Italic", "Bold Italic"}));
    auto& styles = *static_cast<CComboBox*>(page.GetDlgItem(FontPage::IDC_STYLE));
    EXPECT_EQ(styles.GetCurSel(), 1) << "the object's bold font";
    // Heavy Face has weights 700 and 900 and no regular. Both fall under "Bold", so the list
    // shrinks to two entries and bold moves from index 1 to index 0.
    page.FontNames().Choose(page.FontNames().FindStringExact(-1, "Heavy Face"));
    EXPECT_EQ(Entries(page, FontPage::IDC_STYLE),
              (std::vector<std::string>{"Bold", "Bold Italic"}));
    EXPECT_EQ(styles.GetCurSel(), 0) << "bold kept across the change of face";
    // The working font keeps 700 and does not jump to the 900 entry of the new face.
    EXPECT_EQ(page.GetWorkingFont().lfWeight, FW_BOLD);
  });
}

TEST_F(StylePagesTest, FontSampleIsMadeAtTheScreenHeightOfThePointSize) {
  HDC screen = CreateCompatibleDC(nullptr);
  // The heights expected below hold only at 96 pixels per inch, so a different resolution stops
  // the test here with a clear cause.
  ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  DeleteDC(screen);
  FontWrapper wrapper;
  wrapper.points = 12;
  CXVActivityFontPropPage page(16125);
  Run(wrapper, page, [&](QDialog&) {
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels. The minus sign asks for
    // character height and not cell height, as LOGFONT defines it.
    EXPECT_EQ(page.GetWorkingFont().lfHeight, -16);
    static_cast<CComboBox*>(page.GetDlgItem(FontPage::IDC_SIZE))->Choose(13);  // 72 points
    EXPECT_EQ(page.GetWorkingFont().lfHeight, -96);
    ButtonOf(page, FontPage::IDC_UNDERLINE).Click();
    EXPECT_EQ(page.GetWorkingFont().lfUnderline, 1);
    EXPECT_NE(page.GetSampleFont(), nullptr);
  });
  // Two changes were made, but the font is stored once, on OK. Underline was changed too and
  // simply is not part of the log text.
  EXPECT_EQ(TakeLog(), (Log{"occurrences:0", "font:Mono TrueType/72"}));
}

TEST_F(StylePagesTest, FontSampleTextIsCentredInItsRectangle) {
  LOGFONT lf{};
  lf.lfHeight = -16;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "DejaVu Sans");
  HFONT font = CreateFontIndirect(&lf);
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(240, 40, 1, 32, nullptr);
  HGDIOBJ before = SelectObject(memory, bitmap);
  RECT all{0, 0, 240, 40};
  // A white ground makes each pixel of another colour count as ink in the scan below.
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The sample is drawn into a recording and then replayed onto the bitmap, so the test covers the
  // recorded path as well as the drawing itself.
  HDC recording = pm::platform::gdi::CreateRecordingDC(memory);
  pm::proppages::DrawFontSample(recording, all, font, RGB(0, 0, 0));
  pm::platform::gdi::ReplayRecording(recording, memory);
  // The bounds start inside out, so the first ink pixel sets all four. If nothing is drawn, right
  // stays -1 and left 240, and the assertion after the loop fails.
  int left = 240, right = -1, top = 40, bottom = -1;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 240; ++x) {
      if (GetPixel(memory, x, y) == RGB(255, 255, 255)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, left) << "something was drawn";
  // Compares the left margin with the right one: ink from column 100 to 139 leaves 100 on both
  // sides of the 240 columns. The vertical limit is looser because the ink of a text does not fill
  // its line height evenly.
  EXPECT_LE(std::abs(left - (239 - right)), 3) << "centred across";
  EXPECT_LE(std::abs(top - (39 - bottom)), 6) << "about centred down";
  DeleteDC(recording);
  // A bitmap cannot be deleted while it is selected into a context, so the former one goes back
  // first.
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DeleteObject(font);
}

TEST_F(StylePagesTest, FontListMarksTrueTypeAndDeviceFacesAndIndentsEveryName) {
  FontWrapper wrapper;
  CXVActivityFontPropPage page(16125);
  struct Drawn {
    std::vector<COLORREF> mark;  // the 14 x 14 mark area
    int textLeft = -1;
  };
  // Draws one list entry into a bitmap by filling in an owner-draw request by hand. It returns the
  // pixels of the mark area and the first column of text, with no need for the list to be dropped
  // down.
  auto draw = [&](const char* face, bool selected = false) {
    Drawn out;
    CFontCombo& list = page.FontNames();
    const int index = list.FindStringExact(-1, face);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(160, 16, 1, 32, nullptr);
    HGDIOBJ before = SelectObject(memory, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = selected ? ODS_SELECTED : 0;
    item.hDC = memory;
    item.rcItem = RECT{0, 0, 160, 16};
    item.itemData = list.GetItemData(index);
    list.DrawItem(&item);
    // The mark is 14 pixels high in a row of 16, so it is expected one pixel down, in rows 1 to
    // 14.
    for (int y = 1; y < 15; ++y)
      for (int x = 0; x < 14; ++x) out.mark.push_back(GetPixel(memory, x, y));
    const COLORREF window = pm::uicontrols::KWSysColor(COLOR_WINDOW);
    // Looks for the first column right of the mark that differs from the window colour. The outer
    // loop stops once it is found; with no text at all the value stays -1.
    for (int x = 14; x < 160 && out.textLeft < 0; ++x)
      for (int y = 0; y < 16; ++y)
        if (GetPixel(memory, x, y) != window) out.textLeft = x;
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return out;
  };
  // Loads a mark bitmap from the resources and returns its pixels in the same row order as the
  // mark area, so the two vectors can be compared directly.
  auto picture = [](UINT id) {
    std::vector<COLORREF> pixels;
    HBITMAP b = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ before = SelectObject(memory, b);
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 14; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, before);
    DeleteDC(memory);
    DeleteObject(b);
    return pixels;
  };
  Run(wrapper, page, [&](QDialog&) {
    const Drawn trueType = draw("Mono TrueType");
    const Drawn printer = draw("Mono Printer");
    const Drawn vector = draw("Mono Vector");
    // Equality on every pixel means that an unselected mark is drawn without any change of colour.
    EXPECT_EQ(trueType.mark, picture(13053));
    EXPECT_EQ(printer.mark, picture(13054));
    const COLORREF window = pm::uicontrols::KWSysColor(COLOR_WINDOW);
    EXPECT_EQ(vector.mark, std::vector<COLORREF>(14 * 14, window)) << "no mark";
    // One and a half marks of 14 pixels are 21, the least indent. The glyph itself may start a
    // little further right, hence the check for at least.
    EXPECT_GE(vector.textLeft, 21) << "at one and a half marks";
    EXPECT_EQ(vector.textLeft, printer.textLeft) << "the same indent";
    EXPECT_EQ(vector.textLeft, trueType.textLeft);
    // Selected: the mark's white takes the highlight colour.
    const Drawn chosen = draw("Mono TrueType", true);
    const std::vector<COLORREF> mark = picture(13053);
    const COLORREF highlight = pm::uicontrols::KWSysColor(COLOR_HIGHLIGHT);
    for (size_t i = 0; i < mark.size(); ++i) {
      // Only the white pixels of the mark are checked. What selection does to the others is left
      // open here.
      if (mark[i] == RGB(255, 255, 255)) {
        EXPECT_EQ(chosen.mark[i], highlight) << i;
      }
    }
  });
}

TEST_F(StylePagesTest, FontStoreSetsTheScopeAndStopsBeforeTheDiagramWhenTheFontIsRefused) {
  struct Case {
    const char* what;
    BOOL fontAnswer, diagramAnswer;
    std::vector<int> checked;
    Log log;
    bool open;
    int scope;
  };
  // A refused font ends the store before "diagram:". A refused diagram does not stop the model
  // call, so "model:1" still follows, yet the sheet stays open. In the last row the diagram box is
  // not checked and no diagram call appears.
  const Case cases[] = {
      {"font refused",
       FALSE,
       TRUE,
       {FontPage::IDC_IN_DIAGRAM},
       {"occurrences:0", "font:Mono TrueType/10"},
       true,
       1},
      {"diagram refused",
       TRUE,
       FALSE,
       {FontPage::IDC_IN_DIAGRAM, FontPage::IDC_IN_MODEL},
       {"occurrences:0", "font:Mono TrueType/10", "diagram:", "model:1"},
       true,
       1},
      {"all scopes",
       TRUE,
       TRUE,
       {FontPage::IDC_ALL_OCCURRENCES, FontPage::IDC_IN_MODEL, FontPage::IDC_ARROW_INSTANCES},
       {"occurrences:1", "font:Mono TrueType/10", "model:1", "instances:1"},
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontWrapper wrapper;
    wrapper.fontAnswer = c.fontAnswer;
    wrapper.diagramAnswer = c.diagramAnswer;
    CXVArrowFontPropPage page(16125);
    // 7 is neither of the expected results, so finding 0 or 1 afterwards proves that the store
    // wrote the global. It ends as 1 where the diagram box was checked, even if the store was
    // refused.
    g_chgscope = 7;
    const bool open = Run(wrapper, page, [&](QDialog&) {
      for (int id : c.checked) ButtonOf(page, id).Click();
    });
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(TakeLog(), c.log);
    EXPECT_EQ(g_chgscope, c.scope);
  }
}

TEST_F(StylePagesTest, EachFontPageVariantShowsItsRowOfTheTable) {
  struct Case {
    const char* what;
    UINT caption, extra;
    bool diagram, occurrences, model, instances, global, scope, name;
    const char* diagramText;
    const char* modelText;
  };
  // Caption and extra together select the variant. The boolean columns follow the order of the
  // fields above, and a null text marks a box that is hidden, so its wording is not compared.
  const Case cases[] = {
      {"activity", 16125, 0, true, true, true, false, true, true, true,
       "All activities in this diagram", "All activities in this model"},
      {"data store", 16125, 11069, true, true, true, false, true, true, true,
       "All Data Stores in this diagram", "All Data Stores in this model"},
      {"arrow", 16125, 11043, true, true, true, true, true, true, true,
       "All Arrows in this diagram", "All Arrows in this model"},
      {"text block", 16125, 14285, true, true, false, false, true, true, false,
       "All text blocks in this diagram", nullptr},
      {"ruler", 16127, 0, false, false, false, false, false, false, true, nullptr, nullptr},
      {"node tree", 16125, pm::proppages::kNodeTreeFontExtra, false, true, false, false, true,
       false, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontWrapper wrapper;
    auto page = pm::proppages::MakeFontPage(c.caption, c.extra);
    ASSERT_NE(page, nullptr);
    CWnd& p = *page;
    std::string tab;
    Run(wrapper, *page, [&](QDialog&) {
      EXPECT_EQ(Visible(p, FontPage::IDC_IN_DIAGRAM), c.diagram);
      EXPECT_EQ(Visible(p, FontPage::IDC_ALL_OCCURRENCES), c.occurrences);
      EXPECT_EQ(Visible(p, FontPage::IDC_IN_MODEL), c.model);
      EXPECT_EQ(Visible(p, FontPage::IDC_ARROW_INSTANCES), c.instances);
      EXPECT_EQ(Visible(p, FontPage::IDC_GLOBAL_GROUP), c.global);
      EXPECT_EQ(Visible(p, FontPage::IDC_SCOPE_GROUP), c.scope);
      EXPECT_EQ(Visible(p, FontPage::IDC_NAME), c.name);
      EXPECT_EQ(Visible(p, FontPage::IDC_NAME_LABEL), c.name);
      if (c.diagramText) {
        EXPECT_EQ(ShownText(p, FontPage::IDC_IN_DIAGRAM), c.diagramText);
      }
      if (c.modelText) {
        EXPECT_EQ(ShownText(p, FontPage::IDC_IN_MODEL), c.modelText);
      }
    });
    // OK is pressed on an untouched page in each run, and no setter may be called for it.
    EXPECT_EQ(TakeLog().size(), 0u) << "nothing changed, nothing stored";
  }
}

// The same page class shows this box when its wrapper has the wider font interface, so the missing
// interface alone is what hides it.
TEST_F(StylePagesTest, FontPageWithoutTheModelScopeInterfaceHidesItsBox) {
  Fake<FakeName, FakePlainFont> wrapper;
  CXVActivityFontPropPage page(16125);
  Run(wrapper, page, [&](QDialog&) { EXPECT_FALSE(Visible(page, FontPage::IDC_IN_MODEL)); });
}

// --- colour page ---

template <class... More>
class ColorWrapperOf : public Fake<FakeName, FakeColors, More...> {
 public:
  // The kind decides which role the page starts on: 0, 1 and 2 stand for roles A, B and C. The
  // default 1 is why clicks on the palette change role B in most tests below.
  int kind = 1;
  int GetWrapperKind() override { return kind; }
};
using ColorWrapper =
    ColorWrapperOf<FakeRole<0>, FakeRole<1>, FakeRole<2>, FakeDefaultColors, FakeAllColors>;

// Adds a way to put a palette into a model and one to read it back, both through a colour table of
// their own and independent of the page's table.
class ColorPageTest : public StylePagesTest {
 protected:
  // A model whose palette holds `count` colours RGB(i, 2i, 3i).
  sModel* ModelWithColors(int count) {
    sModel* m = NewModel();
    XVColor table;
    EXPECT_TRUE(table.Attach(m));
    std::vector<COLORREF> colors;
    for (int i = 0; i < count; ++i) {
      // The remainder keeps each part within a byte. Index 200, for example, gives 200, 144 and
      // 88.
      colors.push_back(RGB(i, 2 * i % 256, 3 * i % 256));
    }
    // Colours go in by blocks of 16, the size of a sub-palette, and the last block may be shorter:
    // 40 colours are written as 16, 16 and 8.
    for (int first = 0; first < count; first += 16) {
      const int n = std::min(16, count - first);
      EXPECT_TRUE(table.SetColors(colors.data() + first, first, n));
    }
    // The page attaches a table of its own to the model, so the colours must be committed before
    // the model is handed out.
    EXPECT_TRUE(table.CommitToModel());
    return m;
  }
  // Attaches a fresh table, so the result is what the model holds and not what a page still keeps
  // unsaved.
  std::vector<COLORREF> Palette(sModel* m) {
    XVColor table;
    table.Attach(m);
    std::vector<COLORREF> colors(static_cast<size_t>(table.GetColorCount()));
    for (int first = 0; first < table.GetColorCount(); first += 16) {
      const int n = std::min(16, table.GetColorCount() - first);
      table.GetColors(colors.data() + first, first, n);
    }
    return colors;
  }
};

// Sends a left press to the middle of the cell, straight to the palette's widget. No release
// follows; the tests depend on the press alone making the choice.
void ClickCell(CXVPaletteCtrl& well, int cell) {
  const RECT r = well.GetCellRect(cell);
  const QPointF p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  QMouseEvent press(QEvent::MouseButtonPress, p, well.GetWidget()->mapToGlobal(p), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(well.GetWidget(), &press);
}

TEST_F(ColorPageTest, FortyColoursShowTwoSubPalettesAndTheLastEightStayAsTheyWere) {
  sModel* m = ModelWithColors(40);
  const std::vector<COLORREF> before = Palette(m);
  ColorWrapper wrapper;
  wrapper.model = m;
  // The cast picks role B, since the wrapper inherits an index from each of its three roles. Index
  // 17 is the second cell of the second sub-palette.
  static_cast<FakeRole<1>&>(wrapper).index = 17;
  ColorPage page(16126);
  Run(wrapper, page, [&](QDialog& d) {
    // 40 colours make two full sub-palettes; the remaining 8 get none, but must survive the store.
    ASSERT_EQ(page.GetPalette()->GetSubPaletteCount(), 2);
    ClickCell(*page.GetPalette()->GetSubPalette(0), 3);
    GrabToPng(d, "color_page_515.png");
  });
  const std::vector<COLORREF> after = Palette(m);
  ASSERT_EQ(after.size(), 40u);
  EXPECT_EQ(after, before) << "the colours were stored back unchanged, 32 to 39 included";
  // Cell 3 of the first sub-palette is index 3, which replaces 17 for role B. The other roles are
  // stored too, with their unchanged 255.
  EXPECT_EQ(TakeLog(), (Log{"roleA:255", "roleB:3", "roleC:255"}))
      << "roles without a colour store 255";
}

TEST_F(ColorPageTest, ThePageStartsOnTheRoleOfTheWrapperKind) {
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    ColorWrapper wrapper;
    wrapper.model = ModelWithColors(16);
    wrapper.kind = kind;
    ColorPage page(16126);
    Run(wrapper, page, [&](QDialog&) {
      const int buttons[] = {ColorPage::IDC_ROLE_A, ColorPage::IDC_ROLE_B, ColorPage::IDC_ROLE_C};
      for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Checked(page, buttons[r]), r == kind ? BST_CHECKED : BST_UNCHECKED) << r;
      }
      EXPECT_EQ(page.GetPalette()->Roles().GetCurrent(), kind);
      EXPECT_EQ(ShownText(page, ColorPage::IDC_ROLE_A), "Text Color");
      // Choosing the starting role during the load must not count as a change by the user.
      EXPECT_FALSE(page.IsModified());
    });
  }
}

TEST_F(ColorPageTest, AnEmptyThirdRoleNameHidesItsButtonAndMissingRolesTheirs) {
  ColorWrapper wrapper;
  wrapper.model = ModelWithColors(16);
  // The role interface is still there and only its name is empty. That is enough to hide the
  // button and to drop the role's letter from the palette.
  static_cast<FakeRole<2>&>(wrapper).name.clear();
  ColorPage page(16126);
  Run(wrapper, page, [&](QDialog&) {
    EXPECT_TRUE(Visible(page, ColorPage::IDC_ROLE_B));
    EXPECT_FALSE(Visible(page, ColorPage::IDC_ROLE_C));
    EXPECT_EQ(page.GetPalette()->Roles().GetLetter(2), 0) << "no mark for the hidden role";
  });
  // This wrapper has role A only, so B and C are missing as interfaces and not just unnamed. The
  // kind has to be 0 to match the one role that exists.
  ColorWrapperOf<FakeRole<0>> single;
  single.model = ModelWithColors(16);
  single.kind = 0;
  single.defaultText.clear();
  ColorPage other(16126);
  Run(single, other, [&](QDialog&) {
    EXPECT_FALSE(Visible(other, ColorPage::IDC_ROLE_B));
    EXPECT_FALSE(Visible(other, ColorPage::IDC_ROLE_C));
    EXPECT_FALSE(Visible(other, ColorPage::IDC_DEFAULT)) << "an empty text hides the box";
    // The starting value 1 differs from all expected colours, so each output is shown to be
    // written. Role A has no index and falls back to its default colour; the missing roles get a
    // fixed one.
    COLORREF a = 1, b = 1, c = 1;
    other.SampleColors(a, b, c);
    EXPECT_EQ(a, RGB(10, 0, 0)) << "role A's default colour";
    EXPECT_EQ(b, RGB(255, 251, 240));
    EXPECT_EQ(c, RGB(255, 251, 240));
  });
}

TEST_F(ColorPageTest, AddGrowsThePaletteUntilFifteenSubPalettesAndNoChangesNothing) {
  ColorWrapper wrapper;
  // 14 sub-palettes leave room for exactly one more, so a single Yes reaches the limit of 15 and
  // disables the button. The No comes first, to show that it changes neither the count nor the
  // modified state.
  wrapper.model = ModelWithColors(14 * 16);
  ColorPage page(16126);
  Run(wrapper, page, [&](QDialog&) {
    ASSERT_EQ(page.GetPalette()->GetSubPaletteCount(), 14);
    box_->Answer(IDNO);
    ButtonOf(page, ColorPage::IDC_ADD).Click();
    EXPECT_EQ(page.GetPalette()->GetSubPaletteCount(), 14);
    EXPECT_FALSE(page.IsModified());
    box_->Answer(IDYES);
    ButtonOf(page, ColorPage::IDC_ADD).Click();
    EXPECT_EQ(page.GetPalette()->GetSubPaletteCount(), 15);
    EXPECT_FALSE(Enabled(page, ColorPage::IDC_ADD));
    EXPECT_TRUE(page.IsModified());
  });
  ASSERT_GE(box_->Calls().size(), 2u);
  EXPECT_EQ(box_->Calls()[0].text, LoadMsgStr(pm::uiresources::kStrAddAnother16Colors));
  EXPECT_EQ(box_->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
  // 15 sub-palettes give 240 colours with indexes 0 to 239, so 255 stays free to mean no colour.
  EXPECT_EQ(Palette(wrapper.model).size(), 15u * 16u) << "the added colours were stored";
}

TEST_F(ColorPageTest, PaletteNoticesMarkThePageOnlyOnceItIsInitialised) {
  ColorWrapper wrapper;
  wrapper.model = ModelWithColors(16);
  ColorPage page(16126);
  // The page asks for the default text while it loads, so this notice arrives before
  // initialisation is complete and must be ignored.
  wrapper.onDefaultText = [&] { page.SendMessage(WM_XV_PALETTE_MODIFIED, 1, 0); };
  Run(wrapper, page, [&](QDialog&) {
    EXPECT_FALSE(page.IsModified()) << "the notice during the load";
    // Painting may already have happened during the load, so the check below compares with the
    // count at this point.
    const int draws = wrapper.draws;
    ClickCell(*page.GetPalette()->GetSubPalette(0), 6);
    EXPECT_TRUE(page.IsModified());
    // Painting can be deferred; the update and the event loop make it happen before the count is
    // read.
    page.Preview().UpdateWindow();
    QApplication::processEvents();
    EXPECT_GT(wrapper.draws, draws) << "the sample was drawn again";
    // Cell 6 holds RGB(6, 2 * 6, 3 * 6) by the rule of ModelWithColors.
    EXPECT_EQ(wrapper.drawn[1], RGB(6, 12, 18)) << "role B shows the chosen colour";
    // The sample through a recording context: the wrapper fills it with colour B.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(60, 30, 1, 32, nullptr);
    HGDIOBJ before = SelectObject(memory, bitmap);
    HDC recording = pm::platform::gdi::CreateRecordingDC(memory);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = recording;
    item.rcItem = RECT{0, 0, 60, 30};
    page.Preview().DrawItem(&item);
    pm::platform::gdi::ReplayRecording(recording, memory);
    // A pixel near the corner shows the fill, as the centred text does not reach it.
    EXPECT_EQ(GetPixel(memory, 2, 2), RGB(6, 12, 18));
    DeleteDC(recording);
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ButtonOf(page, ColorPage::IDC_DEFAULT).Click();
    ButtonOf(page, ColorPage::IDC_ALL_OCCURRENCES).Click();
  });
  // The roles are stored first, then the default, then all occurrences, so the two later calls
  // find the new colours in place.
  EXPECT_EQ(TakeLog(), (Log{"roleA:255", "roleB:6", "roleC:255", "colordefault:", "colorall:"}));
}

// Makes the picture only and compares nothing; a run without edits is enough for it.
TEST_F(ColorPageTest, ActivityFontPageIsGrabbed) {
  FontWrapper wrapper;
  CXVActivityFontPropPage page(16125);
  Run(wrapper, page, [&](QDialog& d) { GrabToPng(d, "font_page_512.png"); });
}

}  // namespace
