// Subject areas: comparing and transforming memberships, describing their
// creation, the server operations (on the recording connection and on both
// backends), and building them from subject-area rows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/subject_area.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repomodels/subject_area_rows.h"
#include "repository/repomodels/tests/save_fixture.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace {

using pm::dbtest::RecordingConnection;
using update_test::Obj;

// The backend test writes this number as the ClassId of its area row in plain SQL, so the two must
// be changed together.
constexpr SHORT kAreaClass = 7;

// Subject areas end through Drop.
struct DropArea {
  void operator()(CQNObject* o) const { o->Drop(); }
};
using AreaPtr = std::unique_ptr<CQNSubjectArea, DropArea>;
// An id of 0 means that the area has not been created in the repository, which the server
// operations test for before they make a call.
AreaPtr Area(const char* name, CQNObject* context = nullptr, DWORD id = 0) {
  return AreaPtr(new CQNSubjectArea(name, context, id));
}

class SubjectAreaTest : public update_test::UpdateTest {
 protected:
  // The recorder goes in before Init, so no real server is needed. The calls recorded during setup
  // are then cleared, which lets tests assert that nothing was called.
  void SetUp() override {
    UpdateTest::SetUp();
    CQNRepository::m_nSubjectAreaClass = kAreaClass;
    proc = std::make_unique<CQNServerProc>(repocore_test::ServerTypeOfKind(kDbmsSqlServer));
    proc->SetRecorder(&rec);
    ASSERT_EQ(proc->Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
    CQNObject::m_CurrentServer = proc.get();
    rec.calls.clear();
  }
  void TearDown() override {
    CQNObject::m_CurrentServer = nullptr;
    // The display list switches ServerCreate into describing mode. It is a static pointer, so it
    // is reset here in case a test ended before resetting it.
    CQNObject::m_pDisplayUpdateScript = nullptr;
    UpdateTest::TearDown();
  }
  RecordingConnection rec;
  std::unique_ptr<CQNServerProc> proc;
};

// The comparison must see a surplus member from both sides: an area with {x, y} against one with
// {x} is modified whichever of them is asked.
TEST_F(SubjectAreaTest, OneMoreMemberOnEitherSideIsAModification) {
  Obj x("X", 1, 62, nullptr, 11);
  Obj y("Y", 1, 62, nullptr, 12);
  AreaPtr a = Area("Area");
  AreaPtr b = Area("Area");
  EXPECT_EQ(a->IsModified(b.get()), 0);
  a->AddMember(&x);
  b->AddMember(&x);
  EXPECT_EQ(a->IsModified(b.get()), 0);
  a->AddMember(&y);
  EXPECT_EQ(a->IsModified(b.get()), 1);
  EXPECT_EQ(b->IsModified(a.get()), 1);
  // Members are kept once each, in the order added.
  a->AddMember(&x);
  EXPECT_EQ(a->GetMemberCount(), 2);
  EXPECT_EQ(a->GetMemberByNumber(0), &x);
  // A number past the end gives the last member: with two members, 9 answers y. A negative number
  // gives null instead.
  EXPECT_EQ(a->GetMemberByNumber(9), &y);
  EXPECT_EQ(a->GetMemberByNumber(-1), nullptr);
}

// All three areas have id 0, so the name is compared, and case counts: "Sales" and "sales" are
// different areas.
TEST_F(SubjectAreaTest, WithoutIdsTheNamesDecideTheIdentity) {
  AreaPtr a = Area("Sales");
  AreaPtr b = Area("Sales");
  AreaPtr c = Area("sales");
  EXPECT_EQ(a->CompareIdentity(b.get()), kTvrCompSame);
  EXPECT_EQ(a->CompareIdentity(c.get()), kTvrCompDifferent);
}

TEST_F(SubjectAreaTest, TransformingWithAScriptOnlyRecordsAndWithoutOneChangesTheMembers) {
  Obj diagram("Diagram", 1, 60, nullptr, 1);
  Obj x("X", 1, 62, nullptr, 11);
  Obj y("Y", 1, 62, nullptr, 12);
  Obj yImage("Y", 1, 62, nullptr, 12);
  // The member gets an image before it is put in the target area.
  y.SetImage(&yImage);
  const BYTE one[20] = {1};
  const BYTE two[20] = {2};
  // The arrays differ in their first byte, so x and y have different origin ids and can't be taken
  // for the same object.
  x.SetOriginId(one);
  y.SetOriginId(two);
  AreaPtr mine = Area("Area", nullptr, 5);
  AreaPtr target = Area("Area", nullptr, 5);
  mine->AddMember(&x);
  target->AddMember(&y);
  // With a script the difference is written as records, the removal of x before the addition of y.
  // The area itself must not change, which the member checks below confirm.
  ASSERT_EQ(mine->TransformTo(target.get(), nullptr, &script), 0);
  std::vector<unsigned short> classes;
  for (CQNUpdate* r : Order()) classes.push_back(r->GetUpdateClass());
  EXPECT_EQ(classes, (std::vector<unsigned short>{CQNRepository::m_nDoRemoveMember,
                                                  CQNRepository::m_nDoAddMember}));
  EXPECT_EQ(mine->GetMemberCount(), 1);
  EXPECT_EQ(mine->GetMember(0), &x);
  // Without a script a member that is not in the diagram is an error.
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  // The same transform without a script acts on the members directly. The area was made without a
  // context, and the call ends in kTvrFailure with a logged message.
  EXPECT_EQ(mine->TransformTo(target.get(), nullptr, nullptr), kTvrFailure);
  EXPECT_NE(CMessage::LastEvent()->GetMessageText().find("doesn't occur in the diagram"),
            std::string::npos);
  // The flag is static state of CMessage, so it is taken off again by hand once the message has
  // been checked.
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
}

// A member without an image is passed over: of the three members added, just the two with an image
// get an add record, and the order of adding is kept.
TEST_F(SubjectAreaTest, DescribingAnEditSubjectAreaRecordsTheCreateThenEachMember) {
  Obj diagram("Diagram", 1, 60, nullptr, 1);
  Obj m1("M1", 1, 62, nullptr, 11);
  Obj m2("M2", 1, 62, nullptr, 12);
  Obj noImage("M3", 1, 62, nullptr, 13);
  Obj i1("M1", 1, 62, nullptr, 11);
  Obj i2("M2", 1, 62, nullptr, 12);
  m1.SetImage(&i1);
  m2.SetImage(&i2);
  auto* edit = new CQNEditSubjectArea("Edit", &diagram, 0);
  edit->AddMember(&m1);
  edit->AddMember(&noImage);
  edit->AddMember(&m2);
  auto* list = new CPtrList;  // DeleteDisplay frees it
  CPtrList& displays = *list;
  // Setting the list turns on describing mode. ServerCreate then appends displays to it and makes
  // no server call, which the empty recording proves.
  CQNObject::m_pDisplayUpdateScript = list;
  EXPECT_EQ(edit->ServerCreate(), 0);
  // Describing mode ends here, before the checks, because the last part of the test needs
  // ServerCreate to run without it.
  CQNObject::m_pDisplayUpdateScript = nullptr;
  std::vector<unsigned short> classes;
  std::vector<CQNObject*> members;
  for (POSITION p = displays.GetHeadPosition(); p != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(displays.GetNext(p));
    classes.push_back(d->GetInternalUpdate()->GetUpdateClass());
    // The create record is no member update, so the cast gives null for it and the list holds the
    // members of the add records alone.
    if (auto* m = dynamic_cast<CQNMemberUpdate*>(d->GetInternalUpdate()))
      members.push_back(m->GetMember());
  }
  EXPECT_EQ(classes,
            (std::vector<unsigned short>{CQNRepository::m_nDoCreate, CQNRepository::m_nDoAddMember,
                                         CQNRepository::m_nDoAddMember}));
  // The records name the members themselves and not their images.
  EXPECT_EQ(members, (std::vector<CQNObject*>{&m1, &m2}));
  EXPECT_EQ(edit->GetContext(), &diagram) << "the context comes back";
  EXPECT_TRUE(rec.calls.empty());
  CQNUpdateScript::DeleteDisplay(list);
  // Outside describing mode the creation is not offered.
  EXPECT_THROW(edit->ServerCreate(), int);
  EXPECT_EQ(edit->GetContext(), &diagram);
  edit->Drop();
}

// Both sides of an enrolment need an id. The test takes an area with id 0 and a member with id 11,
// then an area with id 5 and a member with id 0; each is refused with 32 and its own text.
TEST_F(SubjectAreaTest, EnrollingTooEarlyIsRefusedAndDeletingANewOneCallsNothing) {
  Obj diagram("Diagram", 1, 60, nullptr, 1);
  Obj created("Member", 1, 62, nullptr, 11);
  Obj fresh("Fresh", 1, 62, nullptr, 0);
  AreaPtr unsaved = Area("Area", &diagram, 0);
  AreaPtr saved = Area("Saved", &diagram, 5);
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  // One answer is queued for each of the two refusals, as each may show its message in a box.
  boxes->Answer(IDOK);
  boxes->Answer(IDOK);
  EXPECT_EQ(unsaved->ServerAddMember(&created), 32);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageText(),
            "Attempt to add member Member to subject area Area in diagram Diagram before the "
            "subject area has  been created in the repository \n    \n    ");
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 32u);
  EXPECT_EQ(saved->ServerAddMember(&fresh), 32);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageText(),
            "Attempt to add member Fresh to subject area Saved in diagram Diagram before the "
            "member has been created in the repository \n    \n    ");
  // Nothing is stored for an area with id 0, so deleting it or removing a member succeeds with no
  // work to do.
  EXPECT_EQ(unsaved->ServerDelete(), 0);
  EXPECT_EQ(unsaved->ServerRemoveMember(&created), 0);
  // This covers all four operations above: the two refusals were also decided without asking the
  // server.
  EXPECT_TRUE(rec.calls.empty());
  // A created one sends (0, its id, 0) to delete.
  EXPECT_EQ(saved->ServerDelete(), 0);
  EXPECT_EQ(
      rec.Starting("SetParam:"),
      (std::vector<std::string>{"SetParam:0,0x1,4,0", "SetParam:1,0x1,4,5", "SetParam:2,0x1,4,0"}));
}

// --- Rows ---

struct Row {
  LONG area;
  LONG version;
  const char* name;
  LONG member;
  // Compared with the id of the diagram being opened; a row with another container adds no member.
  LONG container;
  LONG createdYear;  // 0: year field 0
};

// The time cells are set from pointers, so the caller owns the times and has to keep the vector as
// long as the table is in use. Holding them by unique_ptr keeps their addresses stable while the
// vector grows.
HRTM RowTable(const std::vector<Row>& rows, std::vector<std::unique_ptr<RtmTime>>& times) {
  HRTM t = rtm_create("Subject Areas", 0, 7);
  // Cells are set by position, so the order of these seven columns has to match the indexes 0 to 6
  // used for each row.
  rtm_col_add(t, RTM_COL_LONG, "SubjectAreaId");
  rtm_col_add(t, RTM_COL_LONG, "Version");
  rtm_col_add(t, RTM_COL_STRING, "ObjectName");
  rtm_col_add(t, RTM_COL_LONG, "MemberId");
  rtm_col_add(t, RTM_COL_LONG, "ContainerId");
  rtm_col_add(t, RTM_COL_TIME, "Created");
  rtm_col_add(t, RTM_COL_TIME, "Updated");
  for (const Row& r : rows) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(r.area));
    rtm_row_set(t, row, 1, RtmValue::Number(r.version));
    rtm_row_set(t, row, 2, RtmValue::Text(r.name));
    rtm_row_set(t, row, 3, RtmValue::Number(r.member));
    rtm_row_set(t, row, 4, RtmValue::Number(r.container));
    times.push_back(std::make_unique<RtmTime>());
    // Day and month are filled in even for year 0, so the year alone decides whether the row has a
    // time.
    times.back()->tm_year = r.createdYear;
    times.back()->tm_mday = 2;
    times.back()->tm_mon = 3;
    rtm_row_set(t, row, 5, RtmValue::Time(times.back().get()));
    rtm_row_set(t, row, 6, RtmValue::Time(times.back().get()));
  }
  return t;
}

// Plays a table through the callback row by row, as a query would. Rows of one area have to be
// adjacent, as they are in the tables below.
void Feed(CQNSubjectAreaCallback& callback, HRTM table, OBJECT_OPEN_WORKAREA& area) {
  for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    // A row handle is 64 bits wide and travels as two DWORDs, low half first: 0x0000000500000002
    // is passed as 2 and 5.
    EXPECT_EQ(callback.Filter(static_cast<DWORD>(row & 0xFFFFFFFFu), static_cast<DWORD>(row >> 32),
                              &area),
              0);
  }
  // Two zero halves stand for no row and mark the end of the table. The last area has no later row
  // with another id to close it.
  callback.Filter(0, 0, &area);
}

// A factory whose subject areas come as a permission class with a table.
class PermissionAreaFactory : public update_test::Factory {
 public:
  // The area is made by the base factory and then marked, so these two properties can be told
  // apart from what an ordinary area has.
  CQNSubjectArea* CreateSubjectArea(const char* name, CQNObject* context, DWORD id) override {
    CQNSubjectArea* area = update_test::Factory::CreateSubjectArea(name, context, id);
    area->SetIsPermissionClass(1);
    area->SetPermissions(CQNObject::GetRtmPermissions());
    // Kept in the order of creation so that a test can reach the areas the callback builds; the
    // vector doesn't own them.
    made.push_back(area);
    return area;
  }
  std::vector<CQNSubjectArea*> made;
};

TEST_F(SubjectAreaTest, RowsOfOneIdFormOneSubjectAreaWithTheirMembers) {
  Obj diagram("Diagram", 1, 60, nullptr, 1);
  Obj m1("M1", 1, 62, nullptr, 11);
  Obj m2("M2", 1, 62, nullptr, 12);
  Obj m3("M3", 1, 62, nullptr, 13);
  // The map serves both ways: members are looked up in it by id, and the finished areas are
  // entered under their own ids, here 7 and 9.
  std::map<DWORD, CQNObject*> map = {{11, &m1}, {12, &m2}, {13, &m3}};
  std::vector<std::unique_ptr<RtmTime>> times;
  const HRTM table = RowTable({{7, 3, "Seven", 11, 1, 0},
                               {7, 3, "Seven", 12, 1, 0},
                               {7, 3, "Seven", 13, 2, 0},
                               {9, 4, "Nine", 13, 1, 120}},
                              times);
  OBJECT_OPEN_WORKAREA area;
  area.object = &diagram;
  area.objectMap = &map;
  CQNSubjectAreaCallback callback;
  Feed(callback, table, area);
  // Indexing the map adds a null entry for a missing id, and the cast passes null through, so an
  // area that was not built is caught by the asserts.
  auto* seven = dynamic_cast<CQNSubjectArea*>(map[7]);
  auto* nine = dynamic_cast<CQNSubjectArea*>(map[9]);
  ASSERT_NE(seven, nullptr);
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(seven->GetMemberCount(), 2) << "the row of another container adds nothing";
  EXPECT_EQ(seven->GetMember(0), &m1);
  EXPECT_EQ(seven->GetMember(1), &m2);
  EXPECT_EQ(seven->GetVersion(), 3u);
  EXPECT_EQ(seven->GetCreated(), 0) << "year 0 is no time";
  EXPECT_EQ(nine->GetMemberCount(), 1);
  EXPECT_NE(nine->GetCreated(), 0);
  EXPECT_EQ(nine->GetContext(), &diagram);
  rtm_delete(table);
  // The diagram's chain holds the built subject areas.
  seven->DropFromContextChain();
  nine->DropFromContextChain();
}

// The area already in the map must remain the same object, since others may point to it. An area
// is still built from the rows, and its version and permissions are carried over to the mapped
// one.
TEST_F(SubjectAreaTest, InRefreshModeTheMappedSubjectAreaStaysAndTakesTheBuiltOnesState) {
  PermissionAreaFactory areas;
  // The current factory is a static pointer to a local object, so the fixture's factory has to be
  // put back before the test ends.
  CQNObject::SetCurrentClassFactory(&areas);
  Obj diagram("Diagram", 1, 60, nullptr, 1);
  Obj m1("M1", 1, 62, nullptr, 11);
  AreaPtr existing = Area("Seven", &diagram, 7);
  std::map<DWORD, CQNObject*> map = {{7, existing.get()}, {11, &m1}};
  std::vector<std::unique_ptr<RtmTime>> times;
  // The row for id 9 has member 0, so that area is built without members. Its version 6 is the
  // last one read, and it is also the version that area 7 ends up with.
  const HRTM table = RowTable({{7, 5, "Seven", 11, 1, 0}, {9, 6, "Nine", 0, 1, 0}}, times);
  OBJECT_OPEN_WORKAREA area;
  area.object = &diagram;
  area.objectMap = &map;
  area.modeFlag = 1;
  CQNSubjectAreaCallback callback;
  Feed(callback, table, area);
  EXPECT_EQ(map[7], existing.get());
  EXPECT_EQ(existing->GetVersion(), 6u) << "the version read last";
  EXPECT_TRUE(existing->IsPermissionClass());
  EXPECT_NE(existing->GetPermissions(), 0u);
  // One area is made for id 7, although the mapped one stays, and one for id 9, which had no entry
  // and is therefore entered itself.
  ASSERT_EQ(areas.made.size(), 2u);
  EXPECT_EQ(map[9], areas.made[1]);
  rtm_delete(table);
  CQNObject::SetCurrentClassFactory(&factory);
  areas.made[1]->DropFromContextChain();
  existing.reset();
}

// --- On the backends ---

class BackendAreaTest : public save_test::SaveTest,
                        public ::testing::WithParamInterface<pm::dbtest::Backend> {
 protected:
  // Start may skip the test when no database can be made. The skip returns from Start alone, so
  // Start has to remain the last step here.
  void SetUp() override {
    SaveTest::SetUp();
    Start(GetParam());
  }
};

// Runs the real procedures against stored rows. The ids link the two sides: diagram 500, area 501
// and member 502 exist both as rows and as client objects.
TEST_P(BackendAreaTest, EnrolRemoveAndDeleteReachTheTables) {
  CQNRepository::m_nSubjectAreaClass = kAreaClass;
  for (const char* sql :
       {"INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (500, 60, 'Diagram', 0, 0, 1)",
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (501, 7, 'Area', 500, 500, 1)",
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (502, 62, 'Member', 500, 500, 1)",
        "INSERT INTO qnSubjectArea (SubjectAreaId) VALUES (501)"}) {
    ASSERT_EQ(proc->ExecuteCommand(sql), 0) << sql;
    // Results of one statement are cleared before the next one is sent on the same connection.
    proc->FlushResults();
  }
  Obj diagram("Diagram", 1, 60, nullptr, 500);
  Obj member("Member", 1, 62, &diagram, 502);
  AreaPtr area = Area("Area", &diagram, 501);
  // The stored row 501 already has the name Area within context 500, and the check answers 1.
  EXPECT_EQ(area->CheckForDuplicateName(), 1);
  EXPECT_EQ(area->ServerAddMember(&member), 0) << LastLogged();
  EXPECT_EQ(Rows("SELECT SubjectAreaId, MemberId FROM tvr_Subject_Area_Member"),
            (std::vector<std::string>{"501|502"}));
  EXPECT_EQ(area->ServerRemoveMember(&member), 0);
  EXPECT_TRUE(Rows("SELECT MemberId FROM tvr_Subject_Area_Member").empty());
  // The member is enrolled again so that the delete has a membership to take along; the checks
  // after it look at the membership, the area row and the object row.
  EXPECT_EQ(area->ServerAddMember(&member), 0);
  EXPECT_EQ(area->ServerDelete(), 0) << LastLogged();
  EXPECT_TRUE(Rows("SELECT MemberId FROM tvr_Subject_Area_Member").empty());
  EXPECT_TRUE(Rows("SELECT SubjectAreaId FROM qnSubjectArea").empty());
  EXPECT_EQ(One("SELECT ObjectName FROM qnObject WHERE ObjectId = 501"), "none");
  // A member the server does not know is refused there.
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> quiet;
  Obj ghost("Ghost", 1, 62, &diagram, 999);
  AreaPtr gone = Area("Area", &diagram, 501);
  // Both ids are nonzero, so the call passes the client's own check, which would answer 32, and
  // the refusal 19 comes from the server.
  EXPECT_EQ(gone->ServerAddMember(&ghost), 19);
  // The members and both areas were made with the diagram as their context, so its contents are
  // dropped while all of them still exist.
  diagram.DropContents(nullptr);
}

// Every test runs once per backend. The name function labels each run, and GoogleTest accepts just
// letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Backends, BackendAreaTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
