// Objects under a repository whose catalogue comes from a small fixture:
// properties by name, script names, matching, transformation into update
// records, copy, values by name, relations and the object utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/bin_text.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/message.h"
#include "repository/repocore/tests/base_fixture.h"
#include "repository/repocore/tests/record_kinds.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace {

using update_test::Obj;

// A repository whose class and property tables the fixture sets.
class CatalogueRepository : public repocore_test::TestRepository {
 public:
  // Returning a reference lets the fixture put its own table in the member. BuildLookups has to
  // run afterwards, as the fixture's SetUp does.
  HRTM& Classes() { return m_hClassRTM; }
  HRTM& Properties() { return m_hProperties; }
};

// A table of columns "name" (text) or "#name" (number).
HRTM MakeTable(const char* name, const std::vector<std::string>& columns,
               const std::vector<std::vector<std::string>>& rows) {
  const HRTM t = rtm_create(name, 0, static_cast<int>(columns.size()));
  // A leading '#' makes a long column and is cut from the name: "#ClassId" becomes the number
  // column "ClassId". The cells below look at the same mark to choose between number and text.
  for (const std::string& c : columns)
    rtm_col_add(t, c[0] == '#' ? RTM_COL_LONG : RTM_COL_STRING,
                c[0] == '#' ? c.c_str() + 1 : c.c_str());
  for (const auto& values : rows) {
    const HRTMROW row = rtm_row_add(t);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (columns[i][0] == '#') {
        // std::stol throws on text that is no number, so a wrong cell in a number column fails the
        // test at once.
        rtm_row_set(t, row, static_cast<int>(i), RtmValue::Number(std::stol(values[i])));
      } else {
        rtm_row_set(t, row, static_cast<int>(i), RtmValue::Text(values[i].c_str()));
      }
    }
  }
  return t;
}

// These class ids, and the property ids after them, repeat the ids in the tables that SetUp
// builds. Change both together. The number in a class name is not its id: "040 Relationship" has
// id 45.
constexpr SHORT kThing = 10;
constexpr SHORT kEntity = 20;
constexpr SHORT kRelationship = 45;
constexpr SHORT kStoredDisplay = 39;
constexpr SHORT kDrawing = 100;
constexpr unsigned kDescription = 781;
constexpr unsigned kComment = 782;
constexpr unsigned kHide = 30;
constexpr unsigned kPhysicalName = 31;
constexpr unsigned kPhysicalOnly = 32;
constexpr unsigned kType = 33;
constexpr unsigned kReference = 34;
constexpr unsigned kChild = 35;
constexpr unsigned kParent = 36;
constexpr unsigned kWidth = 37;
constexpr unsigned kSize = 38;

// A factory that also makes objects of any class for allocations.
class ImageFactory : public update_test::Factory {
 public:
  using CQNClassFactory::CreateObject;
  // Name and id come from the factory context and the class from the argument, so an object of
  // whatever class is asked for can be made without a real type behind it.
  CQNObject* CreateObject(SHORT classId, CQNObject* context, CQNFactoryContext* made) override {
    auto* o = new Obj(made->m_strName.c_str(), 1, static_cast<unsigned short>(classId), context,
                      made->m_nId);
    o->Drop();  // the context's use keeps it
    return o;
  }
  // The records in the order they are made.
  CQNDoSetProperty* CreateDoSetProperty(CQNObject* o, CQNObject* s, const char* name,
                                        CQNUpdateScript* script) override {
    // The base factory makes the record and puts it in the script; Made merely notes it.
    return Made(Factory::CreateDoSetProperty(o, s, name, script));
  }
  using CQNClassFactory::CreateDoSetPhysicalProp;
  CQNDoSetPhysicalProp* CreateDoSetPhysicalProp(CQNObject* o, CQNObject* s, unsigned id,
                                                CQNUpdateScript* script) override {
    return Made(Factory::CreateDoSetPhysicalProp(o, s, id, script));
  }
  CQNDoSetProfileAssign* CreateDoSetProfileAssign(CQNObject* o, CQNObject* s, DWORD user,
                                                  DWORD profile, CQNUpdateScript* script) override {
    return Made(Factory::CreateDoSetProfileAssign(o, s, user, profile, script));
  }
  // Notes a record and hands it back with its own type, so the overrides can return it directly.
  // The list does not own the records, so they have to be read while their script still exists.
  template <class T>
  T* Made(T* record) {
    made.push_back(record);
    return record;
  }
  std::vector<CQNUpdate*> made;
};

class ImageTest : public update_test::UpdateTest {
 protected:
  // The base SetUp comes first, and its class factory is then replaced by the recording one. The
  // tables must be filled before BuildLookups, and the repository becomes the current one last,
  // when names can be looked up.
  void SetUp() override {
    UpdateTest::SetUp();
    CQNObject::SetCurrentClassFactory(&imageFactory);
    repo = new CatalogueRepository();
    // Quillon contains the other classes except the drawing, which sits in the stored display.
    // Script names of drawings and displays depend on this nesting.
    repo->Classes() = MakeTable(
        "Classes",
        {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
         "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
        {{"1", "Quillon", "0", "1", "0", "0", "Repository", "1", "0", "0"},
         {"10", "Thing", "1", "0", "0", "0", "Thing", "0", "0", "0"},
         {"20", "Entity", "1", "0", "0", "0", "Entity", "0", "0", "0"},
         {"39", "039 Stored Display", "1", "1", "0", "0", "Stored Display", "0", "0", "0"},
         {"45", "040 Relationship", "1", "0", "0", "0", "Relationship", "0", "0", "0"},
         {"100", "100 Drawing Object Entity", "39", "0", "0", "0", "Drawing", "0", "0", "0"}});
    repo->Properties() =
        MakeTable("Properties",
                  {"#PropertyId", "#ClientId", "PropertyName", "#IsString", "#IsNumber",
                   "#IsObject", "#IsList", "#ValueObjectClassId"},
                  {{"781", "0", "Description", "1", "0", "0", "0", "0"},
                   {"782", "0", "Comment", "1", "0", "0", "0", "0"},
                   {"30", "0", "Hide in Logical", "0", "0", "0", "0", "0"},
                   {"31", "0", "Physical Name", "0", "0", "0", "0", "0"},
                   {"32", "0", "Physical Only", "0", "1", "0", "0", "0"},
                   {"33", "0", "Type", "0", "1", "0", "0", "0"},
                   {"34", "0", "DO Reference Object", "0", "0", "1", "0", "10"},
                   {"35", "0", "Relationship Child Entity", "0", "0", "1", "0", "20"},
                   {"36", "0", "Relationship Parent Entity", "0", "0", "1", "0", "20"},
                   {"37", "0", "Width", "0", "1", "0", "0", "0"},
                   {"38", "0", "Size Text", "0", "0", "0", "0", "0"},
                   {"147", "0", "Name", "0", "0", "0", "0", "0"},
                   {"850", "0", "Client Kept", "0", "1", "0", "0", "0"},
                   {"868", "0", "Client Kept Too", "0", "1", "0", "0", "0"}});
    // Text-kind columns: "IsString" marks text properties, so the physical
    // string properties are kept out of it and read as texts here.
    repo->BuildLookups();
    // This id is a static of the class and would outlast the test; ResetStatics in TearDown clears
    // it.
    CQNRepository::m_nEntity_Class = kEntity;
    // Numbers the record kinds, which gives the 5 of a text record and the 6 of a physical
    // property record seen in the expected lists.
    repocore_test::NumberRecordKinds();
    CQNObject::SetCurrentRepository(repo);
  }
  void TearDown() override {
    // The repository stops being the current one before its use is dropped, so that the static
    // pointer does not outlive it.
    CQNObject::SetCurrentRepository(nullptr);
    repo->Drop();
    CQNRepository::ResetStatics();
    UpdateTest::TearDown();
  }
  // Goes straight to the text handler by id, with no name lookup. The length counts the
  // terminator, so "abc" is passed as 4.
  static void SetText(CQNObject* o, unsigned id, const char* text) {
    static_cast<CQNTextPropHandler*>(o->GetTextPropHandler())
        ->SetTextProp(static_cast<WORD>(id), kTvrTypeText, static_cast<WORD>(std::strlen(text) + 1),
                      text);
  }
  // Records of the script as (kind, property, has source) in order.
  // The records made since the last call as (kind:property[+src]), in the
  // order they were made.
  std::vector<std::string> Records() {
    // "6:37" is a physical property record for property 37 without a source object, and
    // "5:781+src" a text record with one. The list is emptied at the end, so a later call reports
    // new records alone.
    std::vector<std::string> out;
    for (CQNUpdate* u : imageFactory.made) {
      std::string s =
          std::to_string(u->GetUpdateClass()) + ":" + std::to_string(u->GetPropertyId());
      s += u->Get2ndObject() != nullptr ? "+src" : "";
      out.push_back(s);
    }
    imageFactory.made.clear();
    return out;
  }

  ImageFactory imageFactory;
  CatalogueRepository* repo = nullptr;
};

// --- Properties by name ---

TEST_F(ImageTest, PropertiesByName) {
  Obj o("abcd");
  // A name without an id: 27 without a message on set, with one on get.
  EXPECT_EQ(o.SetProperty("Nothing Such", 2, 4, "x"), 27);
  EXPECT_EQ(CMessage::EventCount(), 0);
  char buffer[8] = "dirty";
  ExpectBoxes(1);
  EXPECT_EQ(o.GetProperty("Nothing Such", 2, sizeof buffer, buffer), 27);
  EXPECT_EQ(LastLogged(), "Attempt to get invalid property 'Nothing Such' for object abcd");
  // A failed read clears the whole buffer, all 8 bytes, so the caller cannot mistake old contents
  // for a value.
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0'));
  // A text property is kept by the handler.
  EXPECT_EQ(o.SetProperty("Description", 2, 4, "abc"), 0);
  char text[8] = {};
  EXPECT_EQ(o.GetProperty("Description", 2, sizeof text, text), 0);
  EXPECT_STREQ(text, "abc");
}

TEST_F(ImageTest, NameAndAccessModeIntoBuffersOfEverySize) {
  repo->Properties();
  Obj o("abcd");
  // "Name" needs an id to be set; reading takes the name itself.
  char five[5] = {};
  // "abcd" and its terminator fill the five bytes exactly.
  EXPECT_EQ(o.GetProperty("Name", 2, 5, five), 0);
  EXPECT_STREQ(five, "abcd");
  char four[4] = {'z', 'z', 'z', 'z'};
  ExpectBoxes(2);
  // One byte less is refused with 29 and a zeroed buffer; the name is not cut to fit.
  EXPECT_EQ(o.GetProperty("Name", 2, 4, four), 29);
  EXPECT_EQ(std::string(four, 4), std::string(4, '\0'));
  // Type 1 asks for a number, and a name cannot be read as one, hence 28 even though the buffer is
  // large enough.
  EXPECT_EQ(o.GetProperty("Name", 1, 5, five), 28);
  o.SetAccessMode(0x1234);
  SHORT mode = 0;
  // The mode can be read as a two-byte number or, further down, as decimal text.
  EXPECT_EQ(o.GetProperty("Access Mode", 1, 2, &mode), 0);
  EXPECT_EQ(mode, 0x1234);
  char digits[3] = {};
  o.SetAccessMode(42);
  EXPECT_EQ(o.GetProperty("Access Mode", 2, 3, digits), 0);
  EXPECT_STREQ(digits, "42");
  o.SetAccessMode(420);
  // "420" needs four bytes with its terminator, while "42" just fitted in the three.
  EXPECT_EQ(o.GetProperty("Access Mode", 2, 3, digits), 29);
  // A null buffer and a length of 0 are both refused with 2 before anything is written.
  EXPECT_EQ(pm::repocore::PutIntValue(1, 1, 4, nullptr), 2);
  EXPECT_EQ(pm::repocore::PutIntValue(1, 1, 0, digits), 2);
}

// A subclass whose own property reads as a long text.
class LongValueObj : public Obj {
 public:
  using Obj::Obj;
  // Answers "Size Text" with a value as long as the test wants and leaves other names to the base.
  // It keeps the rule of the real reads: a value that does not fit zeroes the buffer and gives 29.
  TVRRC GetProperty(const char* name, int type, WORD length, void* buffer) override {
    if (std::strcmp(name, "Size Text") != 0) return Obj::GetProperty(name, type, length, buffer);
    const std::string text(static_cast<std::size_t>(size), 'v');
    // Equal length is too long already, because the terminator needs a byte: 149 characters fit in
    // 150 bytes, 150 do not.
    if (text.size() >= length) {
      std::memset(buffer, 0, length);
      return 29;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
  }
  int size = 149;
};

TEST_F(ImageTest, DisplayPropertyOfANonTextValueFitsIn150Characters) {
  LongValueObj o("o");
  CString text;
  // DisplayProperty answers 1 when it has a text to show and 0 when it has none. With 149
  // characters and the terminator the value just fills 150 bytes.
  EXPECT_EQ(o.DisplayProperty("Size Text", text), 1);
  EXPECT_EQ(text.size(), 149u);
  o.size = 150;
  EXPECT_EQ(o.DisplayProperty("Size Text", text), 0);
  // A failed display also empties the caller's string, which still held the 149 characters from
  // before.
  EXPECT_TRUE(text.empty());
  // A text property goes through the handler: 200 characters show 150 and
  // "...", a tab is escaped.
  SetText(&o, kDescription, (std::string(200, 'd')).c_str());
  EXPECT_EQ(o.DisplayProperty("Description", text), 1);
  EXPECT_EQ(text, std::string(150, 'd') + "...");
  SetText(&o, kDescription, "a\tb");
  EXPECT_EQ(o.DisplayProperty("Description", text), 1);
  // The tab has code 9 and is shown as the four characters \x09.
  EXPECT_EQ(text, "a\\x09b");
}

// --- Script names ---

TEST_F(ImageTest, ClassNamesAndTheirFormat) {
  // The id is padded to three digits in front of the label, so 39 gives "039".
  EXPECT_EQ(CQNObject::FormatClassName(39, "Stored Display"), "039 Stored Display");
  // The name is taken from the class table as it stands. Formatting id 45 would give "045", not
  // the "040" stored there.
  EXPECT_STREQ(CQNObject::GetClassNameByID(45), "040 Relationship");
  EXPECT_EQ(CQNObject::GetClassId("Entity"), kEntity);
  Obj o("o", 1, 1);
  // The qualified call runs the base version even if Obj overrides the method.
  EXPECT_STREQ(o.CQNObject::GetClassName(), "Quillon");
  // Without a current repository the lookups answer an empty string or 0 rather than a null
  // pointer, so callers can use the result directly.
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_STREQ(CQNObject::GetClassNameByID(45), "");
  EXPECT_EQ(CQNObject::GetClassId("Entity"), 0);
  Obj t("t", 1, kThing);
  EXPECT_STREQ(t.CQNObject::GetClassName(), "");
  CQNObject::SetCurrentRepository(repo);
}

TEST_F(ImageTest, ScriptNamesOfEntitiesUnnamedObjectsAndDrawings) {
  Obj entity("Customer", 1, kEntity, nullptr, 0, "Entity");
  CString name;
  entity.GetScriptName(name, 1, 1);
  // The first flag asks for the bold marks around the name and the second for the kind in front of
  // it.
  EXPECT_EQ(name, "Entity {\\bCustomer\\}");
  // Once an entity is hidden in the logical model it is named as a table and by its physical name:
  // Customer becomes CUST_T.
  entity.SetPhysicalProp(kHide, "1", 0, 1);
  entity.SetPhysicalProp(kPhysicalName, "CUST_T", 0, 1);
  entity.GetScriptName(name, 1, 1);
  EXPECT_EQ(name, "Table {\\bCUST_T\\}");
  Obj view("V", 1, kEntity, nullptr, 0, "Entity");
  view.SetPhysicalProp(kPhysicalOnly, DWORD{1}, 0, 1);
  // For an entity that exists only physically the type picks the word: 17 gives View, while the 1
  // set below gives Table.
  view.SetPhysicalProp(kType, DWORD{17}, 0, 1);
  view.GetScriptName(name, 0, 1);
  EXPECT_EQ(name, "View V");
  view.SetPhysicalProp(kType, DWORD{1}, 0, 0);
  view.GetScriptName(name, 0, 1);
  EXPECT_EQ(name, "Table V");
  Obj nameless("", 1, kThing);
  nameless.GetScriptName(name, 1, 0);
  EXPECT_EQ(name, "{\\b[unnamed]\\}");
  // A nameless object shows its reference object's name.
  Obj referenced("Ref", 1, kThing);
  // The reference stands in only because the object's own name is empty; without it the name was
  // "[unnamed]".
  nameless.SetPhysicalProp(kReference, &referenced, 0, 1, 1);
  nameless.GetScriptName(name, 0, 0);
  EXPECT_EQ(name, "Ref");

  Obj area("Sales", 1, kThing);
  // The contexts form a chain from area to display to drawing. The drawing's name walks up two
  // levels to give "Sales/Overview", the display's one level to give "Sales".
  Obj display("Overview", 1, kStoredDisplay, &area, 0, "039 Stored Display");
  Obj drawing("Box", 1, kDrawing, &display, 0, "100 Drawing Object Entity");
  drawing.GetScriptName(name, 0, 0);
  EXPECT_EQ(name, "Box in {\\bSales/Overview\\}");
  display.GetScriptName(name, 0, 0);
  EXPECT_EQ(name, "Overview of Subject Area {\\bSales\\}");
  // The info name equals the script name asked for with both flags 0.
  EXPECT_EQ(drawing.GetInfoName(), "Box in {\\bSales/Overview\\}");
}

TEST_F(ImageTest, InfoListHasElevenTypedColumnsAndTheObjectRow) {
  Obj o("o", 1, kThing);
  // A 1 gives the table with a first row for the object itself; a 0, used further down, gives an
  // empty property list. The caller deletes either table.
  const HRTM t = o.GetInfoList(1);
  EXPECT_STREQ(rtm_name(t), "object info");
  // The order counts as well as the names and types, since the cells below are read by column
  // number.
  const std::vector<std::pair<const char*, int>> columns = {
      {"Property Name", 2}, {"String Value", 2},  {"Number Value", 1}, {"Object Value", 1},
      {"Text Value", 2},    {"List Value", 5},    {"Item ID", 0},      {"Item Code", 0},
      {"Defect", 0},        {"Sort Column 1", 0}, {"Sort Column 2", 0}};
  ASSERT_EQ(rtm_get_ncols(t), 11);
  for (int c = 0; c < 11; ++c) {
    EXPECT_STREQ(rtm_col_name(t, c), columns[static_cast<std::size_t>(c)].first);
    EXPECT_EQ(rtm_col_type(t, c), columns[static_cast<std::size_t>(c)].second);
  }
  ASSERT_EQ(rtm_get_nrows(t), 1u);
  const HRTMROW row = rtm_nth_row(t, 0);
  EXPECT_STREQ(rtm_row_val(0, row).AsText(), "Thing");
  EXPECT_STREQ(rtm_row_val(1, row).AsText(), "o");
  // The object column holds the handle, not the object's id.
  EXPECT_EQ(static_cast<DWORD>(rtm_row_val(3, row).AsLong()), o.GetHandle());
  EXPECT_TRUE(rtm_is_null(2, row));
  EXPECT_TRUE(rtm_is_null(4, row));
  EXPECT_FALSE(rtm_is_null(6, row));
  rtm_delete(t);
  const HRTM list = o.GetInfoList(0);
  EXPECT_STREQ(rtm_name(list), "prop list");
  EXPECT_EQ(rtm_get_nrows(list), 0u);
  rtm_delete(list);
  const HRTM objects = CQNObject::GetObjectList();
  EXPECT_EQ(rtm_get_ncols(objects), 3);
  rtm_delete(objects);
}

// --- Matching ---

// An owned class: different owners make different objects.
class OwnedObj : public Obj {
 public:
  using Obj::Obj;
  // With this answer Compare takes the owner into account as well as the object's own identity.
  int IsOwned() override { return 1; }
};

TEST_F(ImageTest, IdentityRules) {
  Obj a("a", 1, kThing, nullptr, 5);
  Obj b("b", 1, kThing, nullptr, 5);
  // The equal ids settle it. The names differ, but with a second argument of 0 contents are not
  // looked at.
  EXPECT_EQ(a.Compare(&b, 0), 3);
  BYTE origin[20] = {1, 2, 3};
  Obj c("c", 1, kThing);
  Obj d("d", 1, kThing);
  c.SetOriginId(origin);
  d.SetOriginId(origin);
  // Neither object has an id, so the equal origins make the match.
  EXPECT_EQ(c.Compare(&d, 0), 3);
  Obj owner1("p", 1, kThing, nullptr, 1);
  Obj owner2("q", 1, kThing, nullptr, 2);
  BYTE first[20] = {9};
  BYTE second[20] = {8};
  owner1.SetOriginId(first);
  owner2.SetOriginId(second);
  OwnedObj e("e", 1, kThing, &owner1);
  OwnedObj f("f", 1, kThing, &owner2);
  e.SetOriginId(origin);
  // The owners differ in both id and origin, so the two owned objects are told apart with 1.
  EXPECT_EQ(e.Compare(&f, 0), 1);
  Obj g("g", 1, kThing);
  Obj h("h", 1, kThing);
  // With no id, origin or image to go by, the result is 0, meaning no match.
  EXPECT_EQ(g.Compare(&h, 0), 0);
}

TEST_F(ImageTest, ContentsComparison) {
  Obj a("a", 1, kThing, nullptr, 5);
  Obj b("a", 1, kThing, nullptr, 5);
  SetText(&a, kDescription, "one");
  SetText(&b, kDescription, "two");
  // With contents asked for, 2 means the same object with different contents and 3 the same object
  // with equal contents.
  EXPECT_EQ(a.Compare(&b, 1), 2);
  SetText(&b, kDescription, "one");
  SetText(&a, kComment, "c");
  SetText(&b, kComment, "c");
  EXPECT_EQ(a.Compare(&b, 1), 3);
  // Same ids in another order.
  Obj x("x", 1, kThing, nullptr, 6);
  Obj y("x", 1, kThing, nullptr, 6);
  SetText(&x, kDescription, "d");
  SetText(&x, kComment, "c");
  SetText(&y, kComment, "c");
  SetText(&y, kDescription, "d");
  // The texts are paired by id, so the order in which they were set makes no difference.
  EXPECT_EQ(x.CompareTextProps(&y), 3);
  // CompareTextProp by name: both lacking 3, case counts.
  Obj p("p", 1, kThing);
  Obj q("q", 1, kThing);
  EXPECT_EQ(p.CompareTextProp(&q, "Description"), 3);
  SetText(&p, kDescription, "abc");
  SetText(&q, kDescription, "Abc");
  EXPECT_EQ(p.CompareTextProp(&q, "Description"), 1);
  // A null physical property on one side does not count.
  Obj m("m", 1, kThing, nullptr, 7);
  Obj n("m", 1, kThing, nullptr, 7);
  m.SetPhysicalProp(kHide, "", 0, 1);
  EXPECT_EQ(m.ComparePhysicalProps(&n), 3);
}

TEST_F(ImageTest, PairingAndFindMatch) {
  Obj a("a", 1, kThing);
  Obj b("b", 1, kThing);
  Obj c("c", 1, kThing);
  // Pairing works both ways and an object has one partner. When a takes b, b's earlier partner c
  // is released and left without an image.
  b.SetImage(&c);
  a.SetImage(&b);
  EXPECT_EQ(c.GetImage(), nullptr);
  EXPECT_EQ(b.GetImage(), &a);
  // The pairing alone makes the two match, as neither has an id or an origin.
  EXPECT_EQ(a.Compare(&b, 0), 3);

  Obj container("box", 1, kThing);
  Obj member("m", 1, kThing, &container, 9);
  Obj twin("m", 1, kThing, &container, 9);
  // The search goes through the container's members and passes over the object itself, so member
  // finds twin by the shared id 9.
  EXPECT_EQ(member.FindMatch(&container), &twin);
  Obj alone("alone", 1, kThing, &container, 11);
  // Nothing else in the container has id 11, and the object is not given back as its own match.
  EXPECT_EQ(alone.FindMatch(&container), nullptr);
  EXPECT_EQ(member.FindMatch(nullptr), nullptr);
}

TEST_F(ImageTest, EmptinessOfAnObjectWithOnlyADescription) {
  auto* o = new repocore_test::BaseContainer(kThing, "o");
  SetText(o, kDescription, "words");
  // A description by itself does not count as content; any comment beside it does.
  EXPECT_TRUE(o->IsEmpty());
  SetText(o, kComment, "more");
  EXPECT_FALSE(o->IsEmpty());
  repocore_test::Release(o);
}

TEST_F(ImageTest, DiagnosePublishesOneDefectPerPropertyWithMissingValues) {
  Obj o("Dom", 1, kThing);
  Obj present("v", 1, kThing);
  o.Diagnose();
  EXPECT_EQ(CDefect::PublishedCount(), 0);  // no physical properties
  // Three values, the second and third no objects.
  o.SetPhysicalProp(kReference, &present, 0, 1, 1);
  // Index -1 appends a value instead of replacing one, which makes three values in a single
  // property.
  o.SetPhysicalProp(kReference, DWORD{5}, -1, 1);
  o.SetPhysicalProp(kReference, DWORD{6}, -1, 1);
  // FindProperty hands out an object that the caller owns, hence the unique_ptr.
  std::unique_ptr<CQNPhysicalProperty> p(o.FindProperty(kReference));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetValueCount(), 3u);
  o.Diagnose();
  // Two of the three values are missing objects, yet one defect is published for the property.
  ASSERT_EQ(CDefect::PublishedCount(), 1);
  const CDefect& d = CDefect::LastPublished();
  EXPECT_EQ(d.GetCode(), 16);
  EXPECT_EQ(d.GetObject(), &o);
  EXPECT_EQ(d.GetShortDescription(),
            "Physical property 'DO Reference Object' refers to a non-existent object");
  EXPECT_NE(d.GetLongDescription().find("Domain Server Validation"), std::string::npos);
  ASSERT_EQ(d.GetRepairCodes().size(), 1u);
  // The repair carries the property id as its parameter, which tells the repair which property to
  // clear.
  EXPECT_EQ(d.GetRepairCodes()[0], 21757u);
  EXPECT_EQ(d.GetRepairDescriptions()[0], "Clear Dom 'DO Reference Object' property");
  EXPECT_EQ(d.GetRepairParameters()[0], kReference);
  // A number property with the same values does not count as a defect.
  Obj n("N", 1, kThing);
  // The value 5 is no object here either, but the property is not declared as an object in the
  // catalogue, so it is no reference to check.
  n.SetPhysicalProp(kWidth, DWORD{5}, 0, 1);
  n.Diagnose();
  EXPECT_EQ(CDefect::PublishedCount(), 1);
}

// --- Transformation ---

TEST_F(ImageTest, EqualObjectsGiveNoRecord) {
  Obj a("a", 1, kThing, nullptr, 1);
  Obj b("a", 1, kThing, nullptr, 1);
  a.SetPhysicalProp(kWidth, DWORD{4}, 0, 1);
  b.SetPhysicalProp(kWidth, DWORD{4}, 0, 1);
  SetText(&a, kDescription, "d");
  SetText(&b, kDescription, "d");
  // The return value is 0 whether or not something differs; the script's count tells whether there
  // is work to do.
  EXPECT_EQ(a.TransformTo(&b, nullptr, &script), 0);
  EXPECT_EQ(script.GetCount(), 0);
}

TEST_F(ImageTest, PhysicalPropertiesOnOneSideAndTheNameFilter) {
  Obj a("a", 1, kThing, nullptr, 1);
  Obj b("a", 1, kThing, nullptr, 1);
  // A property on this side alone gives a record without a source, and one on the other side alone
  // gives a record with a source.
  a.SetPhysicalProp(kWidth, DWORD{4}, 0, 1);
  b.SetPhysicalProp(kType, DWORD{2}, 0, 1);
  b.SetPhysicalProp(999, DWORD{2}, 0, 1);  // no catalogue name
  SetText(&a, kDescription, "old");
  SetText(&b, kDescription, "new");
  SetText(&b, kComment, "c");
  EXPECT_EQ(a.TransformTo(&b, nullptr, &script), 0);
  const std::vector<std::string> all = Records();
  // The physical properties come first: 37 is only in a, 33 and 999 only in b. The texts follow,
  // 781 with a changed value and 782 new.
  EXPECT_EQ(all,
            (std::vector<std::string>{"6:37", "6:33+src", "6:999+src", "5:781+src", "5:782+src"}))
      << ::testing::PrintToString(all);
  CQNUpdateScript filtered{nullptr};
  EXPECT_EQ(a.TransformTo(&b, "Description", &filtered), 0);
  // The filter compares names, so 37, 33 and 782 are left out. Property 999 has no name in the
  // catalogue to compare and passes through.
  EXPECT_EQ(Records(), (std::vector<std::string>{"6:999+src", "5:781+src"}));
}

// A name of no text is stored as such a row, and the client then holds no
// name property: between the two there is no record, either way. Any other
// name, or another property of no text, makes its record.
TEST_F(ImageTest, ANameOfNoTextAgainstNoNamePropertyIsNoChange) {
  // A null text means that the property is not set on that side, which differs from setting it to
  // an empty text.
  struct Case {
    unsigned property;
    const char* mine;  // nullptr: no such property
    const char* theirs;
    std::size_t records;
  };
  // The rows with 38 show that the rule belongs to property 147 alone: there an empty text against
  // no property still makes a record.
  for (const Case& c : std::initializer_list<Case>{{147, "", nullptr, 0},
                                                   {147, nullptr, "", 0},
                                                   {147, "Receive order", nullptr, 1},
                                                   {147, nullptr, "Receive order", 1},
                                                   {147, "", "Receive order", 1},
                                                   {38, "", nullptr, 1},
                                                   {38, nullptr, "", 1}}) {
    SCOPED_TRACE(std::to_string(c.property) + " " + (c.mine ? c.mine : "(none)") + " -> " +
                 (c.theirs ? c.theirs : "(none)"));
    Obj a("a", 1, kThing, nullptr, 1);
    Obj b("a", 1, kThing, nullptr, 1);
    if (c.mine != nullptr) a.SetPhysicalProp(c.property, c.mine, 0, 1);
    if (c.theirs != nullptr) b.SetPhysicalProp(c.property, c.theirs, 0, 1);
    // Each case gets its own script, and Records is called while that script is alive, because the
    // factory's list merely points to the records.
    CQNUpdateScript one{nullptr};
    EXPECT_EQ(a.TransformTo(&b, nullptr, &one), 0);
    EXPECT_EQ(Records().size(), c.records);
  }
}

TEST_F(ImageTest, ClientOnePassesOverTwoProperties) {
  Obj a("a", 1, kThing, nullptr, 1);
  Obj b("a", 1, kThing, nullptr, 1);
  a.SetPhysicalProp(850, DWORD{1}, 0, 1);
  a.SetPhysicalProp(868, DWORD{1}, 0, 1);
  // The two properties are passed over for client 1 only. Back at client 0, the same comparison
  // makes both records.
  repo->SetClientId(1);
  a.TransformTo(&b, nullptr, &script);
  EXPECT_EQ(script.GetCount(), 0);
  repo->SetClientId(0);
  a.TransformTo(&b, nullptr, &script);
  EXPECT_EQ(script.GetCount(), 2);
}

// Handles are the ids times 100, so a test can see which of the two a record carries.
HRTM AssignmentTable(const std::vector<std::pair<LONG, LONG>>& rows) {
  HRTM t = rtm_create("Profile Assignments", 0, 4);
  rtm_col_add(t, RTM_COL_LONG, "UserHandle");
  rtm_col_add(t, RTM_COL_LONG, "ProfileHandle");
  rtm_col_add(t, RTM_COL_LONG, "UserId");
  rtm_col_add(t, RTM_COL_LONG, "ProfileId");
  for (auto [user, profile] : rows) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(user * 100));
    rtm_row_set(t, row, 1, RtmValue::Number(profile * 100));
    rtm_row_set(t, row, 2, RtmValue::Number(user));
    rtm_row_set(t, row, 3, RtmValue::Number(profile));
  }
  return t;
}

TEST_F(ImageTest, AssignmentsMergeByUser) {
  Obj a("a", 1, kThing, nullptr, 1);
  Obj b("a", 1, kThing, nullptr, 1);
  // The users are out of order on purpose: the records below come out by ascending user, not in
  // table order.
  a.SetProfileAssignments(AssignmentTable({{3, 7}, {1, 5}}));
  b.SetProfileAssignments(AssignmentTable({{1, 6}, {2, 7}}));
  EXPECT_EQ(a.TransformTo(&b, nullptr, &script), 0);
  std::vector<std::string> seen;
  for (CQNUpdate* u : imageFactory.made) {
    auto* r = dynamic_cast<CQNDoSetProfileAssign*>(u);
    ASSERT_NE(r, nullptr);
    seen.push_back(std::to_string(r->GetUser()) + "/" + std::to_string(r->GetProfile()) +
                   (r->Get2ndObject() != nullptr ? "+src" : ""));
  }
  // User 1 is on both sides with another profile and takes the new one, 600. User 2 is new. User 3
  // is on this side alone, so its record has no source. The values are handles, hence 100 and not
  // 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"100/600+src", "200/700+src", "300/700"}));
  // Assignments count as contents: ids and names agree, and the result is still 2.
  EXPECT_EQ(a.Compare(&b, 1), 2);
}

TEST_F(ImageTest, WithoutAScriptTheObjectBecomesTheOther) {
  Obj a("a", 1, kThing, nullptr, 1);
  Obj b("b", 1, kThing, nullptr, 2);
  a.SetPhysicalProp(kWidth, DWORD{4}, 0, 1);
  b.SetPhysicalProp(kType, DWORD{2}, 0, 1);
  SetText(&a, kComment, "mine");
  SetText(&b, kDescription, "theirs");
  a.SetProfileAssignments(AssignmentTable({{3, 7}, {1, 5}}));
  b.SetProfileAssignments(AssignmentTable({{1, 6}, {2, 7}}));
  // With a null script the differences are applied to the object at once instead of being
  // recorded. Name and id are taken over too.
  EXPECT_EQ(a.TransformTo(&b, nullptr, nullptr), 0);
  EXPECT_STREQ(a.GetName(), "b");
  EXPECT_EQ(a.GetId(), 2u);
  // Equality here also means that the object's own width and comment are gone, not just that the
  // other's values were added.
  EXPECT_EQ(a.ComparePhysicalProps(&b), 3);
  EXPECT_EQ(a.CompareTextProps(&b), 3);
  EXPECT_TRUE(pm::repocore::SameProfileAssignments(&a, &b));
  EXPECT_EQ(script.GetCount(), 0);
}

TEST_F(ImageTest, RejectOperationShowsAndLogsTheRejection) {
  Obj a("Orders", 1, kThing);
  ExpectBoxes(1);
  // The code passed in comes back unchanged, so a caller can reject and return in one statement.
  // The same code becomes the message number.
  EXPECT_EQ(a.RejectOperation("Delete", 47), 47);
  EXPECT_EQ(LastLogged(), "Delete rejected on Thing Orders ");
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 47u);
}

// --- Copy and assignment ---

TEST_F(ImageTest, CopyWithAndWithoutContents) {
  Obj source("src", 1, kThing, nullptr, 12);
  source.SetVersion(4);
  source.SetWord(0x55);
  source.SetAccessMode(3);
  source.SetParent(70, 2);
  source.SetPhysicalProp(kWidth, DWORD{9}, 0, 1);
  SetText(&source, kDescription, "d");
  Obj ordinary("ctx", 1, kThing);
  // A copy without contents keeps the identity: class, name, id, version and word. Properties,
  // texts, access mode and parent stay behind.
  CQNObject* bare = source.Copy(&ordinary, kQNCopyNoContents);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetClass(), kThing);
  EXPECT_STREQ(bare->GetName(), "src");
  EXPECT_EQ(bare->GetId(), 12u);
  EXPECT_EQ(bare->GetVersion(), 4u);
  EXPECT_EQ(bare->GetWord(), 0x55u);
  EXPECT_EQ(bare->GetPhysicalPropCount(), 0);
  EXPECT_EQ(static_cast<CQNTextPropHandler*>(bare->GetTextPropHandler())->GetTextPropCount(), 0);
  EXPECT_EQ(bare->GetAccessMode(), 0);
  EXPECT_EQ(bare->GetParentId(), 0u);

  // The cast wraps -4 to 65532, since class numbers are held unsigned.
  Obj internal("colors", 1, static_cast<unsigned short>(-4));
  CQNObject* full = source.Copy(&internal, 0);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->GetPhysicalPropCount(), 1);
  EXPECT_EQ(full->GetAccessMode(), 3);
  EXPECT_EQ(full->GetParentId(), 70u);
  EXPECT_EQ(full->GetParentRelId(), 2);
  bare->Drop();
  EXPECT_EQ(static_cast<CQNTextPropHandler*>(full->GetTextPropHandler())->CompareTextProps(&source),
            3);
  // Both copies are dropped before their contexts, which are locals and go when the test ends.
  full->Drop();
}

TEST_F(ImageTest, AssignToHandsOverTextsAndChildren) {
  auto* source = new repocore_test::BaseContainer(kThing, "s");
  auto* target = new repocore_test::BaseContainer(kThing, "t");
  {
    Obj child("c", 1, kThing, source);
    SetText(source, kDescription, "d");
    SetText(target, kComment, "lost");
    // The texts are moved, not copied: the source is left without any, and the target's earlier
    // comment is replaced. The child changes its context to the target as well.
    source->AssignTo(target);
    EXPECT_EQ(source->GetTextPropCount(), 0);
    EXPECT_EQ(target->GetTextPropCount(), 1);
    EXPECT_EQ(child.GetContext(), target);
    EXPECT_TRUE(source->IsEmpty());
  }
  repocore_test::Release(source);
  repocore_test::Release(target);
}

TEST_F(ImageTest, CopyPhysicalPropsFromLeavesOnlyTheSourcesProperties) {
  Obj a("a", 1, kThing);
  Obj b("b", 1, kThing, nullptr, 8);
  a.SetPhysicalProp(kWidth, DWORD{1}, 0, 1);
  b.SetPhysicalProp(kType, DWORD{2}, 0, 1);
  // The properties of b replace those of a rather than being added to them, so the width that b
  // lacks disappears.
  a.CopyPhysicalPropsFrom(&b);
  EXPECT_EQ(a.GetPhysicalPropCount(), 1);
  EXPECT_FALSE(a.HasProperty(kWidth));
  EXPECT_TRUE(a.HasProperty(kType));
}

// --- Values by name and relations ---

TEST_F(ImageTest, ValuesByName) {
  Obj o("o", 1, kThing);
  // An unknown name is reported with 2, but a value of the wrong kind answers 0 and stores
  // nothing. The return value alone does not prove that a property was set.
  EXPECT_EQ(o.SetPhysPropVal("No Such", 3L, nullptr), 2);
  EXPECT_EQ(o.SetPhysPropVal("Type", "text", nullptr), 0);  // a number property
  EXPECT_EQ(o.GetPhysicalPropCount(), 0);
  EXPECT_EQ(o.SetPhysPropVal("Type", 17L, nullptr), 0);
  EXPECT_TRUE(o.HasProperty(kType));
  Obj v("v", 1, kThing);
  EXPECT_EQ(o.SetPhysPropVal("DO Reference Object", &v, nullptr), 0);
  EXPECT_TRUE(o.HasProperty(kReference));
  IQNObject::Value number;
  number.kind = 1;
  number.value = 5;
  o.SetScalarProperty(kWidth, number);
  EXPECT_FALSE(o.HasProperty(kWidth));
  // The outputs start with values unlike the expected ones, so the 0 for the client shows that it
  // was written.
  unsigned short client = 9;
  unsigned id = 0;
  int isNumber = 0, isString = 0, isObject = 0;
  unsigned short valueClass = 0;
  EXPECT_EQ(o.GetPhysPropValInfo("Relationship Child Entity", "x", client, id, isNumber, isString,
                                 isObject, valueClass),
            0);
  EXPECT_EQ(client, 0);
  EXPECT_EQ(id, kChild);
  EXPECT_EQ(isObject, 1);
  EXPECT_EQ(valueClass, kEntity);
}

TEST_F(ImageTest, RelationsOfAnEntity) {
  auto* model = new repocore_test::BaseContainer(kThing, "m");
  {
    Obj entity("E", 1, kEntity, model, 3);
    Obj other("F", 1, kEntity, model, 4);
    Obj r1("r1", 1, kRelationship, model);
    Obj r2("r2", 1, kRelationship, model);
    Obj r3("r3", 1, kRelationship, model);
    // The entity is the child in r1 and r2 and the parent in r3; the other entity has the opposite
    // roles.
    r1.SetPhysicalProp(kChild, &entity, 0, 1, 1);
    r1.SetPhysicalProp(kParent, &other, 0, 1, 1);
    r2.SetPhysicalProp(kChild, &entity, 0, 1, 1);
    r2.SetPhysicalProp(kParent, &other, 0, 1, 1);
    r3.SetPhysicalProp(kChild, &other, 0, 1, 1);
    r3.SetPhysicalProp(kParent, &entity, 0, 1, 1);
    std::vector<unsigned long> children = entity.GetChildRelations();
    // The test does not rely on the order of the relations, so both lists are sorted before they
    // are compared.
    std::sort(children.begin(), children.end());
    std::vector<unsigned long> expected = {r1.GetHandle(), r2.GetHandle()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(children, expected);
    EXPECT_EQ(entity.GetParentRelations(), (std::vector<unsigned long>{r3.GetHandle()}));
    Obj loose("L", 1, kEntity);
    // An entity without a context has no container in which to look for relationships, and the
    // answer is an empty list.
    EXPECT_TRUE(loose.GetChildRelations().empty());
    EXPECT_EQ(other.GetChildRelations(), (std::vector<unsigned long>{r3.GetHandle()}));
  }
  repocore_test::Release(model);
}

TEST_F(ImageTest, NameBasedMembersUnderTheCatalogue) {
  Obj o("o", 1, kThing);
  o.SetPhysicalProp(kPhysicalName, "CUST_T", 0, 1);
  o.SetPhysicalProp(kWidth, DWORD{3}, 0, 1);
  // The names are turned into ids through the catalogue, so both forms find the same position. A
  // property that the object lacks gives -1.
  EXPECT_EQ(o.FindPhysicalProp("Physical Name", 0), o.FindPhysicalProp(kPhysicalName));
  EXPECT_GE(o.FindPhysicalProp("Width", 0), 0);
  EXPECT_EQ(o.FindPhysicalProp("Type", 0), -1);
  EXPECT_STREQ(o.GetPhysicalProp("Physical Name", 0), "CUST_T");
  // This form hands out a text pointer, so a number property gives null even though it is set.
  EXPECT_EQ(o.GetPhysicalProp("Width", 0), nullptr);  // not a text
  std::unique_ptr<CQNPhysicalProperty> p(o.FindProperty("Width"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetPropId(), kWidth);
  EXPECT_FALSE(o.HasTextProp("Description"));
  SetText(&o, kDescription, "d");
  EXPECT_TRUE(o.HasTextProp("Description"));
  EXPECT_FALSE(o.HasTextProp("Comment"));
  // By class name only the chain of that class is searched.
  auto* model = new repocore_test::BaseContainer(kThing, "m");
  {
    Obj entity("E", 1, kEntity, model, 3);
    Obj thing("T", 1, kThing, model, 4);
    // Both objects get the same client handle, so only the class name can tell them apart. A class
    // with no member in the model gives 0.
    int handle = 0;
    entity.SetClientHandle(&handle);
    thing.SetClientHandle(&handle);
    EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle("Entity", &handle, model), entity.GetHandle());
    EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle("Thing", &handle, model), thing.GetHandle());
    EXPECT_EQ(CQNBaseObject::ObjectFromClientHandle("040 Relationship", &handle, model), 0u);
  }
  repocore_test::Release(model);
}

// --- Utilities ---

TEST_F(ImageTest, HexTextAndBack) {
  const BYTE bytes[3] = {0x00, 0xAB, 0xFF};
  // Two digits for each of three bytes and the terminator make seven characters.
  char text[7];
  CBinTextConverter::ConvertToText(bytes, 3, text, sizeof text);
  EXPECT_STREQ(text, "00ABFF");
  BYTE back[3] = {};
  EXPECT_EQ(CBinTextConverter::ConvertToBin(back, 3, "00ABFF"), 3);
  EXPECT_EQ(std::memcmp(back, bytes, 3), 0);
  // Lower-case digits are not read as hex, so "00abff" gives other bytes than "00ABFF".
  CBinTextConverter::ConvertToBin(back, 3, "00abff");
  EXPECT_NE(std::memcmp(back, bytes, 3), 0);
  // Short buffers and short texts are never overrun.
  char small[4] = {'x', 'x', 'x', 'x'};
  // Only whole pairs are written. In four characters one pair and the terminator fit, while a
  // second pair would need five.
  CBinTextConverter::ConvertToText(bytes, 3, small, sizeof small);
  EXPECT_STREQ(small, "00");
  BYTE guard[4] = {1, 2, 3, 4};
  // The result counts the bytes converted. Two digits give one byte, and the rest of the buffer
  // keeps its contents.
  EXPECT_EQ(CBinTextConverter::ConvertToBin(guard, 4, "0A"), 1);
  EXPECT_EQ(guard[0], 0x0A);
  EXPECT_EQ(guard[1], 2);
}

TEST_F(ImageTest, DefaultObjectsAndTheCurrentUser) {
  Obj o("o", 1, kThing);
  EXPECT_EQ(o.IsDefaultObject(), 0u);
  BYTE origin[20] = {0x35, 0x6A, 0x14, 0x39, 0x13, 0xA7, 0xAA, 0x4C, 0x9F, 0xBF,
                     0x9A, 0xA5, 0x75, 0xFA, 0x9F, 0x44, 7,    0,    0,    0};
  // The 7 that follows the first sixteen bytes of this origin is the number answered; with no
  // origin set the answer was 0.
  o.SetOriginId(origin);
  EXPECT_EQ(o.IsDefaultObject(), 7u);
  EXPECT_EQ(CQNObject::GetCurrentUserId(), 0u);
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(CQNObject::GetCurrentUserId(), 0u);
  CQNObject::SetCurrentRepository(repo);
}

TEST_F(ImageTest, FindUpdateForObjectTakesTheFirstMatch) {
  Obj a("a", 1, kThing);
  Obj b("b", 1, kThing);
  // This record comes first in the script and has the same kind and property, but it belongs to b
  // and must be passed over.
  CQNUpdate* other = factory.CreateDoSetProperty(&b, &b, "Description", &script);
  CQNUpdate* first = factory.CreateDoSetProperty(&a, &a, "Description", &script);
  factory.CreateDoSetProperty(&a, &a, "Description", &script);
  factory.CreateDoSetProperty(&a, &a, "Comment", &script);
  ASSERT_NE(other, nullptr);
  // Object, kind, operation and property name all have to agree. Of the two equal records for a,
  // the earlier one is returned.
  EXPECT_EQ(a.FindUpdateForObject(5, first->GetOperation(), "Description", &script), first);
  EXPECT_EQ(a.FindUpdateForObject(6, first->GetOperation(), "Description", &script), nullptr);
  EXPECT_EQ(a.FindUpdateForObject(5, first->GetOperation(), "Width", &script), nullptr);
}

TEST_F(ImageTest, ClassNameIdsAreLookedUpOnce) {
  // An earlier test may have looked the ids up already, so they are cleared for the first lookup
  // to happen here.
  QNClassNames::ResetIds();
  EXPECT_EQ(QNClassNames::_QuillonId(), 1);
  // A class table loaded later leaves the ids that were looked up.
  rtm_delete(repo->Classes());
  repo->Classes() = MakeTable(
      "Classes",
      {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
       "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
      {{"2", "Quillon", "0", "1", "0", "0", "Repository", "1", "0", "0"}});
  // GetClassId reads the rebuilt lookups and sees the new id 2, while the id kept by QNClassNames
  // stays at 1 until ResetIds is called.
  repo->BuildLookups();
  EXPECT_EQ(CQNObject::GetClassId("Quillon"), 2);
  EXPECT_EQ(QNClassNames::_QuillonId(), 1);
}

}  // namespace
