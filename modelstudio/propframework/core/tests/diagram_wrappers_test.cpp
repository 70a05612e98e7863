// The wrappers of a diagram as a whole, of a model and of text blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/diagram_wrappers.h"
#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/propframework/core/tests/activity_fixture.h"
#include "modelstudio/propframework/core/tests/recording_window.h"
#include "modelstudio/propframework/core/text_block_wrappers.h"
#include "modelstudio/shell/core/title_bars.h"
#include "platform/core/messages.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/intl.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/startup.h"

namespace {

// Exercises the wrappers through which property pages read and change a diagram, a model or a text
// block. A test builds an activity tree, wraps one of its records, calls a setter and then
// compares the stored field with what the getter shows. That pairing matters because a null field
// often means that the value is inherited from the activity or the model. The model and text block
// fixtures build on the diagram fixture and add recorders for window titles and for repaint calls.
// The fixtures share the model m, the global gp_cm that points at it, and the global call list
// g_txtCalls.
std::string DateText(short y, BYTE mo, BYTE d) {
  // The text is copied into s before farzfree releases it, and a null result turns into an empty
  // string.
  char* t = sht_date_str(y, mo, d, 1);
  std::string s = t ? t : "";
  farzfree(t);
  return s;
}

// Base fixture of all tests here: the constructor leaves a built tree in m, with the diagrams d1
// and d2 and the activities top and kids ready to be wrapped.
class DiagramWrapperTest : public pm::test::ActivityWrapperTest {
 protected:
  DiagramWrapperTest() {
    BuildTree();
    // gp_cm is global and does not follow m by itself. A test that builds another tree has to set
    // it again.
    gp_cm = m;
  }
  // Drops hosts that a derived fixture installed, such as the blocks_ member of
  // TextBlockWrapperTest, so that no later test calls into an object that is gone.
  ~DiagramWrapperTest() override { pm::propframework::ResetWrapperHosts(); }

  // The wrapper gets the address of the entry in m->dgrs together with its index, so d must be a
  // diagram that already exists when Wrap is called.
  XVDiagramBackgroundWrapper Wrap(int d) {
    return XVDiagramBackgroundWrapper(nullptr, m, &m->dgrs[d], d, 13079);
  }
};

// A typed name is compared with the activity's name without regard to case, outer blanks or
// repeated blanks. On a match the title is stored as null, so "make  WIDGET" reads back as "Make
// Widget". Only a name that really differs, such as "Widget Making", is stored.
TEST_F(DiagramWrapperTest, ARenameToTheActivitysNameWrittenOtherwiseKeepsNoOwnName) {
  XVDiagramBackgroundWrapper w = Wrap(d1);
  XVBaseNameProp& name = w;
  EXPECT_EQ(w.GetNameLabel(), "Diagram Name:");
  for (const char* typed : {"make  WIDGET", "  Make Widget ", "MAKE WIDGET"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(name.SetName(typed));
    EXPECT_EQ(m->dgrs[d1].title, nullptr);
    std::string shown;
    name.GetName(shown);
    EXPECT_EQ(shown, "Make Widget") << "the diagram shows its activity's name";
  }
  ASSERT_TRUE(name.SetName("Widget Making"));
  EXPECT_STREQ(m->dgrs[d1].title, "Widget Making");
  EXPECT_FALSE(XVDiagramBackgroundWrapper(nullptr, m, &m->dgrs[d1], -1, 0).SetName("X"))
      << "a negative diagram index stores nothing";
}

// Diagram 0 reads and writes the author of the model itself. Changing "Ann Lee" to "Bo Ma" leaves
// the initials at AL, because initials already present are not derived again.
TEST_F(DiagramWrapperTest, TheContextDiagramsAuthorIsTheModelsAndItsInitialsStay) {
  SetText(m->author, "Ann Lee");
  SetText(m->initials, "AL");
  // A different author on the top activity would show up in GetAuthor if the wrapper read the
  // activity instead of the model.
  SetText(m->acts[top].author, "Someone Else");
  XVDiagramBackgroundWrapper w = Wrap(0);
  std::string author;
  w.GetAuthor(author);
  EXPECT_EQ(author, "Ann Lee");
  ASSERT_TRUE(w.SetAuthor("Bo Ma"));
  EXPECT_STREQ(m->author, "Bo Ma");
  EXPECT_STREQ(m->initials, "AL");
}

// Here the author belongs to the activity the diagram was made for, kids[0], and the model's
// author stays as it was. Missing initials are filled from the model's author, not from the typed
// one: "John Quincy Adams" gives JQA although "Zoe Park" was entered.
TEST_F(DiagramWrapperTest, AnFeoDiagramsAuthorGoesToItsActivityAndGivesTheModelInitials) {
  const int feo = NewDecomposition(m, kids[0], d1, 1);
  SetText(m->author, "John Quincy Adams");
  // The initials must be empty for the setter to fill them; the context diagram test shows that
  // existing ones are kept.
  SetText(m->initials, nullptr);
  XVDiagramBackgroundWrapper w = Wrap(feo);
  ASSERT_TRUE(w.SetAuthor("Zoe Park"));
  EXPECT_STREQ(m->acts[kids[0]].author, "Zoe Park");
  EXPECT_STREQ(m->initials, "JQA");
  EXPECT_STREQ(m->author, "John Quincy Adams");
  // Typing the model's own author clears the activity's field to null, so the diagram goes back to
  // inheriting it.
  ASSERT_TRUE(w.SetAuthor("John Quincy Adams"));
  EXPECT_EQ(m->acts[kids[0]].author, nullptr) << "the model's author is not kept on the activity";
  // This answer is advice for the page only: SetAuthor on the same wrapper has just stored a name.
  EXPECT_FALSE(w.IsAuthorEditable());
  // A decomposition diagram that is not FEO changes nothing and answers 1.
  XVDiagramBackgroundWrapper plain = Wrap(d1);
  EXPECT_TRUE(plain.SetAuthor("Nobody"));
  EXPECT_EQ(m->acts[top].author, nullptr);
}

// Both styles live in the one byte page->pgflags. The model style is cut to its low two bits and
// replaces the whole byte: 0x38 followed by 6 leaves 6 & 3 = 2. The diagram style is stored uncut,
// and the model style then reads its low bits: 0x3B & 3 = 3.
TEST_F(DiagramWrapperTest, TheModelDrawStyleKeepsTwoBitsAndTheDiagramStyleTheWholeByte) {
  XVDiagramBackgroundWrapper w = Wrap(d1);
  XVDrawStyleProp& style = w;
  // Starts with higher bits set, so that the check for 2 proves they are cleared and not merged.
  m->dgrs[d1].page->pgflags = 0x38;
  ASSERT_TRUE(style.SetModelDrawStyle(6));
  EXPECT_EQ(m->dgrs[d1].page->pgflags, 2) << "flag bits cleared";
  EXPECT_EQ(style.GetModelDrawStyle(), 2);
  ASSERT_TRUE(style.SetDiagramDrawStyle(0x3B));
  EXPECT_EQ(style.GetDiagramDrawStyle(), 0x3B);
  EXPECT_EQ(style.GetModelDrawStyle(), 3);
}

// Runs the same steps on the creation and the revision date through member pointers. The date
// texts come from DateText, so the setters are given the form that sht_date_str writes.
TEST_F(DiagramWrapperTest, AnEmptyDateClearsAndAnImpossibleDayIsRefusedKeepingTheDate) {
  XVDiagramBackgroundWrapper w = Wrap(d1);
  using Set = BOOL (XVDiagramBackgroundWrapper::*)(std::string);
  using Get = void (XVDiagramBackgroundWrapper::*)(std::string&);
  struct Field {
    const char* name;
    Set set;
    Get get;
  };
  for (const Field& f : {Field{"creation", &XVDiagramBackgroundWrapper::SetCreationDate,
                               &XVDiagramBackgroundWrapper::GetCreationDate},
                         Field{"revision", &XVDiagramBackgroundWrapper::SetRevisionDate,
                               &XVDiagramBackgroundWrapper::GetRevisionDate}}) {
    SCOPED_TRACE(f.name);
    // 29 February exists in 2024 because it is a leap year, so this date has to pass the check on
    // the length of the month.
    const std::string valid = DateText(2024, 2, 29);
    ASSERT_TRUE((w.*f.set)(valid));
    // Day 31 is fine in other months; it is refused here because February 2023 ends on the 28th.
    EXPECT_FALSE((w.*f.set)(DateText(2023, 2, 31)));
    std::string shown;
    (w.*f.get)(shown);
    EXPECT_EQ(shown, DateText(2024, 2, 29)) << "the refused date leaves the old one";
    ASSERT_TRUE((w.*f.set)(""));
    (w.*f.get)(shown);
    EXPECT_EQ(shown, "");
  }
  // Each pass of the loop ends with the empty date, so both stored dates are now cleared, which
  // shows as zeros in their fields.
  EXPECT_EQ(m->dgrs[d1].created.year, 0);
  EXPECT_EQ(m->dgrs[d1].userrevised.month, 0);
}

// SetNodeNumber answers 1 for "99.99", yet the getter shows the number that mk_idef3_diagrno
// computes from the diagram's place in the model. Success of the setter therefore does not mean
// that the typed number will be seen.
TEST_F(DiagramWrapperTest, AnIdef3DiagramsNodeNumberIsComputedWhateverIsStored) {
  // Builds the tree again as IDEF3 in place of the constructor's tree. gp_cm has to be set
  // afterwards, and wrapping has to wait until then because Wrap reads m.
  BuildTree(kMethIdef3);
  gp_cm = m;
  XVDiagramBackgroundWrapper w = Wrap(d1);
  ASSERT_TRUE(w.SetNodeNumber("99.99"));
  std::string number;
  w.GetNodeNumber(number);
  // The caller owns this text and frees it below, after the last comparison that needs it.
  char* expected = mk_idef3_diagrno(m, d1);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(number, expected);
  EXPECT_NE(number, "99.99");
  farzfree(expected);
  EXPECT_TRUE(w.IsScenario());
  EXPECT_FALSE(w.IsNodeNumberShown());
  // An FEO diagram shows the number as typed.
  const int feo = NewDecomposition(m, kids[0], d1, 1, kMethIdef0);
  XVDiagramBackgroundWrapper f = Wrap(feo);
  ASSERT_TRUE(f.SetNodeNumber("A1F"));
  f.GetNodeNumber(number);
  EXPECT_EQ(number, "A1F");
  EXPECT_TRUE(f.IsNodeNumberShown());
}

// SetStatus takes a kind, an index and a text. Kind 1 picks a shared name by index and ignores the
// text, kind 2 stores the text, and kind 3 is refused. A text equal to the model's status is
// stored as null, so the diagram follows the model from then on.
TEST_F(DiagramWrapperTest, StatusTypedAsTheModelsDefaultIsInheritedAndSharedNamesAreShared) {
  XVDiagramBackgroundWrapper w = Wrap(d1);
  XVBaseStatusProp& status = w;
  ASSERT_TRUE(status.SetStatus(1, 1, ""));
  // Both sides are char pointers, so EXPECT_EQ compares addresses: the diagram must hold the
  // shared string itself and not a copy of it.
  EXPECT_EQ(m->dgrs[d1].status, g_pStatusObject->GetStatusFromId(1)) << "the shared DRAFT";
  EXPECT_EQ(status.GetStatusKind(), 1);
  EXPECT_EQ(status.GetStatusIndex(), 1);
  ASSERT_TRUE(status.SetStatus(2, 0, "Checked by QA"));
  EXPECT_EQ(status.GetStatusKind(), 2);
  // A free text reads back as index 4, although 0 was passed in.
  EXPECT_EQ(status.GetStatusIndex(), 4);
  std::string model;
  // A model without a status counts as an empty text here, since a std::string cannot be built
  // from null.
  if (m->status) model = m->status;
  ASSERT_TRUE(status.SetStatus(2, 0, model));
  EXPECT_EQ(m->dgrs[d1].status, nullptr) << "the diagram keeps no status of its own";
  std::string shown;
  status.GetStatusText(shown);
  std::string inherited;
  if (const char* s = get_box_status(m, &m->dgrs[d1])) inherited = s;
  EXPECT_EQ(shown, inherited);
  EXPECT_FALSE(status.SetStatus(3, 0, "x"));
}

// ---- models ---------------------------------------------------------------------

class ModelSheetWrapperTest : public DiagramWrapperTest {
 protected:
  ModelSheetWrapperTest() {
    window =
        pm::platform::RegisterWindow([this](HWND hwnd, UINT msg, WPARAM, LPARAM lp) -> LRESULT {
          // The message carries only a pointer to the sender's text, so the text is copied into
          // the list at once.
          if (msg == WM_SETTEXT) titles.emplace_back(hwnd, reinterpret_cast<const char*>(lp));
          return 1;
        });
    other = pm::platform::RegisterWindow([this](HWND hwnd, UINT msg, WPARAM, LPARAM lp) -> LRESULT {
      if (msg == WM_SETTEXT) titles.emplace_back(hwnd, reinterpret_cast<const char*>(lp));
      return 1;
    });
    pm::procdata::AddModelObserver(&titleBars);
  }
  ~ModelSheetWrapperTest() override {
    // The diagram entries let go of the windows before these are unregistered. The checks on m and
    // m->dgrs allow for a test without a model or a table.
    for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) m->dgrs[i].hwnd = nullptr;
    pm::platform::UnregisterWindow(window);
    pm::platform::UnregisterWindow(other);
  }
  HWND window{}, other{};
  std::vector<std::pair<HWND, std::string>> titles;
  pm::shell::TitleBars titleBars;  // the windows' title bars follow the model's reports
};

// Only entry 0 and d2 have a window, so exactly two titles are expected; diagrams without a window
// get none. The titles arrive in table order.
TEST_F(ModelSheetWrapperTest, ARenameRetitlesEveryOpenWindowOfTheModel) {
  m->dgrs[0].hwnd = window;
  m->dgrs[d2].hwnd = other;
  pm::test::RecordingWindow sheetWindow(m);
  XVModelWrapper w(nullptr, m, &m->dgrs[0], &sheetWindow);
  XVBaseNameProp& name = w;
  ASSERT_TRUE(name.SetName("Factory"));
  EXPECT_STREQ(m->name, "Factory");
  ASSERT_EQ(titles.size(), 2u);
  for (const auto& [hwnd, title] : titles) {
    SCOPED_TRACE(title);
    EXPECT_NE(title.find("Factory"), std::string::npos);
  }
  EXPECT_EQ(titles[0].first, window);
  EXPECT_EQ(titles[1].first, other);
}

// m->status may point at a shared name or at a text of the model's own, and only the latter may be
// freed when it is replaced. Storing "Mine" over the shared WORKING tests the first case.
TEST_F(ModelSheetWrapperTest, StatusKindOneStoresTheSharedNameAndKindTwoFreesNothingShared) {
  pm::test::RecordingWindow sheetWindow(m);
  XVModelWrapper w(nullptr, m, &m->dgrs[0], &sheetWindow);
  XVBaseStatusProp& status = w;
  ASSERT_TRUE(status.SetStatus(1, 0, ""));
  // Kept so that the shared text can be read again after the model's status has been replaced.
  char* working = g_pStatusObject->GetStatusFromId(0);
  EXPECT_EQ(m->status, working);
  EXPECT_STREQ(m->status, "WORKING");
  EXPECT_EQ(status.GetStatusKind(), 1);
  EXPECT_EQ(status.GetStatusIndex(), 0);
  ASSERT_TRUE(status.SetStatus(2, 0, "Mine"));
  EXPECT_STREQ(m->status, "Mine");
  EXPECT_STREQ(working, "WORKING") << "the shared text was not freed";
  EXPECT_EQ(sheetWindow.Trace(), "U U") << "each store updates the sheet's window";
  XVModelWrapper none(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(none.SetStatus(1, 0, "")) << "the shared status answers 1 without a model";
  EXPECT_FALSE(none.SetStatus(2, 0, "x"));
  EXPECT_EQ(none.GetStatusIndex(), -1);
}

// The table holds twelve values. Of the fourteen passed, 100 to 113, the last two are dropped, so
// the final entry is 100 + 11 = 111.
TEST_F(ModelSheetWrapperTest, ShapesComeAsTwelveValuesAndAtMostTwelveAreStored) {
  XVModelWrapper w(nullptr, m, nullptr, nullptr);
  XVActivityBoxShapeProp& shapes = w;
  std::vector<int> stored;
  for (int i = 0; i < 14; ++i) stored.push_back(100 + i);
  shapes.SetShapes(stored);
  std::vector<int> out;
  shapes.GetShapes(out);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out.front(), 100);
  EXPECT_EQ(out.back(), 111);
  shapes.SetShapes({7});
  // Emptied so that the values checked next can only come from the second read.
  out.clear();
  shapes.GetShapes(out);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 101) << "a short array changes only its own entries";
}

TEST_F(ModelSheetWrapperTest, DatesOfTheModelClearAndRefuseAsTheDiagramsDo) {
  // The diagram entry and the sheet's window are null, as the dates need nothing but the model.
  XVModelWrapper w(nullptr, m, nullptr, nullptr);
  XVBaseDateProp& dates = w;
  ASSERT_TRUE(dates.SetRevisionDate(DateText(2020, 1, 31)));
  EXPECT_FALSE(dates.SetRevisionDate(DateText(2021, 2, 31)));
  std::string shown;
  dates.GetRevisionDate(shown);
  EXPECT_EQ(shown, DateText(2020, 1, 31));
  ASSERT_TRUE(dates.SetRevisionDate(""));
  EXPECT_EQ(m->userrevised.year, 0);
}

// This wrapper edits the defaults kept in the profile. The author goes to the entry "AuthorName"
// and is read back from there, while the open model is left alone.
TEST_F(ModelSheetWrapperTest, TheNewModelWrapperChangesProfileDefaultsOnly) {
  SetText(m->author, "Ann Lee");
  XVNewModelWrapper w;
  XVModel& settings = w;
  ASSERT_TRUE(settings.SetAuthorName("Default Author"));
  EXPECT_STREQ(m->author, "Ann Lee") << "the open model keeps its author";
  EXPECT_EQ(GetDefaultSectProfileString("AuthorName", ""), "Default Author");
  std::string back;
  settings.GetAuthorName(back);
  EXPECT_EQ(back, "Default Author");
  // Starting from the XVBaseWrapper pointer makes this a run-time search of the whole object, the
  // way code that holds only the base pointer would ask for a name interface.
  EXPECT_EQ(dynamic_cast<XVBaseNameProp*>(static_cast<XVBaseWrapper*>(&w)), nullptr)
      << "no property interface";
}

// ---- text blocks -------------------------------------------------------------------

std::vector<std::string> g_txtCalls;

class TextBlockWrapperTest : public DiagramWrapperTest {
 protected:
  TextBlockWrapperTest() {
    // The list is global and outlives a fixture, so each test has to start by emptying it.
    g_txtCalls.clear();
    pm::propframework::SetWrapperDrawingHost(&blocks_);
  }
  // The text block repaints and sizings, recorded.
  struct RecordedBlocks : pm::propframework::NoWrapperDrawing {
    void invalidTxt(HWND, int b) override { g_txtCalls.push_back("I" + std::to_string(b)); }
    void sizeTxt(HWND, int b) override { g_txtCalls.push_back("S" + std::to_string(b)); }
  } blocks_;
  // Adds a block to the page and gives it a heap copy of the text, or no text for null. The result
  // refers to the record inside page->notes.
  sTxt& Block(int d, const char* text) {
    const int b = new_txt(&m->dgrs[d]);
    m->dgrs[d].page->notes[b].text = text ? pm::procdata::DupText(text) : nullptr;
    return m->dgrs[d].page->notes[b];
  }
  // Gets the index back as a pointer difference, so d must be the diagram whose page holds t.
  int IndexOf(int d, const sTxt& t) { return static_cast<int>(&t - m->dgrs[d].page->notes); }
};

// The block is repainted once with its old size and once with its new one, since a change of text
// can change the area it covers. An empty text is replaced by "T", so the block never ends up
// without one.
TEST_F(TextBlockWrapperTest, AnEmptyTextStoresTAndTheBlockIsResizedBetweenTwoRepaints) {
  sTxt& t = Block(d1, "Old");
  const int b = IndexOf(d1, t);
  XVTextBlockWrapper w(nullptr, &t, &m->dgrs[d1], m, b);
  ASSERT_TRUE(w.SetText(""));
  EXPECT_STREQ(t.text, "T");
  const std::string n = std::to_string(b);
  EXPECT_EQ(g_txtCalls, (std::vector<std::string>{"I" + n, "S" + n, "I" + n}));
  int kind = 0;
  w.GetTextKind(kind);
  EXPECT_EQ(kind, 3);
}

// A block that shows the purpose holds the marker kNotePurpose in place of a text, and the words
// are kept once in m->purpose. All such blocks therefore change together. The marker is shared and
// recognised by its address, so it must not be freed or copied like a block's own text.
TEST_F(TextBlockWrapperTest, SwitchingToThePurposeFreesTheOwnTextAndEveryPurposeBlockFollows) {
  sTxt& first = Block(d1, "Own words");
  sTxt& second = Block(d2, nullptr);
  // Assigned directly and not through Block, which would duplicate the text and lose the address
  // that identifies the marker.
  second.text = kNotePurpose;
  SetText(m->purpose, "Old purpose");
  XVTextBlockWrapper w(nullptr, &first, &m->dgrs[d1], m, IndexOf(d1, first));
  ASSERT_TRUE(w.SetPurpose("Why we model"));
  EXPECT_EQ(first.text, kNotePurpose);
  EXPECT_STREQ(m->purpose, "Why we model");
  XVTextBlockWrapper other(nullptr, &second, &m->dgrs[d2], m, IndexOf(d2, second));
  std::string shown;
  other.GetPurpose(shown);
  EXPECT_EQ(shown, "Why we model");
  // Starts non-empty so that the check proves GetText clears the string and does not just leave it
  // untouched.
  std::string own = "x";
  w.GetText(own);
  EXPECT_EQ(own, "") << "a purpose block has no own text";
  ASSERT_TRUE(w.SetText("Back to mine"));
  EXPECT_STREQ(m->purpose, "Why we model") << "an own text leaves the purpose alone";
  ASSERT_TRUE(w.SetViewpoint(""));
  EXPECT_EQ(first.text, kNoteViewpoint);
  EXPECT_STREQ(m->viewpoint, "Viewpoint") << "an empty viewpoint stores the kind's name";
}

// The wrapper starts without a record. The first SetText creates the block, and later ones write
// to that same record, so two texts raise notesused by one. Font changes fail until the record
// exists.
TEST_F(TextBlockWrapperTest, ANewBlockRefusesAFontBeforeItsFirstTextWhichCreatesIt) {
  struct Window : pm::test::RecordingWindow {
    Window(sModel* m, sDiagr* d) : RecordingWindow(m), d_(d) {}
    // Answers null for a missing page or an index outside the slots; otherwise it gives the record
    // in the page itself, not a copy.
    sTxt* GetText(int i) override {
      return d_->page && i >= 0 && i < d_->page->noteslots ? &d_->page->notes[i] : nullptr;
    }
    sDiagr* d_;
  } window(m, &m->dgrs[d1]);
  const int before = m->dgrs[d1].page->notesused;
  XVNewTextBlockWrapper w(nullptr, &m->dgrs[d1], m, m->dgrs, &window, d1);
  EXPECT_FALSE(w.SetFont(XVFontValue())) << "no record yet";
  EXPECT_EQ(w.GetRecord(), nullptr);
  ASSERT_TRUE(w.SetText("Note"));
  ASSERT_NE(w.GetRecord(), nullptr);
  EXPECT_STREQ(w.GetRecord()->text, "Note");
  EXPECT_EQ(g_editidx, w.GetIndex());
  ASSERT_TRUE(w.SetText("Again"));
  EXPECT_EQ(m->dgrs[d1].page->notesused, before + 1) << "one block only";
  XVNewTextBlockWrapper noWindow(nullptr, &m->dgrs[d1], m, m->dgrs, nullptr, d1);
  EXPECT_FALSE(noWindow.SetText("Lost")) << "a block that cannot be created stores nothing";
}

// With clr at 255 the block has no colour: GetColorIndex answers 0, and making its colour the
// default changes nothing. Once colour 4 is set, the same call stores 4 in m->txtclr.
TEST_F(TextBlockWrapperTest, ColourNoneReadsZeroAndApplyingTheFontSetsTheDiagramsDefault) {
  sTxt& t = Block(d1, "A");
  sTxt& u = Block(d1, "B");
  t.clr = 255;
  XVTextBlockWrapper w(nullptr, &t, &m->dgrs[d1], m, IndexOf(d1, t));
  XVBaseColorAProp& colour = w;
  int index = 0;
  EXPECT_FALSE(colour.GetColorIndex(index));
  EXPECT_EQ(colour.GetDefaultColor(), g_drtxtcolor);
  const BYTE oldDefault = m->txtclr;
  w.SetColorsAsDefault();
  EXPECT_EQ(m->txtclr, oldDefault) << "no colour: the default stays";
  ASSERT_TRUE(colour.SetColorIndex(4));
  w.SetColorsAsDefault();
  EXPECT_EQ(m->txtclr, 4);
  EXPECT_FALSE(w.ApplyFontToDiagram()) << "no window";
  // ApplyFontToDiagram refuses a diagram without a window, so any non-null handle will do here. It
  // is set back to null at the end so that nothing uses it during teardown.
  m->dgrs[d1].hwnd = reinterpret_cast<HWND>(0x70);
  t.fnt = 5;
  ASSERT_TRUE(w.ApplyFontToDiagram());
  // The font of t reaches the other block and also the page's note_fnt.
  EXPECT_EQ(u.fnt, 5);
  EXPECT_EQ(m->dgrs[d1].page->note_fnt, 5);
  m->dgrs[d1].hwnd = nullptr;
}

}  // namespace
