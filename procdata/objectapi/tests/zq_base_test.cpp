// The property store, the text of a property, the deletion walks and the
// shared value checks of the API object base.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "procdata/core/intl.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_vocabulary.h"

namespace pm::test {
namespace {

// Gives an identifier whose GUID is zero but for its first byte. No object in these tests is
// registered under Id(3), so the lookup of it must fail.
PtUCObjectId Id(BYTE first) {
  BYTE guid[16] = {};
  guid[0] = first;
  return PtUCObjectId(guid, 0);
}

// Four text properties are enough to cross one growth step of the store: the first three fill the
// first block of records and the fourth forces a second block.
constexpr LONG kProject = 914;     // DT_LPSTR
constexpr LONG kPurpose = 915;     // DT_LPSTR
constexpr LONG kScope = 924;       // DT_LPSTR
constexpr LONG kSource = 943;      // DT_LPSTR
constexpr LONG kRootNumber = 922;  // DT_long, only 0

class ZQStoreTest : public ZQTest {};

TEST_F(ZQStoreTest, RecordsGrowInStepsOfThreeAndASecondSetReplacesTheValue) {
  // The store belongs to the model object itself here. In other tests the same calls go to a plain
  // object, with the same answers.
  ZQModel zq(NewModel());
  ASSERT_FALSE(zq.IsDirty());
  // The texts are not freed here because an accepted set takes them over. Only after an answer of
  // -1 does the caller still own the text.
  for (LONG id : {kProject, kPurpose, kScope}) EXPECT_GE(zq.SetProperty(id, TextValue("x")), 0);
  EXPECT_EQ(zq.GetPropAlloc(), 3);
  // SetProperty answers the index of the record it used. The fourth property lands at index 3, and
  // the array goes from 3 to 6 slots with only 4 in use.
  EXPECT_EQ(zq.SetProperty(kSource, TextValue("fourth")), 3);
  EXPECT_EQ(zq.GetPropAlloc(), 6);
  EXPECT_EQ(zq.GetPropCount(), 4);

  // Setting an id that already has a record answers that record's old index, 0, instead of taking
  // a new slot.
  EXPECT_EQ(zq.SetProperty(kProject, TextValue("second")), 0);
  int records = 0;
  // The loop runs over the allocated slots and not just the counted ones, so a second record for
  // the same id would be found wherever it lay.
  for (SHORT i = 0; i < zq.GetPropAlloc(); ++i) records += zq.GetPropRecords()[i].id == kProject;
  EXPECT_EQ(records, 1);
  uProp v;
  DWORD flags = 0;
  ASSERT_EQ(zq.GetProperty(kProject, v, flags), 1);
  // Replacing a value that was set before leaves the record in the state PROP_CHANGED.
  EXPECT_EQ(flags, DWORD{PROP_CHANGED});
  EXPECT_STREQ(v.pszVal, "second");
  EXPECT_TRUE(zq.IsDirty());
}

// The removed record hides the model's own value. The model has a project text, yet reading the
// property gives null with PROP_REMOVED, so a reader has to look at the flags to tell a removal
// from an unset value.
TEST_F(ZQStoreTest, RemovingAPropertyNeverSetLeavesARemovedRecordWithAZeroValue) {
  sModel* m = NewModel();
  m->project = HeapText("in the model");
  ZQModel zq(m);
  EXPECT_EQ(zq.RemoveProperty(kProject), 0);
  EXPECT_EQ(zq.GetPropRecords()[0].state, DWORD{PROP_REMOVED});
  uProp v;
  // The value starts with a real pointer, so a null afterwards proves that GetProperty wrote it.
  // GetProperty overwrites the pointer without freeing it, which is why the test keeps it and
  // frees it itself.
  v.pszVal = HeapText("garbage");
  char* before = v.pszVal;
  DWORD flags = 0;
  EXPECT_EQ(zq.GetProperty(kProject, v, flags), 1);
  EXPECT_EQ(flags, DWORD{PROP_REMOVED});
  EXPECT_EQ(v.pszVal, nullptr);  // not the model's text
  farzfree(before);
  EXPECT_TRUE(zq.IsDirty());
  // The removal writes nothing into the model.
  EXPECT_EQ(zq.CommitModelProperties(), 1);
  EXPECT_STREQ(m->project, "in the model");
}

TEST_F(ZQStoreTest, AnEmptyTextIsStoredAsNullAndARefusedValueStoresNothing) {
  ZQModel zq(NewModel());
  uProp empty = TextValue("");
  EXPECT_EQ(zq.SetProperty(kProject, empty), 0);
  uProp v;
  DWORD flags = 0;
  ASSERT_EQ(zq.GetProperty(kProject, v, flags), 1);
  // The empty text is read back as a null pointer and not as "", so code that reads a text
  // property has to expect null even where a record exists.
  EXPECT_EQ(v.pszVal, nullptr);
  EXPECT_EQ(flags, DWORD{PROP_ADDED});

  ZQModel clean(NewModel());
  // The value check comes before the store is touched: 5 is refused with -1, no record array is
  // allocated and the object stays clean. The value 0 then gets the first record, index 0.
  EXPECT_EQ(clean.SetProperty(kRootNumber, LongValue(5)), -1);
  EXPECT_EQ(clean.GetPropRecords(), nullptr);
  EXPECT_FALSE(clean.IsDirty());
  EXPECT_EQ(clean.SetProperty(kRootNumber, LongValue(0)), 0);
}

TEST_F(ZQStoreTest, ASetWhileGeneratingLeavesTheTreeCleanAndTheRecordLoaded) {
  ZQModel zq(NewModel());
  // While this flag is up, new objects are born clean and a set counts as loaded data. An ASSERT
  // between the two assignments would return with the flag still up, so the check in between is an
  // EXPECT.
  g_bGeneratingZQModel = 1;
  auto* parent = new ZQPlainObject(&zq, ZQDiagram::kClassId);
  auto* child = new ZQPlainObject(parent, ZQBox::kClassId);
  EXPECT_EQ(child->SetProperty(kProject, TextValue("generated")), 0);
  g_bGeneratingZQModel = 0;
  EXPECT_EQ(child->GetPropRecords()[0].state, DWORD{PROP_LOADED});
  // The casts give the elements one common type. Without them the braced list mixes three pointer
  // types and the loop does not compile.
  for (ZQBase* o :
       {static_cast<ZQBase*>(&zq), static_cast<ZQBase*>(parent), static_cast<ZQBase*>(child)})
    EXPECT_FALSE(o->IsDirty());
  // Outside generation a client's object is dirty from birth.
  ZQPlainObject* fresh = new ZQPlainObject(parent, ZQBox::kClassId);
  EXPECT_TRUE(fresh->IsDirty());
}

TEST_F(ZQStoreTest, AnAcceptedSetMarksOwnersUpToTheFirstDirtyOne) {
  ZQModel zq(NewModel());
  // Building the chain zq, a, b, c under the flag leaves all of it clean, so the dirty marks seen
  // below come from the calls under test.
  g_bGeneratingZQModel = 1;
  auto* a = new ZQPlainObject(&zq, ZQDiagram::kClassId);
  auto* b = new ZQPlainObject(a, ZQBox::kClassId);
  auto* c = new ZQPlainObject(b, ZQBox::kClassId);
  g_bGeneratingZQModel = 0;
  // SetDirty marks a alone and does not climb to its owner. That gives a dirty object under a
  // clean model, the state that shows where the walk from c ends: c and b are marked, a is already
  // dirty, and zq is not reached.
  a->SetDirty();
  ASSERT_GE(c->SetProperty(kProject, TextValue("x")), 0);
  EXPECT_TRUE(c->IsDirty());
  EXPECT_TRUE(b->IsDirty());
  EXPECT_TRUE(a->IsDirty());
  EXPECT_FALSE(zq.IsDirty());  // the walk stopped at a
  // Removing marks the same way, all the way up when nothing is dirty.
  a->ResetDirty();
  b->ResetDirty();
  c->ResetDirty();
  // kPurpose has no record yet, and removing it still counts as a change. With a, b and c clean
  // again, the walk goes c, b, a and on to zq.
  c->RemoveProperty(kPurpose);
  EXPECT_TRUE(zq.IsDirty());
}

TEST_F(ZQStoreTest, WhenTheRecordsCannotGrowSetAndRemoveAnswerMinusOneAndChangeNothing) {
  DirtyHeap heap;
  // Three failures follow, two sets and one removal, and each shows one box, so three answers are
  // needed.
  AnswerBoxes(3);
  ZQModel zq(NewModel());
  // The first allocation fails: nothing is stored.
  uProp first = TextValue("kept by the caller");
  // The failure is armed after the text has been made. With the text built inside the call below,
  // its own allocation could use up the failure and the store would never see it.
  DirtyHeap::FailNext(1);
  EXPECT_EQ(zq.SetProperty(kProject, first), -1);
  // A refused set does not take the value over, so the text has to be freed here.
  farzfree(first.pszVal);
  EXPECT_EQ(zq.GetPropRecords(), nullptr);
  EXPECT_FALSE(zq.IsDirty());

  // The store works again after a failed first allocation. Three records fill the block, so the
  // next new id needs more room.
  for (LONG id : {kProject, kPurpose, kScope}) ASSERT_GE(zq.SetProperty(id, TextValue("x")), 0);
  // Cleared so that the later check on the dirty mark speaks only of the failing calls.
  zq.ResetDirty();
  // Comparing this pointer afterwards shows that a failed growth keeps the old block with its
  // three records in place.
  const sProp* before = zq.GetPropRecords();
  uProp fourth = TextValue("fourth");
  DirtyHeap::FailNext(1);
  EXPECT_EQ(zq.SetProperty(kSource, fourth), -1);
  farzfree(fourth.pszVal);
  DirtyHeap::FailNext(1);
  // Removing an id without a record needs a new record to note the removal, so it can run out of
  // memory just as a set can.
  EXPECT_EQ(zq.RemoveProperty(kSource), -1);
  EXPECT_EQ(zq.GetPropRecords(), before);
  EXPECT_EQ(zq.GetPropAlloc(), 3);
  EXPECT_EQ(zq.GetPropCount(), 3);
  EXPECT_FALSE(zq.IsDirty());
  uProp v;
  DWORD flags = 0;
  EXPECT_EQ(zq.GetProperty(kSource, v, flags), 1);  // read from the model, not a record
  EXPECT_EQ(flags, DWORD{PROP_LOADED});
  EXPECT_EQ(Boxes().size(), 3u);  // each failure told the user once
}

// ------------------------------------------------------------- text forms

struct TextCase {
  const char* what;
  LONG id;
  LONG type;
  uProp value;
  // The content of the string before the call. It shows whether the formatter replaces the text or
  // leaves it: the long array row turns "old" into its own text, while the empty reference array
  // keeps "kept".
  const char* before;
  std::string text;
  // The answer is 0 only in the rows for invalid types, and even there a text is written, so the
  // caller cannot take 0 to mean an unchanged string.
  int answer;
};

TEST_F(ZQStoreTest, TextFormsOfEachDataType) {
  // These arrays are static because the lambdas that use them capture nothing. The reference array
  // and the identifiers are locals and are captured by reference.
  static POINT points[] = {{10, 20}, {30, 40}};
  static LONG longs[] = {7, -8};
  static ZQBase* noRefs[1] = {nullptr};
  ZQModel zq(NewModel());
  ZQPlainObject font(nullptr, ZQFont::kClassId);
  ZQBase* refs[] = {nullptr, &font};
  // Made from a null GUID pointer. Its text shows sixteen zero bytes, while the second part, 0x1A,
  // still prints as 0000001A.
  PtUCObjectId id(nullptr, 0x1A);
  // The first three fields of a GUID are stored with the low byte first and the last eight bytes
  // in reading order: 78 56 34 12 prints as 12345678, BC 9A as 9ABC, and 01 23 as 0123.
  const BYTE guid[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                         0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  PtUCObjectId some(guid, 0x1A);
  // Each value starts as ZQNullValue and has one member filled in, so the formatter is not handed
  // uninitialised bytes.
  auto v = [](auto fill) {
    uProp u = ZQNullValue();
    fill(u);
    return u;
  };
  // The bool row uses 2 on purpose: it reads TRUE, so the text does not depend on the value being
  // exactly 1.
  const TextCase cases[] = {
      {"bool", 890, DataType::DT_BOOL, v([](uProp& u) { u.bVal = 2; }), "", "TRUE", 1},
      {"bool false", 890, DataType::DT_BOOL, ZQNullValue(), "", "FALSE", 1},
      {"rect", 1102, DataType::DT_RECT, v([](uProp& u) {
         u.rc = {1, 2, 3, 4};
       }),
       "", "(1,2,3,4)", 1},
      {"point", 846, DataType::DT_POINT, v([](uProp& u) {
         u.pt = {-5, 6};
       }),
       "", "(-5,6)", 1},
      {"id", 1312, DataType::DT_LPZQID, v([&](uProp& u) { u.pId = &some; }), "",
       "{12345678-9ABC-DEF0-0123-456789ABCDEF} + 0000001A", 1},
      {"null guid", 1312, DataType::DT_LPZQID, v([&](uProp& u) { u.pId = &id; }), "",
       "{00000000-0000-0000-0000-000000000000} + 0000001A", 1},
      {"byte", 824, DataType::DT_Byte, v([](uProp& u) { u.byVal = 0x2C; }), "", "0x2c", 1},
      {"long", 922, DataType::DT_long, LongValue(-12), "", "-12", 1},
      {"ref", 820, DataType::DT_ref, v([&](uProp& u) { u.pRef = &font; }), "", "XVFont Reference",
       1},
      {"null ref", 820, DataType::DT_ref, ZQNullValue(), "", "NULL Reference", 1},
      {"points", 969, DataType::DT_sPointArray, v([](uProp& u) {
         u.points = {2, points};
       }),
       "",
       "Point Array with 2 members:\r\n                  0: (10,20)\r\n"
       "                  1: (30,40)\r\n",
       1},
      {"longs", 1246, DataType::DT_sLongArray, v([](uProp& u) {
         u.longs = {2, longs};
       }),
       "old", "\r\n***** Long Array header structure 1246 *****\r\n     0: 7\r\n     1: -8\r\n", 1},
      {"refs", 813, DataType::DT_sRefArray, v([&](uProp& u) {
         u.refs = {2, refs};
       }),
       "",
       "\r\n***** Ref Array header structure 813 cnt = 2 *****\r\n     ref 0: NULL Reference\r\n"
       "     1: XVFont Reference\r\n",
       1},
      {"empty refs", 813, DataType::DT_sRefArray, v([](uProp& u) {
         // A count of 0 is a success that writes nothing. A caller who reuses one string for
         // several properties would still see the text of the one before.
         u.refs = {0, noRefs};
       }),
       "kept", "kept", 1},
      {"invalid", 1199, DataType::DT_Invalid, ZQNullValue(), "old",
       "\r\n***** Invalid Data Type 1199 *****", 0},
      {"above 26", 1199, 27, ZQNullValue(), "old", "\r\n***** Invalid Data Type 1199 *****", 0},
  };
  for (const TextCase& c : cases) {
    std::string text = c.before;
    EXPECT_EQ(pm::procdata::FormatPropertyValue(c.id, c.type, c.value, text), c.answer) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
  // Dates and fonts read as the library's own texts of them.
  std::string text;
  // 1e300 has 301 digits before the point, and the point with six decimals adds 7, which makes 308
  // characters. A short fixed buffer could not hold this text.
  uProp huge = ZQNullValue();
  huge.dVal = 1e300;
  EXPECT_EQ(pm::procdata::FormatPropertyValue(1249, DataType::DT_double, huge, text), 1);
  EXPECT_EQ(text.size(), 301u + 7u);  // every digit and ".000000"
  EXPECT_EQ(text.substr(0, 4), "1000");
  uProp date = ZQNullValue();
  date.date = ZQPackDate(2024, 3, 5);
  // The expected text comes from the library call itself, so the test does not depend on how dates
  // are written. The string belongs to the caller and is freed below, as is the font text.
  char* dateText = sht_date_str(2024, 3, 5, 0);
  EXPECT_EQ(pm::procdata::FormatPropertyValue(827, DataType::DT_sDate, date, text), 1);
  EXPECT_EQ(text, dateText);
  farzfree(dateText);
  LOGFONT lf = {};
  lf.lfHeight = -13;
  std::strcpy(lf.lfFaceName, "Face");
  uProp logfont = ZQNullValue();
  logfont.pLogFont = &lf;
  char* fontText = LogfontToStr(&lf);
  EXPECT_EQ(pm::procdata::FormatPropertyValue(878, DataType::DT_LPLOGFONT, logfont, text), 1);
  EXPECT_EQ(text, fontText);
  farzfree(fontText);
}

TEST_F(ZQStoreTest, TextOfStoredValuesGoesThroughTheObjectsOwnRead) {
  ZQPlainObject object(nullptr, ZQUDPCategory::kClassId);
  std::string text = "untouched";
  // With nothing to format the answer is 0 and the string keeps its content, unlike an invalid
  // type, which answers 0 and does write.
  EXPECT_EQ(object.GetPropertyAsText(147, text), 0);  // no value
  EXPECT_EQ(text, "untouched");

  // Arrays handed out as copies are the records' elements, count x their size.
  auto* refs = static_cast<ZQBase**>(farzcalloc(3, sizeof(ZQBase*)));
  ZQPlainObject category(nullptr, ZQUDPCategory::kClassId);
  // Only the last of the three elements is set, and the others are null from farzcalloc. A copy
  // that took fewer bytes than three pointers would lose it.
  refs[2] = &category;
  uProp value = ZQNullValue();
  value.refs = {3, refs};
  ASSERT_GE(object.SetProperty(813, value), 0);
  uProp copy;
  DWORD flags = 0;
  ASSERT_EQ(object.GetProperty(813, copy, flags), 1);
  // The array read back is a fresh block that the caller frees, while refs now belongs to the
  // record and must not be freed here.
  ASSERT_NE(copy.refs.items, refs);
  EXPECT_EQ(copy.refs.count, 3);
  EXPECT_EQ(copy.refs.items[2], &category);
  farzfree(copy.refs.items);
  EXPECT_EQ(object.GetPropertyAsText(813, text), 1);
  EXPECT_NE(text.find("     2: XVUDPCategory Reference\r\n"), std::string::npos);

  uProp bitmap = ZQNullValue();
  // The text gives only the length of the data, 6 for "ABCDEF", and not its bytes.
  bitmap.pszVal = HeapText("ABCDEF");
  ASSERT_GE(object.SetProperty(1276, bitmap), 0);
  EXPECT_EQ(object.GetPropertyAsText(1276, text), 1);
  EXPECT_EQ(text, "Bitmap Data: 6 bytes binary data");

  auto* strs = static_cast<char**>(farzcalloc(2, sizeof(char*)));
  strs[0] = HeapText("one");
  strs[1] = HeapText("two");
  uProp list = ZQNullValue();
  // The list and both strings pass to the record with the accepted set, so none of them is freed
  // here.
  list.strs = {2, strs};
  ASSERT_GE(object.SetProperty(1258, list), 0);
  EXPECT_EQ(object.GetPropertyAsText(1258, text), 1);
  EXPECT_EQ(text, "String Array with 2 members:\r\none\r\ntwo\r\n");
}

// --------------------------------------------------------------- deletion

TEST_F(ZQStoreTest, CheckDeletesRemovesMarkedChildrenLastFirstAndDeepestFirst) {
  // Each object notes its name here when it is deleted. The vector is declared before zq, so it is
  // still there when zq is destroyed at the end of the test.
  std::vector<std::string> removed;
  ZQModel zq(NewModel());
  auto* parent = new ZQPlainObject(&zq, ZQDiagram::kClassId, "parent", &removed);
  ZQPlainObject* child[4];
  for (int i = 0; i < 4; ++i)
    child[i] = new ZQPlainObject(parent, ZQBox::kClassId, "child" + std::to_string(i), &removed);
  auto* grand = new ZQPlainObject(child[1], ZQTextBlock::kClassId, "grand1", &removed);
  new ZQPlainObject(grand, ZQTextBlock::kClassId, "great1", &removed);
  new ZQPlainObject(child[3], ZQTextBlock::kClassId, "grand3a", &removed);
  new ZQPlainObject(child[3], ZQTextBlock::kClassId, "grand3b", &removed);
  // This only sets the mark. The objects stay in the tree and can still be asked, as grand is
  // below, until CheckDeletes runs.
  child[1]->DeleteThisObject(1);
  child[3]->DeleteThisObject(1);
  EXPECT_TRUE(grand->ToDelete());  // the mark covers the subtree

  zq.CheckDeletes(zq.GetXVModel());
  // Siblings go from the last to the first, so child3 comes before child1 and grand3b before
  // grand3a. Children go before their parent, so great1 and grand1 come before child1.
  const std::vector<std::string> expected = {"grand3b", "grand3a", "child3",
                                             "great1",  "grand1",  "child1"};
  EXPECT_EQ(removed, expected);
  // The remaining children close up: child0 and child2 take places 0 and 1, with no null entry
  // where child1 was.
  ASSERT_EQ(parent->GetChildCount(), 2);
  EXPECT_EQ(parent->GetChildArray()[0], child[0]);
  EXPECT_EQ(parent->GetChildArray()[1], child[2]);
}

TEST_F(ZQStoreTest, UnmarkingClearsTheWholeSubtreeAndLeavesItDirty) {
  ZQModel zq(NewModel());
  g_bGeneratingZQModel = 1;
  auto* a = new ZQPlainObject(&zq, ZQDiagram::kClassId);
  auto* b = new ZQPlainObject(a, ZQBox::kClassId);
  g_bGeneratingZQModel = 0;
  EXPECT_TRUE(a->DeleteThisObject(1));
  // The dirty marks are cleared between marking and unmarking, so the ones found afterwards can
  // only come from the unmarking.
  a->ResetDirty();
  b->ResetDirty();
  EXPECT_TRUE(a->DeleteThisObject(0));
  for (ZQBase* o : {static_cast<ZQBase*>(a), static_cast<ZQBase*>(b)}) {
    EXPECT_FALSE(o->ToDelete());
    EXPECT_TRUE(o->IsDirty());
  }
  // The walk finds nothing marked, so a keeps its place under the model.
  zq.CheckDeletes(zq.GetXVModel());
  EXPECT_EQ(zq.GetChildCount(), 1);
  // A model is never deleted, also through the base's call: nothing marked.
  EXPECT_FALSE(static_cast<ZQBase&>(zq).DeleteThisObject(TRUE));
  EXPECT_FALSE(zq.ToDelete());
  // Marking an object covers its subtree, so a refusal must leave the children alone too.
  // Otherwise the next CheckDeletes would empty a model that answered FALSE.
  for (ZQBase* o : zq.GetChildArray()) EXPECT_FALSE(o->ToDelete());
}

TEST_F(ZQStoreTest, DeletedObjectsLeaveTheOriginMap) {
  ZQModel zq(NewModel());
  auto* a = new ZQPlainObject(&zq, ZQDiagram::kClassId);
  a->Register();
  // A copy and not the pointer, because a is gone after CheckDeletes and its identifier with it.
  const PtUCObjectId id = *a->GetOriginId();
  ASSERT_EQ(zq.GetObjectFromOriginID(id), a);
  a->DeleteThisObject(1);
  zq.CheckDeletes(zq.GetXVModel());
  EXPECT_EQ(zq.GetObjectFromOriginID(id), nullptr);
}

TEST_F(ZQStoreTest, ValidationStopsAtAnInvalidChildAndClearingWalksTheValidated) {
  ZQModel zq(NewModel());
  auto* a = new ZQPlainObject(&zq, ZQDiagram::kClassId);
  new ZQPlainObject(a, ZQBox::kClassId);
  // Besides answering, IsValid leaves ZQ_VALIDATED set on the object, and it stays until
  // ClearValidFlags takes it away.
  EXPECT_EQ(a->IsValid(), 1);
  EXPECT_TRUE(a->GetFlags() & ZQ_VALIDATED);
  EXPECT_EQ(a->ClearValidFlags(), 1);
  EXPECT_FALSE(a->GetFlags() & ZQ_VALIDATED);
  // The commit order follows from the class: 4 for a diagram, 5 for the model, and -1 for a class
  // id that has no order.
  EXPECT_EQ(a->GetCommitOrder(), 4);
  EXPECT_EQ(zq.GetCommitOrder(), 5);
  EXPECT_EQ(ZQBase::GetCommitOrder(ZQClassIdOfNumber(1)), -1);
}

// ------------------------------------------------------------ value checks

TEST_F(ZQStoreTest, SharedValueChecks) {
  auto byte = [](BYTE b) {
    uProp u = ZQNullValue();
    u.byVal = b;
    return u;
  };
  // In these samples the accepted bytes have their two lowest bits clear, and the refused ones
  // have the lowest bit set: 0x0C passes and 0x0D does not.
  for (BYTE ok : {0x00, 0x04, 0x0C, 0x44, 0x3C})
    EXPECT_EQ(IsDrawStyleByte(byte(ok)), 1) << static_cast<int>(ok);
  for (BYTE bad : {0x05, 0x0D, 0x07, 0x3F})
    EXPECT_EQ(IsDrawStyleByte(byte(bad)), 0) << static_cast<int>(bad);

  // Both bounds belong to the range: -1 passes for -1 to 3, while 4 is one too many.
  EXPECT_EQ(IsLongInRange(LongValue(-1), -1, 3), 1);
  EXPECT_EQ(IsLongInRange(LongValue(4), -1, 3), 0);
  EXPECT_EQ(IsByteInRange(byte(200), 0, 199), 0);

  ZQPlainObject font(nullptr, ZQFont::kClassId), color(nullptr, ZQColor::kClassId),
      activity(nullptr, ZQActivity::kClassId), junction(nullptr, ZQJunction::kClassId),
      border(nullptr, ZQBorder::kClassId, {}, nullptr, 7);
  EXPECT_EQ(IsNullOrFontRef(RefValue(nullptr)), 1);
  EXPECT_EQ(IsNullOrFontRef(RefValue(&font)), 1);
  EXPECT_EQ(IsNullOrFontRef(RefValue(&color)), 0);
  EXPECT_EQ(IsNullOrColorRef(RefValue(&color)), 1);
  // A junction is not accepted where an activity is asked for, but it does count as a base
  // activity. The two checks cannot stand in for each other.
  EXPECT_EQ(IsNullOrActivityRef(RefValue(&junction)), 0);
  EXPECT_EQ(IsNullOrBaseActivityRef(RefValue(&junction)), 1);
  EXPECT_EQ(IsNullOrBaseActivityRef(RefValue(&font)), 0);
  // A border has to match in class and in number: this one was made with 7, so asking for 8
  // refuses it.
  EXPECT_EQ(IsNullOrBorderRef(RefValue(&border), 7), 1);
  EXPECT_EQ(IsNullOrBorderRef(RefValue(&border), 8), 0);

  // The page checks read these two globals. The limits themselves are still on the page, and
  // positions start at 10: (10,50) passes, x = 9 is too small and y = 51 too large.
  g_lZQPageLimitX = 100;
  g_lZQPageLimitY = 50;
  EXPECT_EQ(IsXYInPage(10, 50), 1);
  EXPECT_EQ(IsXYInPage(9, 20), 0);
  EXPECT_EQ(IsXYInPage(100, 51), 0);
  uProp rect = ZQNullValue();
  rect.rc = {10, 10, 100, 50};
  EXPECT_EQ(IsRectInPage(rect), 1);
  rect.rc.right = 101;
  EXPECT_EQ(IsRectInPage(rect), 0);
  // The reset also drops the page limits. (10,10), a corner of the rectangle accepted above, is
  // now refused, so the limits have to be set again before positions can be checked.
  pm::procdata::ResetObjectApi();
  EXPECT_EQ(IsXYInPage(10, 10), 0);
}

TEST_F(ZQStoreTest, TextCommitsMoveTheTextIntoTheField) {
  char* field = HeapText("old");
  sProp record{914, PROP_CHANGED, TextValue("new")};
  // Kept to compare addresses: the commit hands this very block to the field and sets the record's
  // pointer to null, so the text has one owner.
  char* text = record.value.pszVal;
  CommitTextProp(record, &field);
  EXPECT_EQ(field, text);
  EXPECT_EQ(record.state, DWORD{PROP_LOADED});
  EXPECT_EQ(record.value.pszVal, nullptr);
  // The field already holding the record's text keeps it.
  record.value.pszVal = field;
  // Field and record point to the same block here. Freeing the field's old text first would
  // destroy the text being stored, so this case must leave the block alone.
  CommitTextProp(record, &field);
  EXPECT_STREQ(field, "new");

  char* source = HeapText("moved");
  MoveText(&field, &source);
  EXPECT_STREQ(field, "moved");
  EXPECT_EQ(source, nullptr);
  // With a null source the field keeps its text. A plain assignment would have cleared it.
  MoveText(&field, &source);  // nothing to move
  EXPECT_STREQ(field, "moved");

  record = {914, PROP_CHANGED, ZQNullValue()};
  record.value.pszVal = field;  // the same text in both: freed once
  // Both pointers name one block, so a clear that freed each in turn would free it twice.
  // Afterwards the field is null and the record has id 0 and state PROP_FREE.
  ClearTextProp(record, &field);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(record.id, 0);
  EXPECT_EQ(record.state, DWORD{PROP_FREE});
}

TEST_F(ZQStoreTest, DeferredDeletionsGrowByTenAndTheResetEmptiesThem) {
  // Twenty-five entries cross two growth steps of ten. The last one, key 24 with arg 124, shows
  // that the entries are in order after them.
  for (LONG i = 0; i < 25; ++i) ASSERT_EQ(AddDeferredDelete(7, 7, i, 100 + i), 1);
  LONG count = 0;
  const ZQDeferredDelete* list = ZQGetDeferredDeletes(count);
  ASSERT_EQ(count, 25);
  EXPECT_EQ(list[24].key, 24);
  EXPECT_EQ(list[24].arg, 124);
  EXPECT_EQ(list[24].kind, 7);
  // After the reset the list is a null pointer with count 0, so the pointer fetched above must not
  // be read any more. The reset also lowers the generating flag.
  pm::procdata::ResetProcData();
  EXPECT_EQ(ZQGetDeferredDeletes(count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(g_bGeneratingZQModel, 0);
}

// ----------------------------------------------------------- virtual slots

// The virtual table index of a member (Itanium C++ ABI: a pointer to a
// virtual member holds 1 + its byte offset in the table).
template <typename F>
std::ptrdiff_t Slot(F member) {
  // Holds the layout the reading below relies on: a pointer to a member function is two words, and
  // the first one tells about the virtual table.
  static_assert(sizeof(F) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t words[2];
  // The bytes are copied because the language has no cast from a pointer to member to an integer.
  std::memcpy(words, &member, sizeof words);
  // With pointers of 8 bytes, a first word of 17 gives (17 - 1) / 8 = 2, the first slot after the
  // destructors.
  return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}

// The list below is the expected order of declaration. A virtual function added in between shifts
// those after it and fails from that index on. Overloaded functions need the cast to say which
// overload is meant.
TEST_F(ZQStoreTest, TheVirtualOperationsKeepTheirSlotOrder) {
  // Slots 0 and 1 are the two destructor entries.
  const std::ptrdiff_t slots[] = {
      Slot(&ZQBase::GetZQID),
      Slot(&ZQBase::PValueIsValid),
      Slot(&ZQBase::Commit),
      Slot(static_cast<bool (ZQBase::*)(int)>(&ZQBase::DeleteThisObject)),
      Slot(&ZQBase::ToDelete),
      Slot(&ZQBase::DeleteArdelObject),
      Slot(&ZQBase::CheckDeletes),
      Slot(&ZQBase::GetPropertyAsText),
      Slot(&ZQBase::GetOwner),
      Slot(&ZQBase::GetModel),
      Slot(&ZQBase::GetProperty),
      Slot(&ZQBase::SetProperty),
      Slot(&ZQBase::RemoveProperties),
      Slot(&ZQBase::RemovePropertiesRecurse),
      Slot(static_cast<const LONG* (ZQBase::*)()>(&ZQBase::GetValidPropertyTypes)),
      Slot(static_cast<LONG (ZQBase::*)()>(&ZQBase::GetValidPropertyCount)),
      Slot(static_cast<LONG (ZQBase::*)()>(&ZQBase::GetCommitOrder)),
      Slot(&ZQBase::GetObjectType),
      Slot(&ZQBase::IsValid),
      Slot(&ZQBase::ClearValidFlags),
  };
  for (std::size_t i = 0; i < std::size(slots); ++i)
    EXPECT_EQ(slots[i], 2 + static_cast<std::ptrdiff_t>(i)) << i;
  // Twenty operations start at slot 2, so the last one sits in slot 21, and the first virtual
  // function that the application adds must be in slot 22.
  const std::ptrdiff_t last = 2 + static_cast<std::ptrdiff_t>(std::size(slots)) - 1;
  // The refusals of the model, its palette, the defaults and the
  // application take the base's slot (they override it, never hide it).
  const std::ptrdiff_t remove = slots[3];
  // An override with another signature would hide the base's function and get a slot of its own,
  // and a call through a ZQBase pointer would then miss the refusal.
  EXPECT_EQ(Slot(&ZQModel::DeleteThisObject), remove);
  EXPECT_EQ(Slot(&ZQPalette::DeleteThisObject), remove);
  EXPECT_EQ(Slot(&ZQNewModelDefaults::DeleteThisObject), remove);
  EXPECT_EQ(Slot(&ZQApplication::DeleteThisObject), remove);
  EXPECT_EQ(Slot(&ZQApplication::GetNewModelDefaultObject), last + 1);
}

TEST_F(ZQStoreTest, StoredIdentifiersOfReferencesTurnIntoTheirObjects) {
  ZQModel zq(NewModel());
  auto* target = new ZQPlainObject(&zq, ZQFont::kClassId);
  target->Register();
  auto* holder = new ZQPlainObject(&zq, ZQBox::kClassId);
  auto* child = new ZQPlainObject(holder, ZQTextBlock::kClassId);
  uProp ref = ZQNullValue();
  // Until TransGIDs has run, the pointer member carries an identifier dressed as an object
  // pointer. It must not be used as a ZQBase before that.
  ref.pRef = reinterpret_cast<ZQBase*>(new PtUCObjectId(*target->GetOriginId()));
  ASSERT_GE(child->SetProperty(899, ref), 0);  // ZQObjectFontReference
  auto* refs = static_cast<ZQBase**>(farzcalloc(2, sizeof(ZQBase*)));
  refs[0] = reinterpret_cast<ZQBase*>(new PtUCObjectId(Id(3)));  // no such object
  refs[1] = reinterpret_cast<ZQBase*>(new PtUCObjectId(*target->GetOriginId()));
  uProp list = ZQNullValue();
  list.refs = {2, refs};
  ASSERT_GE(holder->SetProperty(813, list), 0);
  // The call is made on the holder, yet the child's property is translated as well, so the walk
  // covers the subtree.
  holder->TransGIDs(&zq);
  uProp v;
  DWORD flags = 0;
  ASSERT_EQ(child->GetProperty(899, v, flags), 1);
  EXPECT_EQ(v.pRef, target);
  // An identifier that matches no object becomes null and keeps its place, so target is still at
  // index 1. The change shows through refs because the record holds that very array.
  EXPECT_EQ(refs[0], nullptr);
  EXPECT_EQ(refs[1], target);
}

}  // namespace
}  // namespace pm::test
