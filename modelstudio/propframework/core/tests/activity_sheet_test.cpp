// The property-sheet wrappers of activity boxes: renaming and re-binding,
// colours and fonts spread over occurrences and kinds, the repaint after a
// sheet, the colour sample, and by methodology the name checks and box
// numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/tests/activity_fixture.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"

namespace {

using pm::test::RecordingSheet;

// Fixture for the sheet tests. Each test calls BuildKindTree first, because the helpers below
// place boxes and fonts in the model it builds, and then opens a wrapper on a diagram and a box
// slot.
class ActivitySheetTest : public pm::test::ActivityWrapperTest {
 protected:
  // A box of an activity on diagram d with no colour of its own.
  int PlainBox(int d, int a, int left = 600) {
    // Every box is 80 wide at the same height, so callers that put several on one page pass left
    // values 100 apart: 600 to 680, then 700 to 780.
    const int b = Box(m, d, a, left, 300, left + 80, 350);
    sDab& box = BoxAt(d, b);
    // 255 in a colour byte sends the reader on to the activity record. Tests that need a box with
    // its own colour write it after this call.
    box.txtclr = box.bkclr = box.titleclr = 255;
    return b;
  }
  // A font table entry of that face; its index.
  int NewFont(const char* face) {
    // The LOGFONT starts zeroed and only its face is set, so two fonts made here differ by face
    // alone. snprintf cuts a face that is too long and still terminates it.
    XVFontValue value;
    LOGFONT lf{};
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    value.SetLogFont(&lf);
    value.SetPointSize(10);
    // Callers check that the index is not negative before they store it in a box's fnt.
    return XVModel(m).SetFont(value, 0, FALSE);
  }
  // An FEO diagram of the context activity.
  int NewFeo() { return NewDecomposition(m, top, 0, 1, m->dgrs[d1].meth); }
};

// "SAW " differs from the record's "Saw" in case and by a trailing blank, so the match has to
// ignore both, while the text is stored exactly as typed.
TEST_F(ActivitySheetTest, RenamingToAnotherActivitysNameRebindsTheBoxAndRespellsThatActivity) {
  BuildKindTree();
  const int saw = Record("Saw", 1);
  IDEF0ActivityPSWrapper sheet(nullptr, 0, m, &m->dgrs[d1]);  // Cut
  ASSERT_EQ(sheet.GetActivityId(), kids[0]);
  EXPECT_TRUE(sheet.SetName("SAW "));
  EXPECT_EQ(BoxAt(d1, 0).actid, saw);
  EXPECT_STREQ(m->acts[saw].name, "SAW ");
  EXPECT_STREQ(m->acts[kids[0]].name, "Cut") << "the box's old activity keeps its name";
}

// Neither rename may move the box. DRILL differs from the activity's own name only in case, and
// Bore belongs to no record made here, so the actid checks separate renaming in place from the
// re-binding of the test above.
TEST_F(ActivitySheetTest, CaseOnlyRenameKeepsTheActivityAndANewNameRenamesIt) {
  BuildKindTree();
  IDEF0ActivityPSWrapper sheet(nullptr, 1, m, &m->dgrs[d1]);  // Drill
  EXPECT_TRUE(sheet.SetName("DRILL"));
  EXPECT_EQ(BoxAt(d1, 1).actid, kids[1]);
  EXPECT_STREQ(m->acts[kids[1]].name, "DRILL");
  EXPECT_TRUE(sheet.SetName("Bore"));
  EXPECT_EQ(BoxAt(d1, 1).actid, kids[1]);
  EXPECT_STREQ(m->acts[kids[1]].name, "Bore");
}

TEST_F(ActivitySheetTest, BoxColour255ReadsTheActivitysAnd255OnBothAnswersFalse) {
  BuildKindTree();
  const int b = PlainBox(d1, kids[0]);
  IDEF0ActivityPSWrapper sheet(nullptr, b, m, &m->dgrs[d1]);
  // The colour interfaces A, B and C share their method names, so a call chooses its interface
  // through a base reference like this one or through a cast.
  XVBaseColorAProp& a = sheet;
  sActiv& cut = m->acts[kids[0]];
  struct Case {
    BYTE box, record;
    BOOL answer;
    int index;
  };
  // The box's own colour wins over the record's: 7 over 3 reads 7, 255 over 3 reads 3. With 255 on
  // both the answer is FALSE, yet the index is still written as 255.
  for (const Case c : {Case{255, 3, TRUE, 3}, Case{7, 3, TRUE, 7}, Case{255, 255, FALSE, 255}}) {
    // The trace number packs both bytes, the box's times 1000 plus the record's: 7003 is box 7
    // over record 3.
    SCOPED_TRACE(static_cast<int>(c.box) * 1000 + c.record);
    BoxAt(d1, b).txtclr = c.box;
    cut.clr[0] = c.record;
    // Starting at -1 shows that the FALSE case really writes 255 instead of leaving the variable
    // alone.
    int index = -1;
    EXPECT_EQ(a.GetColorIndex(index), c.answer);
    EXPECT_EQ(index, c.index);
  }
  std::string name;
  static_cast<XVBaseColorCProp&>(sheet).GetRoleName(name);
  EXPECT_EQ(name, "Diagram Title Color");
}

// An occurrence of a data box reads its colours from its master; a data
// box has no title colour to offer.
TEST_F(ActivitySheetTest, DataBoxOccurrenceReadsItsMastersColourAndOffersNoThirdRole) {
  BuildKindTree(kMethDfd);
  const int master = Record("Files", 4, 4);
  const int occurrence = Record("Files", 4, 4);
  // orig holds the index of the master and is what makes this record an occurrence; the equal
  // names alone do not link them.
  m->acts[occurrence].orig = master;
  // Master and occurrence get different colours, so the 6 read below can only have come from the
  // master. The box itself has 255 and cannot hide either.
  m->acts[master].clr[1] = 6;
  m->acts[occurrence].clr[1] = 2;
  const int b = PlainBox(d1, occurrence);
  IDEF0ActivityPSWrapper sheet(nullptr, b, m, &m->dgrs[d1]);
  int index = -1;
  EXPECT_TRUE(static_cast<XVBaseColorBProp&>(sheet).GetColorIndex(index));
  EXPECT_EQ(index, 6);
  std::string name = "x";
  static_cast<XVBaseColorCProp&>(sheet).GetRoleName(name);
  EXPECT_EQ(name, "");
}

TEST_F(ActivitySheetTest, ApplyColorsToAllOccurrencesMovesTheColoursToTheRecordAndResetsEveryBox) {
  BuildKindTree();
  const int feo = NewFeo();
  const int edited = PlainBox(d1, kids[0]);
  const int other = PlainBox(feo, kids[0]);
  const int drill = PlainBox(feo, kids[1], 700);
  // The other boxes start at 9, so a box that was reset (255) can be told from one that was left
  // alone (9).
  for (sDab* box : {&BoxAt(feo, other), &BoxAt(feo, drill)})
    box->txtclr = box->bkclr = box->titleclr = 9;
  IDEF0ActivityPSWrapper sheet(nullptr, edited, m, &m->dgrs[d1]);
  // The colours are set on the sheet before they are spread: A, B and C end up in clr[0], clr[1]
  // and clr[2] of the activity's record.
  static_cast<XVBaseColorAProp&>(sheet).SetColorIndex(2);
  static_cast<XVBaseColorBProp&>(sheet).SetColorIndex(3);
  static_cast<XVBaseColorCProp&>(sheet).SetColorIndex(4);
  sheet.ApplyColorsToAllOccurrences();

  const sActiv& cut = m->acts[kids[0]];
  EXPECT_EQ(std::vector<int>(cut.clr, cut.clr + 3), (std::vector<int>{2, 3, 4}));
  for (const sDab* box : {&BoxAt(d1, edited), &BoxAt(feo, other)}) {
    EXPECT_EQ(box->txtclr, 255);
    EXPECT_EQ(box->bkclr, 255);
    EXPECT_EQ(box->titleclr, 255);
  }
  EXPECT_EQ(BoxAt(feo, drill).txtclr, 9) << "another activity's box keeps its colours";

  // This has to follow the spreading, which reset the edited box to 255. The model's default
  // therefore takes 255, not the 2 set above.
  sheet.SetColorsAsDefault();
  EXPECT_EQ(m->actclr[0], 255) << "the box now has no colour of its own";
}

// The occurrences of a data box are the boxes of its master and of every
// record that stands for it; the colours go to the master.
TEST_F(ActivitySheetTest, DataBoxColoursGoToTheMasterAndResetEveryOccurrence) {
  BuildKindTree(kMethDfd);
  const int master = Record("Files", 4, 4);
  std::vector<int> records = {master};
  for (int k = 0; k < 2; ++k) {
    records.push_back(Record("Files", 4, 4));
    m->acts[records.back()].orig = master;
  }
  const int otherStore = Record("Cards", 4, 4);
  std::vector<std::pair<int, int>> boxes;
  // The master's box goes on d1 and the two occurrences' boxes on d2, at left 600, 700 and 800, so
  // the reset has to cross diagrams.
  for (int k = 0; k < 3; ++k) {
    const int d = k == 0 ? d1 : d2;
    boxes.push_back({d, PlainBox(d, records[k], 600 + 100 * k)});
    BoxAt(d, boxes.back().second).bkclr = 9;
  }
  // A data box of the same kind but with another master. Its 9 must survive, which shows that
  // occurrences are found through the master and not by box kind.
  const int cards = PlainBox(d2, otherStore, 900);
  BoxAt(d2, cards).bkclr = 9;
  // The sheet is opened on an occurrence, not on the master, so storing the colour has to follow
  // orig first.
  IDEF0ActivityPSWrapper sheet(nullptr, boxes[1].second, m, &m->dgrs[d2]);  // an occurrence
  ASSERT_EQ(sheet.GetActivityId(), records[1]);
  static_cast<XVBaseColorBProp&>(sheet).SetColorIndex(5);
  sheet.ApplyColorsToAllOccurrences();
  EXPECT_EQ(m->acts[master].clr[1], 5);
  EXPECT_NE(m->acts[records[1]].clr[1], 5) << "the occurrence record keeps its own";
  for (auto [d, b] : boxes) EXPECT_EQ(BoxAt(d, b).bkclr, 255) << d << "/" << b;
  EXPECT_EQ(BoxAt(d2, cards).bkclr, 9);
}

TEST_F(ActivitySheetTest, ApplyFontToDiagramNeedsTheWindowAndSetsThePagesBoxFont) {
  BuildKindTree();
  const int font = NewFont("Diagram Face");
  ASSERT_GE(font, 0);
  const int junction = PlainBox(d1, Record("J", 7, 5));
  // The font is written straight into the sheet's own box; applying it then copies it from there
  // to the other boxes.
  BoxAt(d1, 0).fnt = font;
  IDEF0ActivityPSWrapper sheet(nullptr, 0, m, &m->dgrs[d1]);
  EXPECT_FALSE(sheet.ApplyFontToDiagram()) << "no window";
  // The refused call must not have changed the neighbouring box before it gave up.
  EXPECT_NE(BoxAt(d1, 1).fnt, font);
  // The handle is just a non-null value standing for an open window.
  m->dgrs[d1].hwnd = reinterpret_cast<HWND>(std::uintptr_t{0x40});
  EXPECT_TRUE(sheet.ApplyFontToDiagram());
  for (int b : {1, 2}) EXPECT_EQ(BoxAt(d1, b).fnt, font);
  EXPECT_NE(BoxAt(d1, junction).fnt, font);
  EXPECT_EQ(m->dgrs[d1].page->box_fnt, font);
  EXPECT_NE(BoxAt(0, 0).fnt, font) << "other diagrams are left alone";
}

// ApplyFontToModel reaches the boxes of every compatible kind on every
// diagram: activities of any methodology together, junctions only
// junctions; data stores follow neither.
TEST_F(ActivitySheetTest, FontAppliedToTheModelReachesEveryCompatibleKindJunctionsOnlyJunctions) {
  BuildKindTree();
  const int font = NewFont("Other Face");
  const int oldFont = NewFont("Old Face");
  ASSERT_GE(font, 0);
  ASSERT_GE(oldFont, 0);
  // Equal indexes would make the reached and kept checks below say the same thing, so the test
  // stops here if both faces share one table entry.
  ASSERT_NE(font, oldFont);
  const int process = PlainBox(d2, Record("Flow", 2));
  const int store = PlainBox(d2, Record("Files", 4, 4), 700);
  const int juncA = PlainBox(d2, Record("J1", 7, 5), 800);
  // The two junctions differ in box kind (7 and 11) and in type byte (5 and 9), and sit on
  // different diagrams, yet the font has to pass from one to the other.
  const int juncB = PlainBox(d1, Record("J2", 11, 9), 800);
  struct Case {
    const char* what;
    int d, box;
    // Pairs of diagram and box slot: those that must take the font, and those that must keep the
    // old one.
    std::vector<std::pair<int, int>> reached, kept;
  };
  const std::vector<Case> cases = {
      {"activity",
       d1,
       0,
       {{d1, 1}, {0, 0}, {d2, process}},
       {{d2, store}, {d2, juncA}, {d1, juncB}}},
      {"junction", d2, juncA, {{d1, juncB}}, {{d1, 1}, {d2, process}, {d2, store}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every box goes back to the old font before each case; otherwise the boxes reached by the
    // activity case would still carry the new font in the junction case.
    for (int d : {0, d1, d2})
      for (int b = 0; b < m->dgrs[d].page->dabslots; ++b) BoxAt(d, b).fnt = oldFont;
    BoxAt(c.d, c.box).fnt = font;
    std::unique_ptr<BaseActivityPSWrapper> sheet;
    // The diagram decides the wrapper: a case on d1 gets the activity sheet, any other the
    // junction sheet. A new junction case on d1 would need a different switch here.
    if (c.d == d1)
      sheet = std::make_unique<IDEF0ActivityPSWrapper>(nullptr, c.box, m, &m->dgrs[c.d]);
    else
      sheet = std::make_unique<JunctionPSWrapper>(nullptr, c.box, m, &m->dgrs[c.d], c.d);
    EXPECT_TRUE(sheet->ApplyFontToModel(TRUE));
    for (auto [d, b] : c.reached) EXPECT_EQ(BoxAt(d, b).fnt, font) << d << "/" << b;
    for (auto [d, b] : c.kept) EXPECT_EQ(BoxAt(d, b).fnt, oldFont) << d << "/" << b;
  }
}

// What a sheet's repaint asks of the window: the box, its refit when asked
// or in layout mode 2 with its four sides spread, the footer of a context
// diagram, and the whole window.
struct WindowLog {
  // One string shared by all the hosts of the test below, which are local structs and so cannot
  // use the test's local variables. It lasts for the whole process, so it must be cleared before
  // each repaint that is checked.
  static std::string& Text() {
    static std::string text;
    return text;
  }
  // Entries are joined by single blanks in the order of the calls, so one string comparison checks
  // the calls, their order and that there were no others.
  static void Add(const std::string& s) { Text() += (Text().empty() ? "" : " ") + s; }
};

TEST_F(ActivitySheetTest, UpdateDisplayRepaintsTheBoxRefitsItWhenAskedAndInLayoutModeTwo) {
  BuildKindTree();
  const HWND hwnd = reinterpret_cast<HWND>(std::uintptr_t{0x40});
  m->dgrs[0].hwnd = hwnd;
  // Each host overrides only the calls to be logged and inherits the rest. The hosts are
  // registered by address, so they have to stay alive until the last UpdateDisplay.
  struct Boxes : pm::shell::NoBoxDisplay {
    void invalidDab(sModel*, HWND, int box) override {
      WindowLog::Add("dab" + std::to_string(box));
    }
    void fitDabToText(HWND, int) override { WindowLog::Add("fit"); }
  } boxes;
  pm::shell::SetBoxDisplayHost(&boxes);
  struct Arrows : pm::shell::NoArrowEditing {
    void spreadDabSide(HWND, int, int side) override {
      WindowLog::Add("side" + std::to_string(side));
    }
  } arrows;
  pm::shell::SetArrowEditingHost(&arrows);
  struct Window : pm::shell::NoMainWindow {
    // A call with now set is logged as "window!", so the plain "window" expected below also checks
    // that now was false.
    void invalidateWindow(HWND, bool now) override { WindowLog::Add(now ? "window!" : "window"); }
  } window;
  pm::shell::SetMainWindowHost(&window);
  struct Footers : pm::propframework::NoWrapperDrawing {
    void invalidFrameFooter(HWND) override { WindowLog::Add("footer"); }
  } footers;
  pm::propframework::SetWrapperDrawingHost(&footers);

  struct Case {
    BYTE layout;
    bool fit;
    const char* log;
  };
  for (const Case c :
       {Case{0, false, "dab0 footer window"}, Case{0, true, "dab0 fit footer window"},
        Case{2, false, "dab0 fit side3 side4 side5 side6 footer window"}}) {
    SCOPED_TRACE(c.log);
    m->acttextinbox = c.layout;
    // The changed flag is cleared in every round, so finding it set afterwards proves that this
    // repaint set it.
    m->mflags &= ~kModelChanged;
    WindowLog::Text().clear();
    // A new sheet for each case, so that a refit asked for in one case cannot carry over to the
    // next.
    IDEF0ActivityPSWrapper sheet(nullptr, 0, m, &m->dgrs[0]);
    if (c.fit) sheet.SetFitToText();
    sheet.UpdateDisplay();
    EXPECT_EQ(WindowLog::Text(), c.log);
    EXPECT_TRUE(m->mflags & kModelChanged);
    WindowLog::Text().clear();
    // The second repaint separates the two reasons for a refit. A request by SetFitToText counts
    // once, so case {0, true} logs no fit now, while layout mode 2 refits each time.
    sheet.UpdateDisplay();
    EXPECT_EQ(WindowLog::Text().find("fit") != std::string::npos, c.layout == 2)
        << "the fit flag is cleared by the first repaint";
  }
}

namespace gdi = pm::platform::gdi;

// A device that keeps the fills and texts it is handed.
class SampleDevice : public gdi::Device {
 public:
  struct Text {
    std::string text;
    int x, y;
    COLORREF color;
  };
  std::vector<COLORREF> fills;
  std::vector<Text> texts;

  // A 1024 by 768 screen with 96 pixels to the inch across; every other capability reads 0.
  int Caps(int index) const override {
    return index == HORZRES ? 1024 : index == VERTRES ? 768 : index == LOGPIXELSX ? 96 : 0;
  }
  gdi::TextEngine& Text() override { return engine_; }
  bool IsVector() const override { return true; }
  void Polyline(const POINT*, int, const gdi::PenInfo&, const gdi::DrawState&) override {}
  void Shape(const gdi::ShapeDesc&, const gdi::PenInfo*, const gdi::BrushInfo* brush,
             const gdi::DrawState&) override {
    // Shapes drawn without a brush, or with a null one, are outlines and do not count as fills.
    if (brush && !brush->Null()) fills.push_back(brush->color);
  }
  void ArcStroke(const RECT&, double, double, const gdi::PenInfo&, const gdi::DrawState&) override {
  }
  void FillRegion(const gdi::Region&, const gdi::BrushInfo& brush, const gdi::DrawState&) override {
    // Region fills go into the same list as filled shapes, so the test does not depend on which of
    // the two the sample uses.
    fills.push_back(brush.color);
  }
  void DrawText(const gdi::TextRun& run, const gdi::DrawState& st) override {
    // The text is copied by its count, so it need not be terminated, and x includes the run's
    // offset, giving the place where the text really starts.
    texts.push_back({std::string(run.text, run.count), run.x + run.offsetX, run.y, st.textColor});
  }
  bool Blit(int, int, int, int, const gdi::Pixmap*, int, int, int, int, DWORD,
            const gdi::BrushInfo*, COLORREF, const gdi::DrawState&) override {
    return true;
  }

 private:
  // With fixed metrics each character has the same size, so the expected text position can be
  // worked out by hand.
  gdi::FixedTextEngine engine_{gdi::FixedMetrics{}};
};

TEST_F(ActivitySheetTest, DrawSampleFillsWithColourBAndCentresTextInColourA) {
  BuildKindTree();
  IDEF0ActivityPSWrapper sheet(nullptr, 0, m, &m->dgrs[d1]);
  // The sheet draws into a recording, which is then replayed onto the device that keeps the calls.
  HDC recording = gdi::CreateRecordingDC(nullptr);
  DRAWITEMSTRUCT item;
  item.hDC = recording;
  item.rcItem = RECT{0, 0, 100, 40};
  const COLORREF a = RGB(200, 0, 0), b = RGB(0, 0, 120), c = RGB(0, 255, 0);
  sheet.DrawSample(&item, a, b, c);

  auto device = std::make_unique<SampleDevice>();
  // The pointer is taken before the device moves into the DC, which owns it from then on. The
  // checks through it must come before DeleteDC(target).
  SampleDevice* seen = device.get();
  HDC target = gdi::CreateDeviceDC(std::move(device));
  ASSERT_TRUE(gdi::ReplayRecording(recording, target));
  // Exactly one fill, in b. The third colour is passed in but must not appear as a fill.
  EXPECT_EQ(seen->fills, std::vector<COLORREF>{b});
  ASSERT_EQ(seen->texts.size(), 1u);
  EXPECT_EQ(seen->texts[0].text, "TEXT");
  EXPECT_EQ(seen->texts[0].color, a);
  // Four characters of 8 pixels and one line of 16 in the middle of 100 x 40.
  EXPECT_EQ(seen->texts[0].x, 34);
  // Half of what the text leaves free: (100 - 4 * 8) / 2 = 34 across and (40 - 16) / 2 = 12 down.
  EXPECT_EQ(seen->texts[0].y, 12);
  DeleteDC(target);
  DeleteDC(recording);
}

// ---- names by methodology -------------------------------------------------------

struct NameCase {
  const char* what;
  const char* name;
  bool accepted;
};

// Checks the answer and the message together: a refused name must report the name-in-use text
// exactly once, an accepted one nothing.
void CheckNames(XVBaseNameProp& names, const std::vector<NameCase>& cases) {
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh sheet for each name, so reports do not add up from case to case.
    RecordingSheet sheet;
    EXPECT_EQ(names.ValidateName(c.name, &sheet) != FALSE, c.accepted);
    if (c.accepted)
      EXPECT_TRUE(sheet.reports.empty());
    else
      EXPECT_EQ(sheet.reports,
                (std::vector<std::pair<pm::uiresources::StringId, pm::platform::HelpId>>{
                    {pm::uiresources::kStrActivityNameAlreadyUse, pm::platform::kNoHelp}}));
  }
}

TEST_F(ActivitySheetTest, Idef0NamesAreCheckedAgainstPlacedActivitiesAndTheCutAndPasteActivity) {
  BuildKindTree();
  const int saw = Record("Saw", 1);
  IDEF0ActivityPSWrapper sheet(nullptr, 0, m, &m->dgrs[d1]);  // Cut
  CheckNames(sheet, {{"empty", "", true},
                     {"its own name", "Cut", true},
                     {"an unused activity", "  saw", true},
                     {"placed on another diagram", "Prime", false},
                     {"placed on this page", "drill", false}});
  // No box shows Saw, so it was accepted above; once g_cutpaste holds its index the same name
  // counts as taken. The fixture puts g_cutpaste back to -1.
  g_cutpaste = saw;
  CheckNames(sheet, {{"held by cut and paste", "Saw", false}});
}

TEST_F(ActivitySheetTest, Idef0OnAnFeoDiagramRefusesOnlyOtherMethodologiesAndNamesOnItsPage) {
  BuildKindTree();
  Record("Flow", 2);
  Record("Unit", 3);
  // Box kind 0 marks a record with no methodology yet. Unlike kinds 2 and 3 above, it does not
  // block the name.
  Record("Fresh", 0);
  const int feo = NewFeo();
  const int b = PlainBox(feo, kids[0]);
  PlainBox(feo, kids[1], 700);
  IDEF0ActivityPSWrapper sheet(nullptr, b, m, &m->dgrs[feo]);
  // Prime is refused on an ordinary diagram in the test above; here only the methodology and this
  // page's own boxes count.
  CheckNames(sheet, {{"placed on another diagram", "Prime", true},
                     {"not given a methodology yet", "fresh", true},
                     {"a DFD process", "Flow", false},
                     {"an IDEF3 unit of work", "unit", false},
                     {"shown on this page", "Drill", false}});
}

TEST_F(ActivitySheetTest, Idef3OnASwimLaneDiagramAcceptsAnotherUnitsNameUnlessItsPageShowsIt) {
  BuildKindTree(kMethIdef3);
  const int swim = NewDecomposition(m, kids[0], d1, 0, kMethSwimLane);
  m->dgrs[swim].meth = kMethSwimLane;
  const int own = PlainBox(swim, Record("Load", 3));
  IDEF3ActivityPSWrapper sheet(nullptr, own, m, &m->dgrs[swim], swim);
  // Flow passes at this point because no record has that name yet. The steps below add one
  // obstacle at a time, and each turns an accepted name into a refused one.
  CheckNames(sheet, {{"a unit of work on another diagram", "drill", true},
                     {"a DFD process", "Flow", true}});
  Record("Flow", 2);
  CheckNames(sheet, {{"a DFD process", "Flow", false}});
  // Drill was accepted while its box was only on another diagram; placing it on this page is the
  // only change.
  PlainBox(swim, kids[1], 700);
  CheckNames(sheet, {{"shown on this page", "Drill", false}});
}

std::vector<std::string> Listed(XVBaseNameListIter* list) {
  std::vector<std::string> names;
  // Reset leaves the iterator before the first name, so it is advanced before each read, and a
  // false result ends the list.
  list->Reset();
  while (++*list) names.emplace_back(list->GetCurrent());
  return names;
}

// Picking an unused activity from the list moves the sheet to it: the list
// then offers the activity the box showed instead, and storing the name
// puts the picked activity on the box.
TEST_F(ActivitySheetTest, PickingFromTheUnusedListMovesTheSheetAndStoringTheNameRebindsTheBox) {
  BuildKindTree();
  const int saw = Record("Saw", 1);
  IDEF0ActivityPSWrapper sheet(nullptr, 0, m, &m->dgrs[d1]);  // Cut
  // Saw is the one activity offered, since the others are shown by boxes.
  EXPECT_EQ(Listed(sheet.GetNameList()), std::vector<std::string>{"Saw"});
  EXPECT_TRUE(sheet.AcceptListName("Saw", saw));
  EXPECT_EQ(sheet.GetActivityId(), saw);
  // The list is fetched again after the pick. Saw is gone because the sheet now holds it, and Cut
  // is offered although the box still shows it until the name is stored.
  EXPECT_EQ(Listed(sheet.GetNameList()), std::vector<std::string>{"Cut"});
  EXPECT_TRUE(sheet.SetDefinition("Cuts with a saw"));
  EXPECT_STREQ(m->acts[saw].defn, "Cuts with a saw") << "the pages store into the picked one";
  EXPECT_EQ(BoxAt(d1, 0).actid, kids[0]) << "the box moves only when the name is stored";
  EXPECT_TRUE(sheet.SetName("Saw"));
  EXPECT_EQ(BoxAt(d1, 0).actid, saw);
}

// ---- box numbers ------------------------------------------------------------------

TEST_F(ActivitySheetTest, DfdNumbersAreShownOneHigherAndTheNextFreeSkipsTheOtherBoxes) {
  BuildKindTree(kMethDfd);
  Box(m, d1, Record("Dry", 2), 100, 300, 200, 350);  // slot 3, shows 4
  // Moving this box to 7, shown as 8, leaves the number 3 unused between the others.
  BoxAt(d1, 2).boxnum = 7;
  DFDActivityPSWrapper paint(nullptr, 2, m, &m->dgrs[d1]);
  int number = 0;
  paint.FindNextFreeNumber(number);
  EXPECT_EQ(number, 3) << "1, 2 and 4 are shown by the other boxes";
  // Shown numbers start at 1, as the lowest stored number is 0, so 0 can never be given.
  EXPECT_FALSE(paint.IsNumberAvailable(0));
  EXPECT_FALSE(paint.IsNumberAvailable(4));

  DFDActivityPSWrapper drill(nullptr, 1, m, &m->dgrs[d1]);
  EXPECT_TRUE(drill.SetReferenceNumber(3));
  EXPECT_EQ(BoxAt(d1, 1).boxnum, 2);
  drill.GetReferenceNumber(number);
  EXPECT_EQ(number, 3);
  // The highest stored number is still the 7 of slot 2, so the page's next number is 7 + 1 = 8,
  // whatever the renumbered box now holds.
  EXPECT_EQ(m->dgrs[d1].page->pgword, 8) << "past the highest box number";
}

TEST_F(ActivitySheetTest, RenumberingOnAnFeoDiagramChangesOnlyTheBoxAndThePagesNextNumber) {
  BuildKindTree(kMethDfd);
  const int feo = NewFeo();
  const int b = PlainBox(feo, kids[2]);
  BoxAt(feo, b).boxnum = 0;
  // dgrno may be null, and a std::string must not be built from a null pointer, hence the fallback
  // here and in the comparisons below.
  const std::string before = m->dgrs[d2].dgrno ? m->dgrs[d2].dgrno : "";
  DFDActivityPSWrapper feoSheet(nullptr, b, m, &m->dgrs[feo]);
  EXPECT_TRUE(feoSheet.SetReferenceNumber(6));
  EXPECT_EQ(BoxAt(feo, b).boxnum, 5);
  // Shown 6 is stored as 5, and the page's next number is one past it.
  EXPECT_EQ(m->dgrs[feo].page->pgword, 6);
  EXPECT_EQ(m->dgrs[d2].dgrno ? m->dgrs[d2].dgrno : "", before);

  DFDActivityPSWrapper sheet(nullptr, 2, m, &m->dgrs[d1]);  // Paint, decomposed by d2
  EXPECT_TRUE(sheet.SetReferenceNumber(6));
  ASSERT_NE(m->dgrs[d2].dgrno, nullptr);
  // On the ordinary diagram the same activity's renumbering reaches the diagram that decomposes
  // it: the parent's number, a dot and the shown number 6, not the stored 5.
  EXPECT_EQ(std::string(m->dgrs[d2].dgrno),
            std::string(m->dgrs[d1].dgrno ? m->dgrs[d1].dgrno : "") + ".6");
}

TEST_F(ActivitySheetTest, Idef3NumberOfAnotherActivitysBoxOnAnyIdef3DiagramIsNotAvailable) {
  BuildKindTree(kMethIdef3);
  BoxAt(d2, 0).boxnum = 9;  // Prime, on another IDEF3 diagram
  IDEF3ActivityPSWrapper sheet(nullptr, 0, m, &m->dgrs[d1], d1);
  // IDEF3 numbers are compared as stored, without the shift by one of the DFD sheet: boxnum 9
  // blocks 9 itself.
  EXPECT_FALSE(sheet.IsNumberAvailable(9));
  EXPECT_TRUE(sheet.IsNumberAvailable(10));
  EXPECT_FALSE(sheet.IsNumberAvailable(1)) << "Drill's box on this page";
  // The search is handed 8 and has to come back with 10, past the 9 that Prime's box holds on the
  // other diagram.
  int number = 8;
  sheet.FindNextFreeNumber(number);
  EXPECT_EQ(number, 10);
}

}  // namespace
