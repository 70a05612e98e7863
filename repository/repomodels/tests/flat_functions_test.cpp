// The flat function set called as a client program calls it: handles,
// objects, typed buffers, report-definition pieces, the log reports'
// table, rows and filter, in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/report_def.h"
#include "repository/repocore/tests/base_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/tests/server_operation_scope.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/log_reports.h"

namespace repocore_test {
namespace {

class FlatFunctionsTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    CQNObject::SetCurrentClassFactory(&factory);
  }
  void TearDown() override {
    CQNObject::SetCurrentClassFactory(nullptr);
    RepoCoreTest::TearDown();
  }
  std::size_t Boxes() const { return box->Calls().size(); }
  CQNClassFactory factory;
};

TEST_F(FlatFunctionsTest, HandleZeroAnswersQuietlyWhereThePartSaysAndReportsElsewhere) {
  EXPECT_EQ(QNSessionId(0), 0u);
  EXPECT_EQ(QNSessionTimings(0), 0);
  EXPECT_STREQ(QNObjectName(0), "");
  EXPECT_STREQ(QNObjectClass(0), "");
  EXPECT_STREQ(QNDecode(0, "Class", 1), "");
  EXPECT_EQ(Boxes(), 0u) << "no message for these";

  ExpectBoxes(2);
  EXPECT_EQ(QNObjectClose(0), 14);
  EXPECT_EQ(QNObjectOpen(0, 0), 14);
  ASSERT_EQ(Boxes(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "Invalid object handle 0x0");
  EXPECT_EQ(box->Calls()[1].text, "Invalid object handle 0x0");
}

TEST_F(FlatFunctionsTest, ADroppedObjectsHandleFindsNothingAndNoMemoryIsRead) {
  auto* object = new TestObject(7, "Gone");
  const DWORD handle = object->GetHandle();
  ASSERT_NE(handle, 0u);
  EXPECT_STREQ(QNObjectName(handle), "Gone");
  object->Drop();  // freed: under AddressSanitizer any read below would fail
  // Each finds no object and says so once.
  ExpectBoxes(5);
  EXPECT_EQ(QNObjectClose(handle), 14);
  EXPECT_EQ(QNObjectOpen(handle, 0), 14);
  EXPECT_STREQ(QNObjectName(handle), "");
  EXPECT_EQ(QNSessionId(handle), 0u);  // a repository handle that is gone: 0, reported once more
  EXPECT_EQ(QNObjectId(handle), 0u);
  EXPECT_EQ(Boxes(), 5u);
}

TEST_F(FlatFunctionsTest, ListsObjectsAndCreatesFollowTheGuards) {
  auto repository = MakeRepository("Repo");
  DWORD list = 99;
  EXPECT_EQ(QNListObjectAllocate("Thing", nullptr, &list), 0);
  ASSERT_NE(list, 0u);
  EXPECT_STREQ(QNObjectName(list), "");
  EXPECT_STREQ(QNObjectClass(list), "List");
  auto* member = new TestObject(7, "m", CQNObject::Deref(list, kAnyClass));
  EXPECT_EQ(QNObjectSize(list), 1);

  // A repository does not count as a list: 22 and the list is unchanged.
  EXPECT_EQ(QNListAppend(repository->GetHandle(), list), 22);
  EXPECT_EQ(QNListAppend(list, repository->GetHandle()), 22);
  EXPECT_EQ(QNObjectSize(list), 1);
  EXPECT_EQ(Boxes(), 0u);

  // Without a member class: reported, 0 and no list.
  ExpectBoxes(1);
  DWORD none = 5;
  EXPECT_EQ(QNListObjectAllocate(nullptr, "Named", &none), 0);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(LastBoxText(), "Internal Error. Missing class name or context in QNListObjectAllocate");

  // Report definitions are not made by QNObjectCreate.
  ExpectBoxes(1);
  DWORD made = 7;
  EXPECT_EQ(QNObjectCreate("R", "Report Definition", 0, 0, &made, nullptr), 3);
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(LastBoxText(), "Invalid Quillon Object Class Report Definition");
  EXPECT_EQ(Boxes(), 2u);

  // An object that is no repository, library or model is only dropped.
  auto* area = new TestObject(38, "Area", nullptr, 12, "Subject Area");
  const DWORD areaHandle = area->GetHandle();
  EXPECT_EQ(QNObjectDelete(areaHandle), 0);
  EXPECT_FALSE(CQNObject::IsValidObject(areaHandle));
  ExpectBoxes(1);
  EXPECT_EQ(QNObjectDelete(areaHandle), 0) << "a dead handle answers 0 at once";

  member->Drop();
  QNObjectDrop(list);
}

TEST_F(FlatFunctionsTest, DesignationAndFindInContextFillWhatTheCallerGives) {
  auto* holder = new BaseContainer(20, "Ctx");
  BaseContainer& context = *holder;
  auto* a = new TestObject(7, "A long enough name", &context);
  auto* b = new TestObject(7, "Second", &context);
  for (int n : {1, 2, 8, 64}) {
    std::vector<char> buffer(static_cast<std::size_t>(n), 'x');
    const int length = QNObjectDesignation(a->GetHandle(), buffer.data(), n, 0);
    EXPECT_LE(length, n - 1) << n;
    EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(length)) << n;
  }
  char big[128];
  EXPECT_GT(QNObjectDesignation(a->GetHandle(), big, sizeof big, 0), 0);

  const HRTM table = QNFindInContext(context.GetHandle(), 7);
  ASSERT_NE(table, 0u);
  EXPECT_STREQ(rtm_name(table), "QNFindInContext");
  ASSERT_EQ(rtm_get_nrows(table), 2u);
  EXPECT_EQ(rtm_col_index(table, "Handle"), 0);
  EXPECT_EQ(rtm_col_index(table, "Name"), 1);
  std::vector<std::string> names;
  for (DWORD i = 0; i < 2; ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    const DWORD handle = static_cast<DWORD>(rtm_row_val(0, row).AsLong());
    EXPECT_TRUE(handle == a->GetHandle() || handle == b->GetHandle());
    names.emplace_back(rtm_row_val(1, row).AsText());
  }
  rtm_delete(table);
  EXPECT_NE(std::find(names.begin(), names.end(), "Second"), names.end());
  EXPECT_EQ(QNFindInContext(context.GetHandle(), 9), 0u) << "no member of the class: no table";
  auto* empty = new BaseContainer(20, "Empty");
  EXPECT_EQ(QNFindInContext(empty->GetHandle(), 7), 0u);
  a->Drop();
  b->Drop();
  empty->Drop();
  holder->Drop();
}

TEST_F(FlatFunctionsTest, TypedBuffersFollowTypeLengthAndRoom) {
  struct Case {
    LONG value;
    int type;
    WORD length;
    TVRRC rc;
    const char* text;  // for type 2
  };
  const Case cases[] = {
      {12345, 2, 5, 29, ""},     {12345, 2, 6, 0, "12345"}, {-7, 2, 3, 0, "-7"},
      {12345, 1, 3, 0, nullptr}, {258, 1, 2, 0, nullptr},   {9, 6, 4, 28, nullptr},
      {1, 1, 0, 2, nullptr},
  };
  for (const Case& c : cases) {
    BYTE buffer[8];
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(PutIntValue(c.value, c.type, c.length, buffer), c.rc) << c.value << "/" << c.length;
    if (c.text != nullptr && c.rc == 0) {
      EXPECT_STREQ(reinterpret_cast<char*>(buffer), c.text);
    }
    if (c.type == 1 && c.length == 3) {
      EXPECT_EQ(buffer[0] | buffer[1] | buffer[2], 0) << "length 3 stays zero";
      EXPECT_EQ(buffer[3], 0xAA) << "nothing beyond the length";
    }
  }
  EXPECT_EQ(PutIntValue(1, 1, 4, nullptr), 2);
  const BYTE two[2] = {0x02, 0x01};
  EXPECT_EQ(GetIntValue(1, 2, two), 258);
  EXPECT_EQ(GetIntValue(2, 2, "12"), -1);
  EXPECT_EQ(GetIntValue(1, 3, two), -1);
  EXPECT_EQ(GetIntValue(1, 4, nullptr), -1);

  auto* object = new TestObject(7, "Held");
  BYTE pointer[4] = {};
  ASSERT_EQ(PutPointerValue(object->GetHandle(), 6, 4, pointer), 0);
  DWORD back = 0;
  ASSERT_EQ(GetPointerValue(6, 4, pointer, &back), 0);
  EXPECT_EQ(back, object->GetHandle());
  EXPECT_STREQ(QNObjectName(back), "Held");
  char text[12];
  ASSERT_EQ(PutPointerValue(object->GetHandle(), 2, sizeof text, text), 0);
  char expected[12];
  std::snprintf(expected, sizeof expected, "%lx", static_cast<unsigned long>(object->GetHandle()));
  EXPECT_STREQ(text, expected);
  BYTE wide[8] = {};
  EXPECT_EQ(PutPointerValue(object->GetHandle(), 1, 8, wide), 29);
  EXPECT_EQ(PutPointerValue(object->GetHandle(), 2, 1, text), 29);
  EXPECT_EQ(GetPointerValue(2, 4, pointer, &back), 28);
  EXPECT_EQ(GetPointerValue(1, 4, nullptr, &back), 0);
  EXPECT_EQ(back, 0u);
  object->Drop();
}

TEST_F(FlatFunctionsTest, ADefinitionIsCutAfterItsLastNonBlankWithinTheLongestArgument) {
  using Pieces = std::vector<std::string>;
  const std::string exact(250, 'a');
  EXPECT_EQ(CQNReportDef::SplitDefinition(exact, 250), Pieces{exact});
  EXPECT_EQ(CQNReportDef::SplitDefinition(exact + "b", 250), (Pieces{exact, "b"}));
  // Blanks at 248 and 249 (the maximum - 1): they begin the next piece.
  const std::string blanks = std::string(248, 'a') + "  bbb";
  EXPECT_EQ(CQNReportDef::SplitDefinition(blanks, 250), (Pieces{std::string(248, 'a'), "  bbb"}));
  EXPECT_EQ(CQNReportDef::SplitDefinition(std::string(260, ' '), 250),
            (Pieces{std::string(250, ' '), std::string(10, ' ')}));
  EXPECT_EQ(CQNReportDef::SplitDefinition("", 250), Pieces{""});
  // The pieces put together give the text back.
  std::string text;
  for (int i = 0; i < 900; ++i) text += (i % 7 == 0) ? ' ' : static_cast<char>('a' + i % 26);
  std::string joined;
  for (const std::string& p : CQNReportDef::SplitDefinition(text, 250)) {
    EXPECT_LE(p.size(), 250u);
    joined += p;
  }
  EXPECT_EQ(joined, text);
}

TEST_F(FlatFunctionsTest, TheDefinitionIsSentPieceByPieceThroughTheGate) {
  // Notes the procedures and the definition's pieces; a new definition gets
  // id 41.
  struct Gate : pm::repocore::BuiltServerOperations {
    std::vector<std::string> calls;
    std::vector<std::string> pieces;
    TVRRC call(const char* name, int*,
               std::vector<pm::repocore::ServerCallParam>& params) override {
      calls.emplace_back(name);
      if (std::strcmp(name, "qn_ReportProp_New") == 0 && params.size() == 4)
        pieces.emplace_back(static_cast<const char*>(params[3].address),
                            static_cast<std::size_t>(params[3].length));
      if (std::strcmp(name, "qn_ReportDef_New") == 0) *static_cast<LONG*>(params[2].address) = 41;
      return TVRRC{0};
    }
  } gate;
  ServerOperationScope serving(gate);
  std::vector<std::string>& calls = gate.calls;
  std::vector<std::string>& pieces = gate.pieces;
  auto* made = new CQNReportDef("Def", nullptr, 0);
  CQNReportDef& definition = *made;
  const std::string text = std::string(251, 'x');
  ASSERT_EQ(
      definition.SetProperty("MiscDefinition", 2, static_cast<WORD>(text.size()), text.c_str()), 0);
  ASSERT_EQ(definition.ServerCreate(), 0);
  EXPECT_EQ(definition.GetId(), 41u);
  EXPECT_EQ(calls, (std::vector<std::string>{"qn_ReportDef_New", "qn_ReportProp_New",
                                             "qn_ReportProp_New"}));
  EXPECT_EQ(pieces, (std::vector<std::string>{std::string(250, 'x'), "x"}));

  calls.clear();
  pieces.clear();
  auto* empty = new CQNReportDef("Empty", nullptr, 0);
  ASSERT_EQ(empty->ServerCreate(), 0);
  EXPECT_EQ(pieces, std::vector<std::string>{""}) << "an empty definition is one empty piece 0";
  pm::repocore::SetServerOperationHost(nullptr);
  made->Drop();
  empty->Drop();
}

// --- The log reports' table, rows and filter --------------------------------------------------

HRTM EntryTable() {
  HRTM t = rtm_create("Entries", 0, 10);
  rtm_col_add(t, RTM_COL_LONG, "Sequence");
  rtm_col_add(t, RTM_COL_TIME, "TraceTime");
  rtm_col_add(t, RTM_COL_LONG, "SessionId");
  rtm_col_add(t, RTM_COL_SHORT, "EventId");
  rtm_col_add(t, RTM_COL_LONG, "ObjectId");
  rtm_col_add(t, RTM_COL_LONG, "ContainerId");
  rtm_col_add(t, RTM_COL_LONG, "UserId");
  rtm_col_add(t, RTM_COL_LONG, "Tag1");
  rtm_col_add(t, RTM_COL_LONG, "Tag2");
  rtm_col_add(t, RTM_COL_STRING, "Value");
  for (int c = 2; c < 10; ++c) rtm_col_init_null(t, c);
  return t;
}

struct Entry {
  LONG sequence;
  LONG seconds;  // since 2026-01-01 00:00:00
  LONG event;
  LONG object;  // 0: null
  LONG user;    // 0: null
  LONG tag1 = -1, tag2 = -1;
  const char* value = nullptr;
};

HRTMROW AddEntry(HRTM t, const Entry& e) {
  const HRTMROW row = rtm_row_add(t);
  rtm_row_set(t, row, 0, RtmValue::Number(e.sequence));
  RtmTime when;
  when.tm_year = 126;
  when.tm_mon = 0;
  when.tm_mday = 1 + e.seconds / 86400;
  when.tm_hour = e.seconds % 86400 / 3600;
  when.tm_min = e.seconds % 3600 / 60;
  when.tm_sec = e.seconds % 60;
  rtm_row_set(t, row, 1, RtmValue::Time(&when));
  rtm_row_set(t, row, 2, RtmValue::Number(1));
  rtm_row_set(t, row, 3, RtmValue::Number(e.event));
  if (e.object != 0) rtm_row_set(t, row, 4, RtmValue::Number(e.object));
  rtm_row_set(t, row, 5, RtmValue::Number(0));
  if (e.user != 0) rtm_row_set(t, row, 6, RtmValue::Number(e.user));
  if (e.tag1 >= 0) rtm_row_set(t, row, 7, RtmValue::Number(e.tag1));
  if (e.tag2 >= 0) rtm_row_set(t, row, 8, RtmValue::Number(e.tag2));
  if (e.value != nullptr) rtm_row_set(t, row, 9, RtmValue::Text(e.value));
  return row;
}

constexpr LONG kJan1 = 1767225600;  // 2026-01-01 00:00:00 UTC

TEST_F(FlatFunctionsTest, TheLogTableHasItsEighteenColumnsInEachOrder) {
  const char* firsts[3][3] = {{"TraceTime", "User", "Session"},
                              {"User", "Session", "TraceTime"},
                              {"Object Class", "~Object Name", "Log Name"}};
  for (int order = 0; order < 3; ++order) {
    const HRTM log = pm::repomodels::CreateTraceLogRTM(order);
    ASSERT_EQ(rtm_get_ncols(log), 18) << order;
    EXPECT_STREQ(rtm_name(log), "Log");
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(rtm_col_name(log, i), firsts[order][i]) << order;
    EXPECT_STREQ(rtm_col_name(log, 17), "~User Id");
    EXPECT_EQ(rtm_col_type(log, rtm_col_index(log, "TraceTime")), RTM_COL_TIME);
    EXPECT_EQ(rtm_col_type(log, rtm_col_index(log, "~Object Class Id")), RTM_COL_SHORT);
    EXPECT_EQ(rtm_col_type(log, rtm_col_index(log, "~#-1Object Id")), RTM_COL_LONG);
    const HRTMROW row = rtm_row_add(log);
    EXPECT_TRUE(rtm_is_null(rtm_col_index(log, "User"), row)) << "columns start null";
    EXPECT_FALSE(rtm_is_null(rtm_col_index(log, "Event"), row));
    rtm_delete(log);
  }
}

TEST_F(FlatFunctionsTest, EntriesAreDescribedAndLookedUp) {
  HRTM classes = MakeNamedTable("Classes", "ClassId", "ClassName", 3, "Class ");
  HRTM events = rtm_create("Events", 0, 2);
  rtm_col_add(events, RTM_COL_SHORT, "EventId");
  rtm_col_add(events, RTM_COL_STRING, "EventName");
  const char* names[] = {"Update physical property", "Note", "Create"};
  for (int i = 0; i < 3; ++i) {
    const HRTMROW r = rtm_row_add(events);
    rtm_row_set(events, r, 0, RtmValue::Number(i + 1));
    rtm_row_set(events, r, 1, RtmValue::Text(names[i]));
  }
  HRTM props = MakeNamedTable("Props", "PropertyId", "PropertyName", 2, "Prop ");
  HRTM users = MakeNamedTable("Users", "ServerUserId", "ObjectName", 2, "user");
  HRTM objects = rtm_create("Objects", 0, 4);
  rtm_col_add(objects, RTM_COL_LONG, "ObjectId");
  rtm_col_add(objects, RTM_COL_SHORT, "ClassId");
  rtm_col_add(objects, RTM_COL_STRING, "ObjectName");
  rtm_col_add(objects, RTM_COL_LONG, "ContainerId");
  const HRTMROW o = rtm_row_add(objects);
  rtm_row_set(objects, o, 0, RtmValue::Number(500));
  rtm_row_set(objects, o, 1, RtmValue::Number(2));
  rtm_row_set(objects, o, 2, RtmValue::Text("Model A"));
  rtm_row_set(objects, o, 3, RtmValue::Number(0));

  HRTM entries = EntryTable();
  AddEntry(entries, {1, 0, 1, 500, 1, 2, -1, nullptr});  // cleared
  AddEntry(entries, {2, 1, 1, 500, 2, 1, 77, nullptr});  // set to 77
  AddEntry(entries, {3, 2, 1, 500, 1, 1, -1, "blue"});   // set to 'blue'
  AddEntry(entries, {4, 3, 2, 0, 1, -1, -1, "A note"});  // note
  AddEntry(entries, {5, 4, 3, 999, 1});                  // unknown object

  TRACE_FILTER record;
  record.classes = classes;
  record.events = events;
  record.physicalProperties = props;
  record.users = users;
  record.traceObjects = objects;
  const HRTM log = pm::repomodels::CreateTraceLogRTM(0);
  ExpectBoxes(1);
  ASSERT_EQ(pm::repomodels::FillTraceLogRTM(log, entries, &record), 0);
  EXPECT_EQ(LastBoxText(), "Internal error. Unknown object id 999  occurs in log entry 5\n");
  ASSERT_EQ(rtm_get_nrows(log), 5u) << "the unknown object's entry stays";
  const int description = rtm_col_index(log, "Description");
  auto text = [&](DWORD n, int col) -> std::string {
    const HRTMROW row = rtm_nth_row(log, n);
    return rtm_is_null(col, row) ? std::string("<null>") : rtm_row_val(col, row).AsText();
  };
  EXPECT_EQ(text(0, description), "Physical property 'Prop 2' cleared");
  EXPECT_EQ(text(1, description), "Physical property 'Prop 1' set to 77");
  EXPECT_EQ(text(2, description), "Physical property 'Prop 1' set to 'blue'");
  EXPECT_EQ(text(3, description), "A note");
  EXPECT_EQ(text(4, description), "<null>");
  EXPECT_EQ(text(0, rtm_col_index(log, "Event")), "Update physical property");
  EXPECT_EQ(text(1, rtm_col_index(log, "User")), "user2");
  EXPECT_EQ(text(0, rtm_col_index(log, "Object Class")), "Class 2");
  EXPECT_EQ(text(0, rtm_col_index(log, "Log Name")), "Model A");
  EXPECT_EQ(text(4, rtm_col_index(log, "Object Class")), "<null>") << "no object columns";
  EXPECT_EQ(rtm_row_val(rtm_col_index(log, "~#-1Object Id"), rtm_nth_row(log, 4)).AsLong(), 999);
  for (HRTM t : {log, entries, classes, events, props, users, objects}) rtm_delete(t);
}

TEST_F(FlatFunctionsTest, TheFilterKeepsTheRangeEndsAndChecksOnlyTheFirstOfARun) {
  HRTM entries = EntryTable();
  const HRTMROW before = AddEntry(entries, {1, 9, 1, 5, 1});
  const HRTMROW first = AddEntry(entries, {2, 10, 1, 5, 1});
  const HRTMROW last = AddEntry(entries, {3, 20, 1, 5, 1});
  const HRTMROW after = AddEntry(entries, {4, 21, 1, 5, 1});
  const HRTMROW noUser = AddEntry(entries, {5, 15, 1, 0, 0});

  TRACE_CRITERIA criteria;
  criteria.fromTime = kJan1 + 10;
  criteria.toTime = kJan1 + 20;
  TRACE_FILTER record;
  record.criteria = &criteria;
  EXPECT_EQ(pm::repomodels::FilterTraceRow(before, &record), 0);
  EXPECT_EQ(pm::repomodels::FilterTraceRow(first, &record), 1);
  EXPECT_EQ(pm::repomodels::FilterTraceRow(last, &record), 1);
  EXPECT_EQ(pm::repomodels::FilterTraceRow(after, &record), 0);
  record.order = 1;
  EXPECT_EQ(pm::repomodels::FilterTraceRow(noUser, &record), 0) << "by user needs a user";
  record.order = 0;
  EXPECT_EQ(pm::repomodels::FilterTraceRow(noUser, &record), 1);

  // Class criteria: object 5 is of class 3 (listed). The next entry on the
  // same object is taken at once, even after its class row changed.
  HRTM objects = rtm_create("Objects", 0, 4);
  rtm_col_add(objects, RTM_COL_LONG, "ObjectId");
  rtm_col_add(objects, RTM_COL_SHORT, "ClassId");
  rtm_col_add(objects, RTM_COL_STRING, "ObjectName");
  rtm_col_add(objects, RTM_COL_LONG, "ContainerId");
  const HRTMROW o = rtm_row_add(objects);
  rtm_row_set(objects, o, 0, RtmValue::Number(5));
  rtm_row_set(objects, o, 1, RtmValue::Number(3));
  const SHORT classes[] = {3};
  TRACE_CRITERIA byClass;
  byClass.classCount = 1;
  byClass.classes = classes;
  record.criteria = &byClass;
  record.traceObjects = objects;
  EXPECT_EQ(pm::repomodels::FilterTraceRow(first, &record), 1);
  EXPECT_EQ(record.lastObjectId, 5u);
  rtm_row_set(objects, o, 1, RtmValue::Number(4));
  EXPECT_EQ(pm::repomodels::FilterTraceRow(last, &record), 1) << "a run is checked once";
  record.lastObjectId = 0;
  EXPECT_EQ(pm::repomodels::FilterTraceRow(last, &record), 0);
  EXPECT_EQ(pm::repomodels::FilterTraceRow(noUser, &record), 0) << "no object under class criteria";
  // Without criteria every entry is kept.
  record.criteria = nullptr;
  EXPECT_EQ(pm::repomodels::FilterTraceRow(before, &record), 1);
  rtm_delete(entries);
  rtm_delete(objects);
}

}  // namespace
}  // namespace repocore_test
