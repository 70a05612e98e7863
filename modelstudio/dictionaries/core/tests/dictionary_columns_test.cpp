// Dictionary columns and their saved layout, the row record's choice
// values and the record of all texts, and the per-scope name sets.
#include "modelstudio/dictionaries/core/dictionary_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/core/dictionary_records.h"
#include "modelstudio/dictionaries/core/name_uniqueness.h"
#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "modelstudio/shell/core/xvmodel.h"

namespace pm::test {
namespace {

using Kinds = std::vector<int>;

// Covers the column descriptions of the dictionaries, the text their layout is saved as, the
// values held in a row record and the ordered name sets. The fixture registers the metadata before
// a test builds any columns, since the default columns come from that registry, and it clears the
// registry both before and after. A layout is a model option stored under the name of the
// dictionary kind: Layout writes it, an iterator reads it while it is constructed, and SaveLayout
// writes it back. A test therefore stores the text first and builds the iterator afterwards.
class ColumnsTest : public DictionariesTest {
 protected:
  // The resource handle is set in the initializer list because the registration in the body loads
  // its names from the current resource module.
  ColumnsTest() : resources_(GetRC_Handle()) {
    // Drops whatever an earlier test left in the registry, so the registration below starts from
    // an empty one.
    CXVMetaData::Terminate();
    EXPECT_EQ(pm::shell::RegisterDictionaryMetaData(), 1);
    m = NewModel();
  }
  // The body runs before the members are destroyed, so the registry is emptied while the resource
  // handle is still in force.
  ~ColumnsTest() override { CXVMetaData::Terminate(); }

  void Layout(const char* kind, const std::string& value) {
    ASSERT_TRUE(XVModel(m).SetModelOption(kind, value.c_str()));
  }
  std::string Saved(const char* kind) const {
    std::string value;
    XVModel(m).GetModelOption(kind, value);
    return value;
  }
  // The kinds of the shown columns in order, and of the hidden ones.
  static Kinds Shown(const CXVColumnDescIter& it, bool hidden = false) {
    // This function hides the fixture's Shown, which lists message box texts; a plain call in
    // these tests gives column kinds.
    Kinds out;
    for (int i = 0; i < it.GetCount(); ++i)
      if ((it.At(i)->IsHidden() != 0) == hidden) out.push_back(it.At(i)->GetKind());
    return out;
  }

  pm::platform::ScopedResourceHandle resources_;
  sModel* m = nullptr;
};

// Kind 21 is the name column of this dictionary. A saved layout that does not begin with it is
// dropped in favour of this list.
const Kinds kActivityDefaults{21, 23, 24, 25, 26, 27, 28, 29, 30, 31};

TEST_F(ColumnsTest, DefaultsOfEveryKindComeFromTheRegistryAllShownWithoutWidths) {
  struct Case {
    int kind;
    Kinds columns;
  };
  // The order is not simply by number: kinds 9 and 10 begin with their highest column, 54 and 53.
  for (const Case& c : {Case{1, kActivityDefaults}, Case{9, {54, 23, 39}},
                        Case{10, {53, 23, 39, 40}}, Case{13, {20, 23, 52}}}) {
    SCOPED_TRACE(c.kind);
    CXVColumnDescIter it(c.kind, m);
    EXPECT_EQ(Shown(it), c.columns);
    EXPECT_EQ(it.GetRowHeight(), 1);
    for (int i = 0; i < it.GetCount(); ++i) {
      // A width of -1 means that none has been set.
      EXPECT_EQ(it.At(i)->GetWidth(), -1);
      EXPECT_EQ(it.At(i)->IsMovable(), 1);
      EXPECT_EQ(it.At(i)->IsUdpColumn(), 0);
    }
  }
  CXVColumnDescIter entity(9, m);
  EXPECT_EQ(entity.At(0)->GetTitle(), "Name");
  EXPECT_EQ(entity.At(1)->GetTitle(), "Definition");
  EXPECT_EQ(entity.At(2)->GetTitle(), "Exchange with Tevro");
  EXPECT_EQ(entity.At(0)->GetSortKind(), 1);
}

// The columns named in the text are shown in its order, and the rest become hidden. A width of 0
// reads as none, so 31=0 gives -1. Row heights count from 1 to 200: 200 is taken, while 0 and 201
// leave the height at 1.
TEST_F(ColumnsTest, SavedLayoutsOfTheActivityDictionary) {
  struct Case {
    const char* value;
    Kinds shown;
    std::vector<int> widths;  // of the shown columns
    int rowHeight;
  };
  // One entry for each of the ten activity columns. Falling back to the defaults also discards the
  // widths in the text, so 23=300;21=180 leaves neither 300 nor 180.
  const std::vector<int> noWidths(10, -1);
  for (const Case& c : {
           // A first column that is no name: the defaults return, the row height stays.
           Case{"23=300;21=180;RowHeight2;", kActivityDefaults, noWidths, 2},
           Case{"21=180;31=0;RowHeight1;", {21, 31}, {180, -1}, 1},
           // Reading stops at the empty field.
           Case{"21=180;;23=200;", {21}, {180}, 1},
           Case{"21=180;RowHeight0;", {21}, {180}, 1},
           Case{"21=180;RowHeight201;", {21}, {180}, 1},
           Case{"21=180;RowHeight200;", {21}, {180}, 200},
           // A kind of no column moves nothing but counts.
           Case{"21=90;77=5;31=40;RowHeight3;", {21, 31}, {90, 40}, 3},
           // Hiding the name hides the whole layout.
           Case{"31=40;RowHeight1;", kActivityDefaults, noWidths, 1},
       }) {
    SCOPED_TRACE(c.value);
    Layout("Activity", c.value);
    CXVColumnDescIter it(1, m);
    EXPECT_EQ(Shown(it), c.shown);
    std::vector<int> widths;
    for (int i = 0; i < it.GetCount(); ++i)
      if (!it.At(i)->IsHidden()) widths.push_back(it.At(i)->GetWidth());
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(it.GetRowHeight(), c.rowHeight);
    EXPECT_EQ(it.GetCount(), 10) << "hidden columns keep their descriptions";
  }
}

TEST_F(ColumnsTest, SaveWritesShownOrdinaryColumnsOnlyIntoTheEditedModel) {
  sModel* edited = m;
  CXVColumnDescIter it(1, edited);
  // Another model is the current one: the layout goes to the edited model.
  sModel* other = NewModel();
  ASSERT_NE(other, edited);
  // Leaves only the name column at index 0 shown, so the saved text has a single column field.
  for (int i = 1; i < it.GetCount(); ++i) it.At(i)->SetHidden(1);
  it.At(0)->SetWidth(222);
  // This column is shown as well but is not an ordinary one, so "Cost" must leave no trace in the
  // saved text.
  it.Append(std::make_unique<CXVColumnDescription>("Cost", 3, 50, -1, 1, 1, 0, 1));
  ASSERT_TRUE(it.SaveLayout());
  std::string value;
  XVModel(edited).GetModelOption("Activity", value);
  EXPECT_EQ(value, "21=222;RowHeight1;");
  XVModel(other).GetModelOption("Activity", value);
  // The string still holds the layout of the edited model, so an empty result also shows that the
  // lookup overwrites it when nothing is stored.
  EXPECT_EQ(value, "");

  // Index 3 of the defaults is kind 25. Its width of -1 is written out as it stands, giving 25=-1
  // in the text.
  it.At(3)->SetHidden(0);
  it.At(3)->SetWidth(-1);
  it.SetRowHeight(0);  // ignored
  it.SetRowHeight(4);
  ASSERT_TRUE(it.SaveLayout());
  XVModel(edited).GetModelOption("Activity", value);
  EXPECT_EQ(value, "21=222;25=-1;RowHeight4;");
  // Read back: the same columns, widths and height.
  CXVColumnDescIter again(1, edited);
  EXPECT_EQ(Shown(again), (Kinds{21, 25}));
  EXPECT_EQ(again.At(0)->GetWidth(), 222);
  EXPECT_EQ(again.GetRowHeight(), 4);

  // Without a model there is no stored layout to read and nowhere to write one: the defaults
  // appear and saving answers false.
  CXVColumnDescIter detached(1, nullptr);
  EXPECT_EQ(Shown(detached), kActivityDefaults);
  EXPECT_FALSE(detached.SaveLayout());
}

TEST_F(ColumnsTest, AFieldLongerThanTheReaderBufferIsCutNotOverrun) {
  // 400 characters in one field: read as far as the buffer holds.
  Layout("Activity", "21=180" + std::string(394, '0') + ";RowHeight2;");
  CXVColumnDescIter it(1, m);
  // The kind stands at the start of the field and survives the cut. Reading then goes on after the
  // next semicolon, which is why the row height of 2 still arrives.
  EXPECT_EQ(Shown(it), (Kinds{21}));
  EXPECT_EQ(it.GetRowHeight(), 2);
  Layout("Activity", std::string(400, '7') + ";21=5;");
  CXVColumnDescIter other(1, m);
  EXPECT_EQ(Shown(other), kActivityDefaults) << "the long field names no column: no name first";
}

TEST_F(ColumnsTest, WalkAndMoveOfDescriptions) {
  CXVColumnDescIter it(9, m);
  // Nothing is current until the first step, so a walk calls Next before it reads.
  EXPECT_EQ(it.GetCurrent(), nullptr);
  Kinds walked;
  while (it.Next()) walked.push_back(it.GetCurrent()->GetKind());
  EXPECT_EQ(walked, (Kinds{54, 23, 39}));
  EXPECT_FALSE(it.Next()) << "stays on the last";
  EXPECT_EQ(it.GetCurrent()->GetKind(), 39);
  // Positions count from 1, source first and target second: (3, 1) puts 39 ahead of 54. With three
  // columns, 4 lies past the end and 0 before the start, and both are refused.
  EXPECT_TRUE(it.Move(3, 1));
  EXPECT_EQ(Shown(it), (Kinds{39, 54, 23}));
  EXPECT_FALSE(it.Move(4, 1));
  EXPECT_FALSE(it.Move(1, 0));
  EXPECT_EQ(it.GetKindName(), "Entity");
}

// --- choice values ---

TEST_F(ColumnsTest, ChoiceValuesStartAtTheirDefaultsAndTakeCodesAndLabels) {
  CJunctionString junction;
  EXPECT_EQ(junction.GetCode(), 5);
  EXPECT_EQ(junction.GetText(), "Asynchronous AND");
  junction.SetFromCode(9);
  EXPECT_EQ(junction.GetText(), "Exclusive OR");
  junction.SetFromCode(42);
  EXPECT_EQ(junction.GetCode(), 9) << "no label: unchanged";
  // Labels are matched without regard to case, so this moves the value from 9 to 8.
  junction.SetFromText("synchronous or");
  EXPECT_EQ(junction.GetCode(), 8);

  CImportanceString importance;
  EXPECT_EQ(importance.GetText(), "Low");
  // Blanks around the label are ignored as well as its case.
  importance.SetFromText(" HIGH ");
  EXPECT_EQ(importance.GetCode(), 2);
  importance.SetFromText("urgent");
  // "urgent" is no label, so the 2 set by " HIGH " stays.
  EXPECT_EQ(importance.GetCode(), 2);

  CArdelOnlyString flag;
  EXPECT_EQ(flag.GetText(), "No");
  EXPECT_EQ(flag.GetCode(), 0);
  flag.SetFromText("Yes");
  EXPECT_EQ(flag.GetCode(), 1);
}

TEST_F(ColumnsTest, StatusTextsGiveTheirCodesAnythingElseIsTheUsersOwn) {
  struct Case {
    const char* text;
    long code;
    const char* kept;
  };
  // For the comparison case is ignored, and so are blanks, even those between letters: "  D R A F
  // T " gives 1. The stored text is trimmed at its ends only, and a text of nothing but blanks is
  // kept whole. Code 4 stands both for UNKNOWN and for a user's own wording.
  for (const Case& c : {Case{"draft", 1, "draft"}, Case{"  D R A F T ", 1, "D R A F T"},
                        Case{"Publication", 3, "Publication"}, Case{"UNKNOWN", 4, "UNKNOWN"},
                        Case{" in review ", 4, "in review"}, Case{"   ", 4, "   "}}) {
    SCOPED_TRACE(c.text);
    CStatusString status;
    status.SetFromText(c.text);
    EXPECT_EQ(status.GetCode(), c.code);
    EXPECT_EQ(status.GetText(), c.kept);
  }
  CStatusString status;
  EXPECT_EQ(status.GetCode(), 4);
  EXPECT_EQ(status.GetText(), "UNKNOWN");
  status.SetFromText("");
  EXPECT_EQ(status.GetText(), "UNKNOWN") << "an empty text changes nothing";
  // Zero is a real status here, not a sign for none.
  status.SetFromCode(0);
  EXPECT_EQ(status.GetText(), "WORKING");
}

TEST_F(ColumnsTest, AllInOneCopyTakesEveryValueAndResetEmptiesIt) {
  CAllInOneData a;
  a.m_strName = "Cut";
  a.m_strKeyword = "k";
  a.m_Values = {"1", "2"};
  a.m_UdpValues = {{"Cost", "12"}};
  a.m_nUpdateExisting = 1;
  a.m_Status.SetFromText("draft");
  a.m_Importance.SetFromCode(2);
  CAllInOneData b;
  b.m_Values = {"old"};
  b = a;
  EXPECT_EQ(b.m_strName, "Cut");
  EXPECT_EQ(b.m_strKeyword, "k");
  EXPECT_EQ(b.m_Values, (std::vector<std::string>{"1", "2"})) << "replaced, not appended to";
  EXPECT_EQ(b.m_UdpValues.at("Cost"), "12");
  EXPECT_EQ(b.m_nUpdateExisting, 1);
  EXPECT_EQ(b.m_Status.GetCode(), 1);
  EXPECT_EQ(b.m_Importance.GetText(), "High");
  b.Reset();
  EXPECT_EQ(b.m_strName, "");
  EXPECT_TRUE(b.m_Values.empty());
  EXPECT_TRUE(b.m_UdpValues.empty());
  // The choice values go back to their starting labels, not to empty texts as the plain strings
  // do.
  EXPECT_EQ(b.m_Status.GetText(), "UNKNOWN");
  EXPECT_EQ(b.m_Importance.GetText(), "Low");
}

// --- name sets ---

class CaseBlindNames : public CUnique {
 public:
  // The number is the scope that -1 refers to: names added under -1 are looked up under 14314 in
  // the test below.
  CaseBlindNames() : CUnique(14314) {}
  // This comparison decides both the order of a set and what counts as a duplicate, so "CUT" is
  // refused once "Cut" is in.
  int CompareNames(const std::string& a, const std::string& b) override {
    return bstrcmpi(a.c_str(), b.c_str());
  }
};

TEST_F(ColumnsTest, NameSetsStayOrderedPerScope) {
  CaseBlindNames names;
  // The names come in falling order, so each one after the first has to go in ahead of all those
  // already there.
  for (const char* n : {"Paint", "Drill", "Cut", "Assemble"}) EXPECT_TRUE(names.AddName(n, -1));
  for (const char* n : {"Paint", "Drill", "Cut", "Assemble"}) {
    int index = -1;
    EXPECT_TRUE(names.FindName(n, index, 14314)) << n;
  }
  EXPECT_EQ(names.SetOf(-1), (std::vector<std::string>{"Assemble", "Cut", "Drill", "Paint"}));
  EXPECT_FALSE(names.AddName("CUT", -1)) << "the same name under the comparison";
  // Names past the greatest, as a dictionary registers them in order, and
  // the greatest again under the comparison.
  EXPECT_FALSE(names.AddName("PAINT", -1));
  for (const char* n : {"Quench", "Roll"}) EXPECT_TRUE(names.AddName(n, -1));
  EXPECT_FALSE(names.AddName("roll", -1));
  // Taking both out again makes "Paint" the greatest name, which the GetLastName check further
  // down relies on.
  EXPECT_TRUE(names.RemoveName("Quench", -1));
  EXPECT_TRUE(names.RemoveName("Roll", -1));
  int index = -1;
  // A failed search still reports a position: "Bore" would stand between "Assemble" at 0 and
  // "Cut", hence 1.
  EXPECT_FALSE(names.FindName("Bore", index, -1));
  EXPECT_EQ(index, 1) << "where it belongs";
  index = 7;
  EXPECT_FALSE(names.FindName("Bore", index, 3));
  EXPECT_EQ(index, 7) << "no set for the key";
  EXPECT_TRUE(names.AddName("Cut", 3)) << "another scope";
  EXPECT_EQ(names.GetLastName(-1), "Paint");
  EXPECT_EQ(names.GetLastName(99), "");
  // Renaming back and forth, then removing the last name.
  for (int i = 0; i < 3; ++i) {
    // "Saw" sorts after "Paint" but "Cut" before "Drill", so each rename has to move the name to
    // its new place. If it stayed put, the set would be out of order and later searches could miss
    // it.
    EXPECT_TRUE(names.RenameName("Cut", "Saw", -1));
    EXPECT_TRUE(names.RenameName("Saw", "Cut", -1));
  }
  // Refused because "Drill" is already there under the comparison; the next line is refused
  // because "Bore" is not in the set. "Cut" must survive both, or its removal below would fail.
  EXPECT_FALSE(names.RenameName("Cut", "drill", -1));
  EXPECT_FALSE(names.RenameName("Bore", "Lathe", -1));
  EXPECT_TRUE(names.RemoveName("cut", -1));
  EXPECT_FALSE(names.RemoveName("Cut", -1));
  EXPECT_FALSE(names.RemoveName("Cut", 99));
}

}  // namespace
}  // namespace pm::test
