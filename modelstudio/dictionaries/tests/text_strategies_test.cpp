// The text, status, junction-type and exchange-flag columns over a row
// wrapper that offers every interface they bind to.
#include "modelstudio/dictionaries/text_strategies.h"

#include <gtest/gtest.h>

#include <map>

#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"

namespace pm::test {
namespace {

// Checks each column by a round trip: a Texts record feeds the wrapper's getters when rows load,
// and a save sends the cell back through the setters into the same record or, for a status, into a
// log of calls. The record is picked by the wrapper's current position, so the object it stands on
// decides what is read and written. Tests set up the objects first, then the grid, then load the
// row cells before looking at them. The last test uses the plain fake instead and expects the
// columns that need one of these interfaces to decline.
struct Texts {
  std::string note, source, author, facts, objects, constraints, description;
  int statusCode = 0;
  std::string statusText = "WORKING";
  int junction = 5;
  BOOL flag = FALSE;
  BOOL forced = FALSE;
};

// One SetStatus call as the column made it. The defaulted comparison covers mode, code and text
// together, so one EXPECT_EQ in the status test checks all three.
struct StatusCall {
  int mode, code;
  std::string text;
  bool operator==(const StatusCall&) const = default;
};

// Adds seven interfaces to the plain fake and answers them from one record per object. The setters
// write into that record and report TRUE, except SetStatus, which logs the call and leaves the
// status fields as they were.
class RichWrapper : public FakeWrapper,
                    public XVBaseNoteProp,
                    public XVBaseSourceProp,
                    public XVBaseAuthorProp,
                    public XVBaseUOWProp,
                    public XVBaseStatusProp,
                    public XVBaseJunctionTypeProp,
                    public XVBaseTorFFlagProp {
 public:
  using FakeWrapper::FakeWrapper;
  // The map's operator[] creates a default record for a position no test has filled, so an
  // untouched object reads as code 0, "WORKING", junction 5 and both flags off.
  Texts& T() { return texts[at_]; }
  void GetNote(std::string& t) override { t = T().note; }
  // The comma operator stores first and then yields TRUE as the result; the other one-line setters
  // work the same way.
  BOOL SetNote(std::string t) override { return T().note = t, TRUE; }
  void GetSource(std::string& t) override { t = T().source; }
  BOOL SetSource(std::string t) override { return T().source = t, TRUE; }
  void GetAuthor(std::string& t) override { t = T().author; }
  BOOL SetAuthor(std::string t) override { return T().author = t, TRUE; }
  void GetFacts(std::string& t) override { t = T().facts; }
  BOOL SetFacts(std::string t) override { return T().facts = t, TRUE; }
  void GetObjects(std::string& t) override { t = T().objects; }
  BOOL SetObjects(std::string t) override { return T().objects = t, TRUE; }
  void GetConstraints(std::string& t) override { t = T().constraints; }
  BOOL SetConstraints(std::string t) override { return T().constraints = t, TRUE; }
  void GetDescription(std::string& t) override { t = T().description; }
  BOOL SetDescription(std::string t) override { return T().description = t, TRUE; }
  int GetStatusKind() override { return 1; }
  int GetStatusIndex() override { return T().statusCode; }
  void GetStatusText(std::string& t) override { t = T().statusText; }
  // Calls pile up in the log across saves, so a test that counts them has to clear it first.
  BOOL SetStatus(int mode, int code, std::string text) override {
    statusCalls.push_back({mode, code, text});
    return TRUE;
  }
  void GetJunctionType(int& type) override { type = T().junction; }
  BOOL SetJunctionType(int type) override { return T().junction = type, TRUE; }
  BOOL GetFlag() override { return T().flag; }
  BOOL SetFlag(BOOL f) override { return T().flag = f, TRUE; }
  BOOL IsFlagForced() override { return T().forced; }
  // Keyed by the object's place in the list given to Objects(), not by grid row. Rows are sorted
  // by name, so in the exchange test row 1 belongs to texts[2].
  std::map<int, Texts> texts;
  std::vector<StatusCall> statusCalls;
};

class TextColumnsTest : public DictionaryGridTest {
 protected:
  // Common start for tests that need no special records: objects, a grid of the given kind over
  // the rich wrapper, and cells loaded. A test that needs other values fills `texts` before it
  // builds the grid, as the junction test does.
  CDictionaryCore& Rich(int kind, const std::vector<std::string>& names) {
    Objects(names);
    CDictionaryCore& g = Grid(kind, &rich);
    g.LoadAllRowCells();
    return g;
  }
  // Marks row 1 changed with the cell's value and saves it.
  void SaveValue(ROWCOL col, const std::string& value) {
    core->SetValueRange(1, col, value);
    // The value is set directly and not typed through a grid driver, so the row's state is set by
    // hand before Save.
    core->GetRowRecord(1)->SetState(CDictionaryRecord::kChanged);
    EXPECT_TRUE(core->Save());
  }
  // Works on the fixture's own objects, which is why a saved definition can be read back from
  // objects[0].
  RichWrapper rich{&objects};
};

TEST_F(TextColumnsTest, TextsAreStoredExactlyAsTheyStandInTheCell) {
  CDictionaryCore& g = Rich(1, {"A"});
  // The activity columns in registry order: name, definition, author,
  // source, object, facts, description, constraints, status, note.
  const std::string text = "line one\r\nline two  \n  ";
  // A column is tied to the field its text must land in. The text itself mixes both kinds of line
  // end with trailing blanks, so trimming or converting line ends would show up as a difference.
  struct Case {
    int kind;
    std::string Texts::*field;  // null: the definition
  };
  // Kind 30, the status, is left out of the list: it goes through SetStatus with a mode and a code
  // and has a test of its own.
  for (const Case& c :
       {Case{23, nullptr}, Case{24, &Texts::author}, Case{25, &Texts::source},
        Case{26, &Texts::objects}, Case{27, &Texts::facts}, Case{28, &Texts::description},
        Case{29, &Texts::constraints}, Case{31, &Texts::note}}) {
    SCOPED_TRACE(c.kind);
    const ROWCOL col = g.FindColumnOfKind(c.kind);
    ASSERT_NE(col, 0u);
    // The kind number at the end makes each column's text different. A text stored by column 24
    // ends in "24", so one that landed in another column's field would not match.
    SaveValue(col, text + std::to_string(c.kind));
    const std::string stored = c.field ? rich.texts[0].*c.field : objects[0].definition;
    EXPECT_EQ(stored, text + std::to_string(c.kind));
    CGXStyle style;
    g.ComposeStyleRowCol(1, col, &style);
    // Comparing with FALSE turns the BOOL into a bool, so any nonzero value counts as allowed.
    EXPECT_EQ(style.GetAllowEnter() != FALSE, c.kind != 24) << "the author is one line";
  }
}

// A typed text is matched to a known status without regard to case or blanks, even inner ones: "
// draft " and "D RAFT" both give mode 1, code 1. Text that matches nothing, and "UNKNOWN" itself,
// gives mode 2, code 4. The match affects the numbers alone; the text handed over keeps its blanks
// and case.
TEST_F(TextColumnsTest, StatusTextsStoreTheirCodeAndModeAndTheTextAsTyped) {
  CDictionaryCore& g = Rich(1, {"A"});
  const ROWCOL col = g.FindColumnOfKind(30);
  ASSERT_NE(col, 0u);
  struct Case {
    std::string typed;
    StatusCall call;
  };
  for (const Case& c :
       {Case{" draft ", {1, 1, " draft "}}, Case{"D RAFT", {1, 1, "D RAFT"}},
        Case{"recommended", {1, 2, "recommended"}}, Case{"UNKNOWN", {2, 4, "UNKNOWN"}},
        Case{"waiting for review", {2, 4, "waiting for review"}}}) {
    SCOPED_TRACE(c.typed);
    rich.statusCalls.clear();
    SaveValue(col, c.typed);
    // An assertion, because the next line reads element 0, which does not exist if the save made
    // no call.
    ASSERT_EQ(rich.statusCalls.size(), 1u);
    EXPECT_EQ(rich.statusCalls[0], c.call);
  }
}

TEST_F(TextColumnsTest, AStatusOutOfRangeKeepsWorkingAndAnEmptiedOneIsRefused) {
  Objects({"A", "B"});
  // With index -1 the record's own text is passed over and the cell shows "WORKING"; index 3 in
  // the second record shows the text that comes with it.
  rich.texts[0].statusCode = -1;
  rich.texts[0].statusText = "ignored";
  rich.texts[1].statusCode = 3;
  rich.texts[1].statusText = "PUBLICATION";
  CDictionaryCore& g = Grid(1, &rich);
  g.LoadAllRowCells();
  const ROWCOL col = g.FindColumnOfKind(30);
  EXPECT_EQ(g.GetValueRowCol(1, col), "WORKING");
  EXPECT_EQ(g.GetValueRowCol(2, col), "PUBLICATION");
  CGXStyle style;
  g.ComposeStyleRowCol(1, col, &style);
  EXPECT_EQ(style.GetControl(), 14280);
  // Emptied and left: message 14123, the cell stays current.
  g.SetValueRange(1, col, "");
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(1, col));
  // The answer is given before the move because the message comes up inside Activate, which does
  // not return until the box is answered.
  box_->Answer(IDOK);
  EXPECT_FALSE(d.Activate(2, 1));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "Please enter a status description string for status: Other.");
  // Both start at 0, which is neither the expected row nor the expected column, so a call that
  // left them alone would fail the checks.
  ROWCOL r = 0, c = 0;
  g.GetCurrentCell(&r, &c);
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(c, col);
}

TEST_F(TextColumnsTest, AJunctionOfNegativeTypeKeepsTheSelectionFive) {
  Objects({"J1", "J2"});
  rich.texts[0].junction = -2;
  rich.texts[1].junction = 8;
  CDictionaryCore& g = Grid(4, &rich);
  g.LoadAllRowCells();
  const ROWCOL col = g.FindColumnOfKind(33);
  ASSERT_NE(col, 0u);
  // The junction type is read from a user attribute of the cell's style, as text, and not from the
  // cell's value. Type 8 comes back as "8", while -2 is replaced by "5".
  auto selection = [&](ROWCOL row) {
    CGXStyle style;
    g.ComposeStyleRowCol(row, col, &style);
    EXPECT_EQ(style.GetControl(), 14279);
    return style.GetUserAttribute(14312);
  };
  EXPECT_EQ(selection(1), "5");
  EXPECT_EQ(selection(2), "8");
  // Storing takes the selection.
  CGXStyle chosen;
  // The new choice is written the same way, as the attribute, since that is what the column stores
  // from.
  chosen.SetUserAttribute(14312, "9");
  g.SetStyleRange(1, col, 1, col, chosen);
  g.GetRowRecord(1)->SetState(CDictionaryRecord::kChanged);
  // StoreCell takes no arguments: it works on the grid's target cell and on the object the wrapper
  // stands on. Both are set here by hand, row 1 and object 0 being the same junction, J1.
  g.m_nTargetRow = 1;
  g.m_nTargetCol = col;
  ASSERT_TRUE(rich.SetObjectId(0));
  EXPECT_TRUE(g.GetStrategies().GetStrategy(33)->StoreCell());
  EXPECT_EQ(rich.texts[0].junction, 9);
}

// The box under "Exchange with Tevro" is ticked for a record with the
// exchange mark (the wrapper's flag) and for an attribute of an exchanged
// entity (forced, locked); ticking it and saving sets the mark.
TEST_F(TextColumnsTest, TheExchangeBoxShowsTheExchangeMark) {
  Objects({"Kept", "Shared", "Forced"});
  rich.texts[0].flag = FALSE;
  rich.texts[1].flag = TRUE;
  rich.texts[2].flag = FALSE;
  // The mark itself stays FALSE for this object, so its tick can come from the forced state alone.
  rich.texts[2].forced = TRUE;
  CDictionaryCore& g = Grid(9, &rich);
  g.LoadAllRowCells();
  const ROWCOL col = g.FindColumnOfKind(39);
  ASSERT_NE(col, 0u);
  // Rows are sorted by name: Forced, Kept, Shared.
  struct Case {
    ROWCOL row;
    const char* value;
    bool enabled;
  };
  // Row 1 is ticked and locked because it is forced, row 2 is unticked and open, and row 3 is
  // ticked by its own mark and still open.
  for (const Case& c : {Case{1, "1", false}, Case{2, "0", true}, Case{3, "1", true}}) {
    SCOPED_TRACE(c.row);
    CGXStyle style;
    g.ComposeStyleRowCol(c.row, col, &style);
    EXPECT_EQ(style.GetValue(), c.value);
    EXPECT_EQ(style.GetEnabled() != FALSE, c.enabled);
    if (!c.enabled) {
      EXPECT_EQ(style.GetInterior(), GXGetSysColor(GX_COLOR_BTNSHADOW));
    }
  }
  // The first grid goes before the objects under it are replaced. The reference `g` is dead from
  // here on.
  core.reset();
  // Ticking the box of an entity kept in this program and saving makes it
  // exchanged.
  Objects({"Shared"});
  // Records are kept by position, so without this the new object at 0 would inherit what the
  // earlier object at 0 had. A fresh record has the flag off, hence the "0" below.
  rich.texts.clear();
  CDictionaryCore& entities = Grid(9, &rich);
  entities.LoadAllRowCells();
  const ROWCOL box = entities.FindColumnOfKind(39);
  EXPECT_EQ(entities.GetValueRowCol(1, box), "0");
  SaveValue(box, "1");
  EXPECT_TRUE(rich.texts[0].flag);
}

// The plain fake implements none of the interfaces these columns bind to, so loading, storing and
// validating must each report FALSE, quietly. Kind 23, the definition, is not in the list because
// the plain fake does offer that.
TEST_F(TextColumnsTest, AWrapperWithoutTheInterfaceGetsFalseEverywhere) {
  Objects({"A"});
  CDictionaryCore& g = Grid(1);  // the plain fake: a definition only
  // A real cell is made the target, so that FALSE is not merely the result of having no cell to
  // work on.
  g.m_nTargetRow = 1;
  g.m_nTargetCol = 2;
  for (int kind : {24, 25, 26, 27, 28, 29, 30, 31, 33, 39}) {
    SCOPED_TRACE(kind);
    CXVBaseStrategy* s = g.GetStrategies().GetStrategy(kind);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetKind(), kind);
    s->SetupCell();
    EXPECT_FALSE(s->LoadCell());
    EXPECT_FALSE(s->StoreCell());
    EXPECT_FALSE(s->ValidateCell());
  }
  EXPECT_TRUE(Shown().empty()) << "nothing is shown without the interface";
}

}  // namespace
}  // namespace pm::test
