// The repository's server side as it ships: a repository made by the script
// series (tables, metadata, procedures) with the catalogue file loaded,
// then every procedure and every catalogue query run as one case table on
// SQLite and on PostgreSQL. Both backends must give the same outputs, the
// same result columns and the same column types.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/calendar.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

// Make runs these in array order and stops at the first that fails. The names have no extension,
// while both fixtures copy the .SQL files by full name into the query folder; a script added here
// belongs in those copy lists too.
constexpr const char* kScripts[] = {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc1",
                                    "QuillonStoredProc", "QuillonSecurity"};

// One argument of a call: its kind ('i' 4-byte and 'h' 2-byte integer, 't'
// text, 'd' date and time, 'l' long id), whether it is an output, and its
// input value.
struct P {
  char kind;
  bool out = false;
  // Call reads number for the kinds 'i' and 'h' and text for 't' and 'l'; a 'd' argument uses
  // neither. For an output the value given here is only what the buffer holds before the call.
  LONG number = 0;
  std::string text;
};
P In(LONG n) { return {'i', false, n, ""}; }
// The suffix decides how many bytes the gate is told: In(9) passes a 4-byte integer and In16(9) a
// 2-byte one. The case table calls qn_Quillon_SetInitInfo with its first argument in both widths,
// and both must be accepted.
P In16(LONG n) { return {'h', false, n, ""}; }
P InText(const std::string& t) { return {'t', false, 0, t}; }
P OutN() { return {'i', true, 0, ""}; }
P OutN16() { return {'h', true, 0, ""}; }
P OutText() { return {'t', true, 0, ""}; }
P OutTime() { return {'d', true, 0, ""}; }
P LongId() { return {'l', false, 0, ""}; }
P OutLongId() { return {'l', true, 0, ""}; }
// Takes the digits of a 21-byte id, so a full id has 42 of them. The tests write 40 digits and
// append "ff" for the last byte.
P LongIdOf(const std::string& hex) { return {'l', false, 0, hex}; }

// A repository made on one backend by the shipped scripts and catalogue.
class ShippedRepository {
 public:
  // Empty when the backend cannot be reached (the reason in *why).
  bool Make(Backend backend, std::string* why) {
    // Kept before anything can fail, because Master and Connect choose the schema by it.
    backend_ = backend;
    if (!pm::dbtest::MakeFreshDatabase(backend, &db_, why)) return false;
    proc_ = ConnectBackend(backend, db_);
    if (proc_ == nullptr) {
      *why = "no connection";
      return false;
    }
    // The static Server calls take no connection argument and work on this one, so it must be set
    // before the scripts and the catalogue load below. A test that switches to a second connection
    // sets it again itself.
    CQNObject::m_CurrentServer = proc_.get();
    // The row registers this repository under the name 'Rep' with the schema 'rep'. It is also why
    // the registration test, which adds one repository, counts two rows.
    if (!Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
             "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)") ||
        !Run("INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)")) {
      *why = "no master table";
      return false;
    }
    // On PostgreSQL the master table was made before this step and so lies in public, as Master
    // says, while the scripts that follow work in the repository's schema. The unquoted name is
    // folded to rep, which matches the SchemaName in the master row.
    if (backend == Backend::kPostgreSQL) {
      if (!Run("CREATE SCHEMA Rep") || proc_->OpenDatabase("Rep") != 0) {
        *why = "no repository schema";
        return false;
      }
    }
    for (const char* script : kScripts) {
      if (CQNObject::ServerExecuteBatchFile(script) != 0) {
        *why = std::string("script ") + script + " failed";
        return false;
      }
    }
    // Released through Drop in the destructor and not by delete, hence the plain pointer.
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    const TVRRC loaded = repo_->ServerLoadQueries("QuillonQuery");
    if (loaded != 0) {
      *why = "the catalogue did not load: " + std::to_string(loaded);
      return false;
    }
    // Read from the server, since the login is a different name on each backend. Until this line
    // login_ is empty and Masked changes nothing. On PostgreSQL the cast turns current_user, which
    // has the type name, into ordinary text.
    login_ = Text("SELECT " + std::string(backend == Backend::kSQLite
                                              ? "Login FROM temp.qnConnLogin"
                                              : "CAST(current_user AS VARCHAR(128))"));
    return true;
  }
  // Copes with a Make that stopped at any step, when proc_ or repo_ may still be null. The
  // connection is made current first, because a test may have left another one there; the
  // repository is closed and dropped over it, and only then is the connection closed and the
  // static cleared.
  ~ShippedRepository() {
    CQNObject::m_CurrentServer = proc_.get();
    if (repo_ != nullptr) {
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    if (proc_ != nullptr) proc_->Close();
    CQNObject::m_CurrentServer = nullptr;
  }

  // The results are flushed after a failure too, so that the connection is ready for the next
  // command. The case tables ignore the answer of most of their calls; there a failed statement
  // shows only in what the later cases return.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  std::string Text(const std::string& sql) {
    HRTM t = 0;
    std::string value = "<none>";
    if (CQNObject::ServerExecuteQueryText(sql.c_str(), "v", &t, 1, nullptr, nullptr, nullptr, 0) ==
            0 &&
        t != 0 && rtm_get_nrows(t) > 0) {
      value = Cell(t, 0, rtm_nth_row(t, 0));
    }
    // Outside the condition above, since a table without rows has a handle that must be freed as
    // well.
    if (t != 0) rtm_delete(t);
    return value;
  }

  // A cell as text: numbers in decimal, times as "time", nulls as "null".
  static std::string Cell(HRTM t, int c, HRTMROW row) {
    if (rtm_is_null(c, row)) return "null";
    switch (rtm_col_type(t, c)) {
      case RTM_COL_STRING:
        return rtm_row_val(c, row).AsText();
      // The clock differs between the two runs, so only whether a time is set is printed. A
      // session that has not ended shows "zerotime" in its SessionEnd column, where the table
      // holds a time with year 0 and not a null.
      case RTM_COL_TIME: {
        const RtmTime* time = rtm_row_val(c, row).AsTime();
        return time != nullptr && time->tm_year != 0 ? "time" : "zerotime";
      }
      // Both widths print as the same digits. A backend that returns the other width is caught by
      // the type number in Query's header line, not by the cell.
      case RTM_COL_SHORT:
      case RTM_COL_LONG:
        return std::to_string(rtm_row_val(c, row).AsLong());
      default:
        return "type" + std::to_string(rtm_col_type(t, c));
    }
  }

  // A call through the procedure gate: "rc" and then each output.
  std::string Call(const char* procedure, std::vector<P> args) {
    std::vector<pm::repocore::ServerCallParam> params(args.size());
    // Each array gets its full size before an address is taken, because params holds raw pointers
    // into these arrays until GateCall returns. Growing one inside the loop would leave earlier
    // pointers dangling.
    std::vector<std::int32_t> n32(args.size());
    std::vector<std::int16_t> n16(args.size());
    std::vector<std::vector<char>> texts(args.size());
    std::vector<pm::platform::CalendarTime> times(args.size());
    std::vector<std::vector<BYTE>> ids(args.size(), std::vector<BYTE>(21, 0));
    for (std::size_t i = 0; i < args.size(); ++i) {
      const P& a = args[i];
      pm::repocore::ServerCallParam& p = params[i];
      const int out = a.out ? pm::repocore::kParamOutput : 0;
      switch (a.kind) {
        case 'i':
          n32[i] = a.number;
          p = {pm::repocore::kParamInteger | out, &n32[i], 4};
          break;
        case 'h':
          n16[i] = static_cast<std::int16_t>(a.number);
          p = {pm::repocore::kParamInteger | out, &n16[i], 2};
          break;
        case 't':
          texts[i].assign(a.text.begin(), a.text.end());
          // An input gets a terminating zero that is not counted in the size passed: "Lib" fills a
          // 4-byte buffer and is passed with size 3. An output gets 256 zero bytes, so it reads as
          // an empty string if the procedure writes nothing.
          texts[i].resize(a.out ? 256 : a.text.size() + 1, '\0');
          p = {0x2 | out, texts[i].data(), a.out ? 256 : static_cast<int>(a.text.size())};
          break;
        case 'd':
          p = {0x4 | out, &times[i], static_cast<int>(sizeof times[i])};
          break;
        // Two digits make one byte and the loop ends with the shorter of the digits and the 21
        // bytes. 42 digits fill the id, fewer leave zeros at its end, and a single last digit is
        // not used.
        case 'l':
          // An input id given as hexadecimal digits (else zeros).
          for (std::size_t b = 0; b < 21 && 2 * b + 1 < a.text.size(); ++b)
            ids[i][b] = static_cast<BYTE>(std::stoi(a.text.substr(2 * b, 2), nullptr, 16));
          p = {0x40 | out, ids[i].data(), 21};
          break;
      }
    }
    // Several cases are refused on purpose. The flag keeps their messages from showing a box, for
    // which the fixture would have no answer queued; it is added to the flags already set.
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    const TVRRC rc = pm::repocore::GateCall(procedure, params);
    std::string line = std::string(procedure) + " " + std::to_string(rc);
    // The outputs are listed whether or not the call succeeded, because what a refused call hands
    // back is compared too: qn_Object_GetId with a count of -1 gives "qn_Object_GetId 19 0".
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!args[i].out) continue;
      switch (args[i].kind) {
        case 'i':
          line += " " + std::to_string(n32[i]);
          break;
        case 'h':
          line += " " + std::to_string(n16[i]);
          break;
        case 't':
          line += " '" + Masked(texts[i].data()) + "'";
          break;
        case 'd':
          line += times[i].tm_year != 0 ? " time" : " notime";
          break;
        // Only zero or not zero is printed here. The case that must prove the exact digits,
        // qn_Profile_New2, reads OriginId back from the table instead.
        case 'l': {
          bool zero = true;
          for (BYTE b : ids[i]) zero = zero && b == 0;
          line += zero ? " zeros" : " id";
          break;
        }
      }
    }
    return line;
  }

  // A catalogue query by name, its keywords replaced: the header (column
  // names and types) and then each row.
  std::string Query(const char* name, const std::map<std::string, std::string>& keywords = {}) {
    // The text comes from the repository's own qnQuery table and not from the catalogue file, so a
    // query removed by qn_Query_Delete is reported as "missing" from then on.
    std::string text = Text(std::string("SELECT Text FROM qnQuery WHERE Name = '") + name + "'");
    if (text == "<none>") return std::string(name) + " missing";
    // Replaces each keyword wherever it occurs in the text. A value must not contain its own
    // keyword, since the search starts from the beginning each time and would find it again
    // without end.
    for (const auto& [keyword, value] : keywords) {
      for (std::size_t at; (at = text.find(keyword)) != std::string::npos;)
        text.replace(at, keyword.size(), value);
    }
    HRTM t = 0;
    const TVRRC rc =
        CQNObject::ServerExecuteQueryText(text.c_str(), name, &t, 0, nullptr, nullptr, nullptr, 0);
    std::string out = std::string(name) + " " + std::to_string(rc) + ":";
    // A query that finds no rows can succeed and still give no table: after the unlock the lock
    // list reads "Object Get All Locks 0: no table". The result code in front keeps this apart
    // from a failure.
    if (t == 0) return out + " no table";
    // The header holds each column as name and type number, such as "Locked Object Id/1", so a
    // backend that returns the right values under another column type still fails the comparison.
    for (int c = 0; c < rtm_get_ncols(t); ++c)
      out += std::string(" ") + rtm_col_name(t, c) + "/" + std::to_string(rtm_col_type(t, c));
    for (DWORD r = 0; r < rtm_get_nrows(t); ++r) {
      out += "\n ";
      for (int c = 0; c < rtm_get_ncols(t); ++c)
        out += (c != 0 ? "|" : "") + Masked(Cell(t, c, rtm_nth_row(t, r)));
    }
    rtm_delete(t);
    return out;
  }

  // The server login differs between the backends: it reads as "<login>".
  std::string Masked(std::string text) const {
    // An empty login would be found at position 0 every time and the loop below would not end.
    if (login_.empty()) return text;
    for (std::size_t at; (at = text.find(login_)) != std::string::npos;)
      text.replace(at, login_.size(), "<login>");
    return text;
  }

  // The schema of the master table: SQLite's main database, or public on PostgreSQL, where the
  // repository itself lives in another schema.
  const char* Master() const { return backend_ == Backend::kSQLite ? "main" : "public"; }
  // Gives -999 when there is no row, no table or a null. The counts it is used for cannot be
  // negative, so a test can ask for -999 to prove that a table is gone.
  LONG Number(const std::string& sql) {
    const std::string text = Text(sql);
    return text == "<none>" || text == "null" ? -999 : std::atol(text.c_str());
  }
  // Another connection to the same repository.
  std::unique_ptr<CQNServerProc> Connect() {
    // A new connection on PostgreSQL has to be moved to the repository's schema, as Make did with
    // the first one; if that fails the caller gets null. The caller owns the connection and closes
    // it, and it does not become the current server here.
    std::unique_ptr<CQNServerProc> other = ConnectBackend(backend_, db_);
    if (other != nullptr && backend_ == Backend::kPostgreSQL && other->OpenDatabase("Rep") != 0)
      other.reset();
    return other;
  }

  Backend backend_ = Backend::kSQLite;
  pm::dbtest::FreshDatabase db_;
  // Declared after db_, so the connection object is destroyed before the database it belongs to. A
  // test may release it when the layer takes the connection over, and must then put a connection
  // back.
  std::unique_ptr<CQNServerProc> proc_;
  TestRepository* repo_ = nullptr;
  std::string login_;
};

// Runs both backends inside one test, so that their transcripts can be compared with each other
// before they are compared with the expected lines.
class ConformanceTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // Must be worked out before the query folder is made below: from then on the private folder
    // takes the place of the shipped one.
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    folder_ = std::make_unique<ScopedQueryFolder>();
    // Both catalogue files are copied, the one for SQLite and the one for PostgreSQL, because one
    // folder serves both runs of a test.
    for (const char* name :
         {"QuillonSchema.SQL", "QuillonMetaData.SQL", "QuillonStoredProc.SQL",
          "QuillonStoredProc1.SQL", "QuillonSecurity.SQL", "QuillonQuery.SQ3", "QuillonQuery.PGS"})
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    CQNObject::SetCurrentClassFactory(&factory_);
  }
  void TearDown() override {
    folder_.reset();
    // The master information is cached by the layer, so it is dropped here; otherwise the next
    // test could be answered from this test's database.
    CQNObject::ServerClearMasterInfo();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }

  // The case table, run on one backend: one line per case.
  std::vector<std::string> Transcript(ShippedRepository& r) {
    // The cases depend on each other through the ids the server hands out and the rows left
    // behind. A case put in the middle can change the numbers of those after it, and its line must
    // be added to the expected list at the same place.
    std::vector<std::string> lines;
    auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
    const std::map<std::string, std::string> object1 = {{"%ObjectId", "1"}};
    // The name "typed" is not what the repository keeps: the user lists further down show the
    // server login as the name of user 1.
    add(r.Call("qn_User_New", {In(0), In(70), InText("typed"), OutN()}));
    // An ordinary user from here on: the owner flag the first user of a new
    // repository gets is taken back.
    r.Run("UPDATE qnUser SET IsDBO = 0");
    add(r.Call("qn_Repository_Status",
               {OutN(), OutN(), OutText(), OutText(), OutTime(), OutN(), OutTime()}));
    add(r.Call("qn_User_GetType", {In(1), OutN(), OutN(), OutN()}));
    add(r.Call("qn_Repository_Open", {InText("Conf"), OutN()}));
    add(r.Call("qn_Session_GetStatus",
               {In(1), OutN16(), OutTime(), OutTime(), OutN16(), OutN16(), OutN16()}));
    // A session that does not exist is no error: the call returns 0 with all its outputs zero or
    // without a time, where session 1 above reports itself as known.
    add(r.Call("qn_Session_GetStatus",
               {In(99), OutN16(), OutTime(), OutTime(), OutN16(), OutN16(), OutN16()}));
    add(r.Call("qn_Object_New",
               {In(1), In(0), In16(2), InText("Lib"), In(0), LongId(), OutN(), OutN()}));
    // Reserves three ids and returns the first. The library took 1, so the block is 2 to 4, the
    // model made next gets 5, and the call with a count of 0 then answers 6. A negative count is
    // refused with 19.
    add(r.Call("qn_Object_GetId", {In(3), OutN()}));
    add(r.Call("qn_Object_New",
               {In(1), In(1), In16(6), InText("Model"), In(1), LongId(), OutN(), OutN()}));
    add(r.Call("qn_Object_GetId", {In(0), OutN()}));
    add(r.Call("qn_Object_GetId", {In(-1), OutN()}));
    // Raises the model's version from 1 to 2, which the next case reads back. The same call for
    // object 999, which does not exist, is refused with 19.
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(5), In(0)}));
    add(r.Call("qn_Object_GetVersion", {In(5), OutN(), OutN16()}));
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(999), In(0)}));
    add(r.Call("qn_Object_Info",
               {In(5), OutText(), OutN16(), OutN16(), OutN(), OutN16(), OutLongId()}));
    // A missing object gives empty outputs with result 0 here, unlike qn_PU_IncrementVersion
    // above, which answers 19 for one.
    add(r.Call("qn_Object_Info",
               {In(77), OutText(), OutN16(), OutN16(), OutN(), OutN16(), OutLongId()}));
    // Answers "1 1 5": the lock is granted, it has the number 1, and it is on object 5. The number
    // is what qn_Object_Unlock takes below, after the lock list has shown the row.
    add(r.Call("qn_Object_Lock",
               {In(1), In(5), InText("U"), InText("C"), OutN16(), OutN(), OutN()}));
    add(r.Query("Object Get All Locks", {{"%ObjectId", "5"}}));
    add(r.Query("Retrieve Session Information", {{"%SessionId", "1"}}));
    add(r.Call("qn_Object_Unlock", {In(1), OutN16()}));
    add(r.Query("Object Get All Locks", {{"%ObjectId", "5"}}));
    add(r.Call("qn_Quillon_InitStatus", {In16(0), OutText(), OutText(), OutN(), OutN()}));
    add(r.Call("qn_Quillon_SetInitInfo", {In16(0), In(4415), In(1207)}));
    // The first call stored 4415 and 1207. This one passes 0 and 1300, and the status that follows
    // reads 4415 and 1300, so a zero leaves the stored number as it is.
    add(r.Call("qn_Quillon_SetInitInfo", {In(0), In(0), In(1300)}));
    add(r.Call("qn_Quillon_InitStatus", {In16(0), OutText(), OutText(), OutN(), OutN()}));
    add(r.Call("qn_Quillon_InitStatus", {In16(9), OutText(), OutText(), OutN(), OutN()}));
    // A class that belongs to client 9. After the two clearing calls the second class list lacks
    // it but still has the classes 1 to 7, so clearing for client 0 does not remove the built-in
    // classes.
    r.Run("INSERT INTO qnClass VALUES (900, 9, 'Client Class', 'C', 1, 0, 0, 0, 0, 0, 0, NULL)");
    add(r.Query("Class List"));
    add(r.Call("qn_Quillon_ClearForUpdate", {In16(9)}));
    add(r.Call("qn_Quillon_ClearForUpdate", {In16(0)}));
    add(r.Query("Class List"));
    for (const char* name :
         {"Permission Type List", "Physical Property List", "Trace Event List", "Lock Type List",
          "Action List", "Action Grouping", "Repository Get Users", "Repository Get Current User",
          "Repository Get Sessions", "Repository Get Default Permissions"})
      add(r.Query(name));
    // The default permissions are listed for an owner only: the query run in the loop above gave
    // no table, and with the flag set it gives eleven rows. The flag is taken back at once,
    // because the cases that follow are meant for an ordinary user.
    r.Run("UPDATE qnUser SET IsDBO = 1");
    add(r.Query("Repository Get Default Permissions"));
    r.Run("UPDATE qnUser SET IsDBO = 0");
    // A profile granting "Edit Library" assigned to the login's user on the
    // library; a report definition of two pieces.
    r.Run(
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (20, 4, 'Editors', 0, 0, 1)");
    r.Run("INSERT INTO qnPermissionProfile (ProfileId, ProfileName) VALUES (20, 'Editors')");
    r.Run(
        "INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) "
        "VALUES (20, 'Edit Library', 1)");
    // The values are the object, the user and the profile: profile 20 is given to user 1 on the
    // library, object 1.
    r.Run("INSERT INTO qnProfileAssignment VALUES (1, 1, 20)");
    r.Run(
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (21, 5, 'Report', 0, 0, 1)");
    // The second piece is inserted before the first on purpose. The query must join them by their
    // sequence number into "first second", whatever order the rows were written in.
    r.Run("INSERT INTO qnObjectProperty VALUES (21, 4, 2, 1, NULL, 'second', NULL)");
    r.Run("INSERT INTO qnObjectProperty VALUES (21, 4, 1, 1, NULL, 'first ', NULL)");
    r.Run("INSERT INTO qnObjectProperty VALUES (1, 1, 1, 1, NULL, 'Lib', NULL)");
    r.Run("INSERT INTO qnObjectProperty VALUES (5, 1, 1, 1, NULL, 'Model', NULL)");
    add(r.Query("Object Has Permissions", object1));
    add(r.Query("Object Get Permissions", object1));
    // The profile is assigned on the library, so the query counts 1 for object 1 and 0 for the
    // model, although the model lies inside that library.
    add(r.Query("Object Has Permissions", {{"%ObjectId", "5"}}));
    add(r.Query("Server Get Permission Profiles"));
    add(r.Query("Server Get Permission Objects"));
    add(r.Query("Get Report Definitions", {{"%ReportDefClass", "5"}}));
    add(r.Query("Repository Get Libraries"));
    add(r.Query("Library List Diagrams", {{"%LibraryId", "1"}}));
    add(r.Query("Object Get Info", {{"%ObjectId", "5"}}));
    // The model's creation, two new versions and its description; the
    // library has neither.
    r.Run(
        "INSERT INTO qnTrace (Sequence, TraceTime, EventId, ObjectId, Login) VALUES "
        "(900, CURRENT_TIMESTAMP, 4, 5, 'ann'), (901, CURRENT_TIMESTAMP, 6, 5, 'bob'), "
        "(902, CURRENT_TIMESTAMP, 6, 5, 'cy')");
    // Adds the property only when the metadata has none of that name. The shipped metadata lists
    // Description as property 2, so nothing is inserted, and the next statement finds the id by
    // name so that it works in both cases.
    r.Run(
        "INSERT INTO qnProperty (PropertyId, ClientId, PropertyName, IsString, IsNumber, "
        "IsObject, IsList) SELECT 950, 0, 'Description', 1, 0, 0, 0 WHERE NOT EXISTS "
        "(SELECT 1 FROM qnProperty WHERE PropertyName = 'Description')");
    r.Run(
        "INSERT INTO qnObjectProperty SELECT 5, MIN(PropertyId), 1, 1, NULL, 'The model', NULL "
        "FROM qnProperty WHERE PropertyName = 'Description'");
    // The creator reads as the login and not 'ann', because qn_Object_New had already logged the
    // creation when the rows above were added. Of the two later versions the last one counts, so
    // the updater is 'cy' and not 'bob'.
    add(r.Query("Object Version Get Info", {{"%ObjectId", "5"}}));
    add(r.Query("Object Version Get Info", {{"%ObjectId", "1"}}));
    // The three deletions take back what the version cases added, so the cases that follow run on
    // the state from before.
    r.Run("DELETE FROM qnTrace WHERE Sequence >= 900");
    r.Run("DELETE FROM qnObjectProperty WHERE StringValue = 'The model'");
    r.Run("DELETE FROM qnProperty WHERE PropertyId = 950");
    add(r.Query("Repository Map To Real Subject Areas"));
    // Ends session 1, whose status then still shows it as known but with no second time. The next
    // open gets a new session with number 2 instead of taking the ended one up again.
    add(r.Call("qn_Session_CloseAllForApp", {In(1), InText("Conf")}));
    add(r.Call("qn_Session_GetStatus",
               {In(1), OutN16(), OutTime(), OutTime(), OutN16(), OutN16(), OutN16()}));
    add(r.Call("qn_Repository_Open", {InText("Conf"), OutN()}));
    add(r.Call("qn_Session_Close", {In(2)}));
    add(r.Query("Repository Get Sessions"));
    // Session 2 was closed two cases earlier, and closing the repository for it still answers 0.
    add(r.Call("qn_Repository_Close", {In(2)}));
    add(r.Call("qn_Query_Delete", {InText("Action List")}));
    add(r.Query("Action List"));
    // The columns the metadata bulk copies name, and the clearing of a
    // client's associations, permission types and permissions.
    r.Run(
        "INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, ContainerClassId, "
        "IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, IsCountable, IsIgnoreDefault, "
        "OrderId) VALUES (901, 9, 'C9', 'C9', 2, 1, 1, 1, 0, 1, 0, 3)");
    // Leaves out ValueObjectClassId, which the counts line then reads as 0: the column's default
    // has to supply it, since a null would turn the whole joined line into null.
    r.Run(
        "INSERT INTO qnProperty (PropertyId, ClientId, PropertyName, IsString, IsNumber, "
        "IsObject, IsList) VALUES (9001, 9, 'P9', 2, 1, 0, 0)");
    r.Run(
        "INSERT INTO qnPropertyAssociation (ClassId, PropertyId, ClientId, IsClientMaintained) "
        "VALUES (901, 9001, 9, 1)");
    r.Run(
        "INSERT INTO qnPermissionType (ActionId, ContextClassId, TargetClassId, "
        "PermissionTypeName, ClientId) VALUES (2, 2, 901, 'Create C9', 9)");
    r.Run(
        "INSERT INTO qnPermission (ProfileId, ActionId, ContextClassId, TargetClassId, Granted, "
        "ClientId) VALUES (1, 2, 2, 901, 1, 9)");
    // The line reads "counts 1|1|1|901|0": the associations, client 9's permission types and
    // permissions, then the ClassId of its permission type and the value class of property 9001.
    // The insert above names no ClassId, so 901 shows that it is filled in with the target class.
    auto counts = [&r] {
      return "counts " +
             r.Text(
                 "SELECT CAST((SELECT COUNT(*) FROM qnPropertyAssociation) AS VARCHAR(10)) || '|' "
                 "|| CAST((SELECT COUNT(*) FROM qnPermissionType WHERE ClientId = 9) AS "
                 "VARCHAR(10)) || '|' || CAST((SELECT COUNT(*) FROM qnPermission WHERE "
                 "ClientId = 9) AS VARCHAR(10)) || '|' || (SELECT CAST(ClassId AS VARCHAR(10)) "
                 "FROM qnPermissionType WHERE ClientId = 9) || '|' || (SELECT "
                 "CAST(ValueObjectClassId AS VARCHAR(10)) FROM qnProperty WHERE PropertyId = "
                 "9001)");
    };
    lines.push_back(counts());
    // Clearing for client 0 must leave client 9's rows alone, so the counts line stays the same;
    // only the call for client 9 removes them.
    add(r.Call("qn_Quillon_ClearForUpdate2", {In(0)}));
    lines.push_back(counts());
    add(r.Call("qn_Quillon_ClearForUpdate2", {In(9)}));
    r.Run("DELETE FROM qnProperty WHERE ClientId = 9");
    // The last two parts of the counts line are left out, because the rows they read are gone and
    // a null operand would make the whole concatenation null. What remains must be "0|0|0".
    lines.push_back(
        r.Text("SELECT CAST((SELECT COUNT(*) FROM qnPropertyAssociation) AS "
               "VARCHAR(10)) || '|' || CAST((SELECT COUNT(*) FROM qnPermissionType "
               "WHERE ClientId = 9) AS VARCHAR(10)) || '|' || CAST((SELECT COUNT(*) "
               "FROM qnPermission WHERE ClientId = 9) AS VARCHAR(10))"));
    // The security dialogs' procedures and queries: an administrator
    // assigns, creates, renames, grants and deletes; a modeller is refused.
    r.Run("UPDATE qnUser SET IsDBO = 1");
    // The arguments are the user, the object and the profile. This assignment already exists from
    // the insert above, and repeating it succeeds without a second row: the list shows one row for
    // object 1 and one for object 0. An unknown profile is refused with 19.
    add(r.Call("qn_User_AssignProfile", {In(1), In(1), In(20)}));
    add(r.Call("qn_User_AssignProfile", {In(1), In(0), In(20)}));
    add(r.Call("qn_User_AssignProfile", {In(1), In(0), In(999)}));
    add(r.Query("Get Profile Assignments"));
    add(r.Call("qn_Profile_New2",
               {InText("Reviewers"), InText("They review"),
                LongIdOf("00112233445566778899aabbccddeeff00000000ff"), OutN()}));
    // The id is looked up by name instead of being written as 22, so the calls below follow the
    // profile even if the ids handed out before it change.
    const LONG reviewers =
        r.Number("SELECT ProfileId FROM qnPermissionProfile WHERE ProfileName = 'Reviewers'");
    lines.push_back(
        r.Text("SELECT OriginId FROM qnObject WHERE ObjectId = " + std::to_string(reviewers)));
    // Profile names are unique without regard to case: "REVIEWERS" is refused with 19 beside
    // "Reviewers", and so is the renaming to "editors" beside "Editors".
    add(r.Call("qn_Profile_New2", {InText("REVIEWERS"), InText(""), LongId(), OutN()}));
    add(r.Call("qn_Profile_Rename2", {In(reviewers), InText("editors"), InText("")}));
    add(r.Call("qn_Profile_Rename2", {In(reviewers), InText("Readers"), InText("They read")}));
    add(r.Call("qn_Profile_Edit2", {In(reviewers), In(2), In(1), In(2), In16(1), In(0)}));
    // The same permission once more, now denied. The query below must give "1|0": one row whose
    // Granted changed from 1 to 0, and not a second row.
    add(r.Call("qn_Profile_Edit2", {In(reviewers), In(2), In(1), In(2), In16(0), In(0)}));
    lines.push_back(
        r.Text("SELECT CAST(COUNT(*) AS VARCHAR(10)) || '|' || CAST(MAX(Granted) AS VARCHAR(10)) "
               "FROM qnPermission WHERE ProfileId = " +
               std::to_string(reviewers)));
    add(r.Query("Get Profiles"));
    add(r.Query("Security Report"));
    // Deletes the profile before the permissions are listed, so the eleven rows of the next case
    // must all belong to profile 20.
    add(r.Call("qn_Profile_Delete2", {In(reviewers)}));
    add(r.Query("Get Permissions", {{"%ArrayValue0", "0"}}));
    // Without the owner flag each of the next five calls must answer 47, and qn_Profile_New2 must
    // hand back the id 0.
    r.Run("UPDATE qnUser SET IsDBO = 0");
    add(r.Call("qn_User_RemoveProfiles", {In(1)}));
    add(r.Call("qn_User_AssignProfile", {In(1), In(1), In(20)}));
    add(r.Call("qn_Profile_New2", {InText("Sneaky"), InText(""), LongId(), OutN()}));
    add(r.Call("qn_Profile_Edit2", {In(20), In(2), In(1), In(2), In16(1), In(0)}));
    add(r.Call("qn_Profile_Delete2", {In(20)}));
    r.Run("UPDATE qnUser SET IsDBO = 1");
    // The same call that was refused a few cases earlier now succeeds, and the empty assignment
    // list after it shows that both assignments of the user are gone.
    add(r.Call("qn_User_RemoveProfiles", {In(1)}));
    add(r.Query("Get Profile Assignments"));
    return lines;
  }

  // Held by pointer so that SetUp can make it after working out the shipped path and TearDown can
  // end it before the core is reset.
  std::unique_ptr<ScopedQueryFolder> folder_;
  CQNClassFactory factory_;
};

TEST_F(ConformanceTest, EveryProcedureAndQueryAnswersAlikeOnBothBackends) {
  std::map<Backend, std::vector<std::string>> transcripts;
  for (Backend backend : {Backend::kSQLite, Backend::kPostgreSQL}) {
    SCOPED_TRACE(pm::dbtest::NameOf(backend));
    // Lives for one pass of the loop, so the first backend's repository and connection are closed
    // before the second is made. Only the transcript outlives it.
    ShippedRepository r;
    std::string why;
    if (!r.Make(backend, &why)) {
      // A PostgreSQL server that cannot be reached skips the test. A script or catalogue that
      // fails on a reachable one is a real failure, and it is told apart by the words that Make
      // puts into the reason. SQLite has no such way out.
      if (backend == Backend::kPostgreSQL && why.find("script") == std::string::npos &&
          why.find("catalogue") == std::string::npos)
        GTEST_SKIP() << why;
      FAIL() << why;
    }
    transcripts[backend] = Transcript(r);
  }
  const std::vector<std::string>& lite = transcripts[Backend::kSQLite];
  const std::vector<std::string>& pg = transcripts[Backend::kPostgreSQL];
  // Ends the test before the loop when the lengths differ, since the loop reads pg at positions
  // counted on lite.
  ASSERT_EQ(lite.size(), pg.size());
  for (std::size_t i = 0; i < lite.size(); ++i) EXPECT_EQ(lite[i], pg[i]) << "case " << i;

  // What the cases must answer (the same on both, as just compared).
  const std::vector<std::string> expected = {
      "qn_User_New 0 1",
      "qn_Repository_Status 0 1 70 '<login>' '<login>' time 0 time",
      "qn_User_GetType 0 0 0 0",
      "qn_Repository_Open 0 1",
      "qn_Session_GetStatus 0 1 time time 0 1 0",
      "qn_Session_GetStatus 0 0 notime notime 0 0 0",
      "qn_Object_New 0 1 1",
      "qn_Object_GetId 0 2",
      "qn_Object_New 0 5 1",
      "qn_Object_GetId 0 6",
      "qn_Object_GetId 19 0",
      "qn_PU_IncrementVersion 0",
      "qn_Object_GetVersion 0 2 1",
      "qn_PU_IncrementVersion 19",
      "qn_Object_Info 0 'Model' 6 0 0 0 zeros",
      "qn_Object_Info 0 '' 0 0 0 0 zeros",
      "qn_Object_Lock 0 1 1 5",
      "Object Get All Locks 0: Locked Object Id/1 Session Id/1 Lock Group/1 Lock "
      "Type/2 Isolation Level/2\n"
      " 5|1|1|U|C",
      "Retrieve Session Information 0: Id/1 UserName/2 UserId/1 Application/2 "
      "SessionStart/3 SessionEnd/3\n"
      " 1|<login>|1|Conf|time|zerotime",
      "qn_Object_Unlock 0 1",
      "Object Get All Locks 0: no table",
      "qn_Quillon_InitStatus 0 'Quillon' 'Quillon' 0 0",
      "qn_Quillon_SetInitInfo 0",
      "qn_Quillon_SetInitInfo 0",
      "qn_Quillon_InitStatus 0 'Quillon' 'Quillon' 4415 1300",
      "qn_Quillon_InitStatus 0 '' '' 0 0",
      "Class List 0: ClassId/0 ClientId/0 ClassName/2 ClassLabel/2 ContainerClassId/0 "
      "IsPersistenceUnit/0 IsContainer/0 IsLockable/0 IsPhysical/0 IsCountable/0 "
      "IsIgnoreDefault/0\n"
      " 1|0|Quillon|Quillon|0|0|1|1|0|0|0\n"
      " 2|0|Library|Library|1|1|1|1|0|1|0\n"
      " 3|0|User|User|1|0|0|1|0|1|0\n"
      " 4|0|Permission Profile|Permission Profile|1|0|0|1|0|1|0\n"
      " 5|0|Report Definition|Report Definition|1|0|0|1|0|1|0\n"
      " 6|0|002 Model|Model|2|1|1|1|0|1|0\n"
      " 7|0|038 Subject Area|Subject Area|6|0|1|0|0|1|0\n"
      " 900|9|Client Class|C|1|0|0|0|0|0|0",
      "qn_Quillon_ClearForUpdate 0",
      "qn_Quillon_ClearForUpdate 0",
      "Class List 0: ClassId/0 ClientId/0 ClassName/2 ClassLabel/2 ContainerClassId/0 "
      "IsPersistenceUnit/0 IsContainer/0 IsLockable/0 IsPhysical/0 IsCountable/0 "
      "IsIgnoreDefault/0\n"
      " 1|0|Quillon|Quillon|0|0|1|1|0|0|0\n"
      " 2|0|Library|Library|1|1|1|1|0|1|0\n"
      " 3|0|User|User|1|0|0|1|0|1|0\n"
      " 4|0|Permission Profile|Permission Profile|1|0|0|1|0|1|0\n"
      " 5|0|Report Definition|Report Definition|1|0|0|1|0|1|0\n"
      " 6|0|002 Model|Model|2|1|1|1|0|1|0\n"
      " 7|0|038 Subject Area|Subject Area|6|0|1|0|0|1|0",
      "Permission Type List 0: PermissionTypeName/2 ActionId/0 ActionName/2 "
      "ContextClassId/0 ContextClassName/2 TargetClassId/0 TargetClassName/2\n"
      " Create Library|2|Create|1|Quillon|2|Library\n"
      " Create Model|2|Create|2|Library|6|002 Model\n"
      " Delete Library|3|Delete|1|Quillon|2|Library\n"
      " Delete Model|3|Delete|2|Library|6|002 Model\n"
      " Edit Library|6|Set Property|2|Library|2|Library\n"
      " Edit Model|6|Set Property|2|Library|6|002 Model\n"
      " Manage Library|12|Manage|2|Library|2|Library\n"
      " Manage Quillon|12|Manage|1|Quillon|1|Quillon\n"
      " Set Permission|9|Set Permission|1|Quillon|4|Permission Profile\n"
      " Set Profile Assignment|10|Set Profile Assignment|1|Quillon|3|User\n"
      " Update Library|11|Update|1|Quillon|2|Library",
      "Physical Property List 0: PropertyId/1 ClientId/0 PropertyName/2 IsString/0 "
      "IsNumber/0 IsObject/0 IsList/0 ValueObjectClassId/0\n"
      " 1|0|Name|1|0|0|0|0\n"
      " 2|0|Description|1|0|0|0|0\n"
      " 3|0|Type|0|1|0|0|0\n"
      " 4|0|Definition|1|0|0|0|0",
      "Trace Event List 0: EventId/0 EventName/2\n"
      " 1|Open Repository\n"
      " 2|Close Repository\n"
      " 3|Close Session\n"
      " 4|Create Object\n"
      " 5|Delete Object\n"
      " 6|New Version",
      "Lock Type List 0: LockTypeId/0 LockTypeName/2\n"
      " 1|E\n"
      " 2|S\n"
      " 3|U\n"
      " 4|X",
      "Action List 0: ActionId/0 ActionName/2\n"
      " 1|Nothing\n"
      " 2|Create\n"
      " 3|Delete\n"
      " 4|Add Member\n"
      " 5|Remove Member\n"
      " 6|Set Property\n"
      " 7|Set Physical Property\n"
      " 8|Set Feature\n"
      " 9|Set Permission\n"
      " 10|Set Profile Assignment\n"
      " 11|Update\n"
      " 12|Manage",
      "Action Grouping 0: MetaActionId/0 ActionId/0\n"
      " 11|2\n"
      " 11|3\n"
      " 11|4\n"
      " 11|5\n"
      " 11|6\n"
      " 11|7\n"
      " 11|8\n"
      " 12|9\n"
      " 12|10",
      "Repository Get Users 0: UserId/1 ObjectName/2 ServerUserId/1 ServerName/2 "
      "IsDBO/0 IsAdministrator/0 IsNavigator/0\n"
      " 1|<login>|70|<login>|0|0|0",
      "Repository Get Current User 0: UserId/1 ObjectName/2 ServerUserId/1 "
      "ServerName/2 IsDBO/0 IsAdministrator/0 IsNavigator/0\n"
      " 1|<login>|70|<login>|0|0|0",
      "Repository Get Sessions 0: Id/1 UserId/1 UserName/2 Application/2 "
      "SessionStart/3 SessionEnd/3\n"
      " 1|1|<login>|Conf|time|zerotime",
      "Repository Get Default Permissions 0: no table",
      "Repository Get Default Permissions 0: ActionId/0 ContextClassId/0 "
      "TargetClassId/0 Granted/1 ActionName/2 PermissionTypeName/2 ContextClassName/2 "
      "TargetClassName/2\n"
      " 2|1|2|1|Create|Create Library|Quillon|Library\n"
      " 2|2|6|1|Create|Create Model|Library|002 Model\n"
      " 3|1|2|1|Delete|Delete Library|Quillon|Library\n"
      " 3|2|6|1|Delete|Delete Model|Library|002 Model\n"
      " 6|2|2|1|Set Property|Edit Library|Library|Library\n"
      " 6|2|6|1|Set Property|Edit Model|Library|002 Model\n"
      " 12|2|2|1|Manage|Manage Library|Library|Library\n"
      " 12|1|1|1|Manage|Manage Quillon|Quillon|Quillon\n"
      " 9|1|4|1|Set Permission|Set Permission|Quillon|Permission Profile\n"
      " 10|1|3|1|Set Profile Assignment|Set Profile Assignment|Quillon|User\n"
      " 11|1|2|1|Update|Update Library|Quillon|Library",
      "Object Has Permissions 0: Count/1\n"
      " 1",
      "Object Get Permissions 0: ActionId/0 ContextClassId/0 TargetClassId/0 Granted/1 "
      "ActionName/2 PermissionTypeName/2 ContextClassName/2 TargetClassName/2\n"
      " 6|2|2|1|Set Property|Edit Library|Library|Library",
      "Object Has Permissions 0: Count/1\n"
      " 0",
      "Server Get Permission Profiles 0: ProfileId/1 ProfileName/2 ProfileDescription/2 "
      "ParentProfileId/1\n"
      " 20|Editors|null|0",
      "Server Get Permission Objects 0: ObjectId/1 ClassId/0 ObjectName/2\n"
      " 1|2|Lib",
      "Get Report Definitions 0: ObjectId/1 ObjectName/2 +Value/2\n"
      " 21|Report|first second",
      "Repository Get Libraries 0: Id/1 Name/2\n"
      " 1|Lib",
      "Library List Diagrams 0: Id/1 Name/2\n"
      " 5|Model",
      "Object Get Info 0: Id/1 Class Id/0 Container/1\n"
      " 5|6|1",
      "Object Version Get Info 0: Created/3 Created By/2 Updated/3 Updated By/2 Description/2\n"
      " time|<login>|time|cy|The model",
      // Made by qn_Object_New: its create entry gives the time.
      "Object Version Get Info 0: Created/3 Created By/2 Updated/3 Updated By/2 Description/2\n"
      " time|<login>|zerotime|null|null",
      "Repository Map To Real Subject Areas 0: Id/1 Name/2 Class Id/0 Container/1 "
      "Object Id/1 Object Name/2 Container Id/1\n"
      " 1|Lib|2|0|1|Lib|0\n"
      " 5|Model|6|1|5|Model|1",
      "qn_Session_CloseAllForApp 0",
      "qn_Session_GetStatus 0 1 time notime 0 0 0",
      "qn_Repository_Open 0 2",
      "qn_Session_Close 0",
      "Repository Get Sessions 0: Id/1 UserId/1 UserName/2 Application/2 "
      "SessionStart/3 SessionEnd/3\n"
      " 1|1|<login>|Conf|time|time\n"
      " 2|1|<login>|Conf|time|time",
      "qn_Repository_Close 0",
      "qn_Query_Delete 0",
      "Action List missing",
      "counts 1|1|1|901|0",
      "qn_Quillon_ClearForUpdate2 0",
      "counts 1|1|1|901|0",
      "qn_Quillon_ClearForUpdate2 0",
      "0|0|0",
      "qn_User_AssignProfile 0",
      "qn_User_AssignProfile 0",
      "qn_User_AssignProfile 19",
      "Get Profile Assignments 0: Profile Id/1 User Id/1 Object Id/1 User Name/2\n"
      " 20|1|0|<login>\n"
      " 20|1|1|<login>",
      "qn_Profile_New2 0 22",
      "00112233445566778899aabbccddeeff00000000ff",
      "qn_Profile_New2 19 0",
      "qn_Profile_Rename2 19",
      "qn_Profile_Rename2 0",
      "qn_Profile_Edit2 0",
      "qn_Profile_Edit2 0",
      "1|0",
      "Get Profiles 0: Profile Id/1 Name/2 Description/2\n"
      " 20|Editors|null\n"
      " 22|Readers|They read",
      "Security Report 0: User/2 Object/2 Profile/2 Description/2\n"
      " <login>|Quillon|Editors|null\n"
      " <login>|Lib|Editors|null",
      "qn_Profile_Delete2 0",
      "Get Permissions 0: Profile Id/1 Permission Name/2 Granted/1 Action Id/0 Context Id/0 "
      "Context Name/2 Context Context Id/0 Target Id/0 Target Name/2\n"
      " 20|Create Library|0|2|1|Quillon|0|2|Library\n"
      " 20|Delete Library|0|3|1|Quillon|0|2|Library\n"
      " 20|Set Permission|0|9|1|Quillon|0|4|Permission Profile\n"
      " 20|Set Profile Assignment|0|10|1|Quillon|0|3|User\n"
      " 20|Update Library|0|11|1|Quillon|0|2|Library\n"
      " 20|Manage Quillon|0|12|1|Quillon|0|1|Quillon\n"
      " 20|Create Model|0|2|2|Library|1|6|002 Model\n"
      " 20|Delete Model|0|3|2|Library|1|6|002 Model\n"
      " 20|Edit Library|0|6|2|Library|1|2|Library\n"
      " 20|Edit Model|0|6|2|Library|1|6|002 Model\n"
      " 20|Manage Library|0|12|2|Library|1|2|Library",
      "qn_User_RemoveProfiles 47",
      "qn_User_AssignProfile 47",
      "qn_Profile_New2 47 0",
      "qn_Profile_Edit2 47",
      "qn_Profile_Delete2 47",
      "qn_User_RemoveProfiles 0",
      "Get Profile Assignments 0: no table",
  };
  // Checking the SQLite lines is enough, because the PostgreSQL lines were compared with them
  // above. The number in the failure text is the position in both the case table and the expected
  // list.
  ASSERT_EQ(lite.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lite[i], expected[i]) << "case " << i;
}

// The shipped repository on one backend, its login's user made.
class ShippedRepositoryTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    folder_ = std::make_unique<ScopedQueryFolder>();
    // Also copies the scripts that single tests run on their own after Make: the removal of the
    // obsolete tables and the grants.
    for (const char* name : {"QuillonSchema.SQL", "QuillonMetaData.SQL", "QuillonStoredProc.SQL",
                             "QuillonStoredProc1.SQL", "QuillonSecurity.SQL", "QuillonQuery.SQ3",
                             "QuillonQuery.PGS", "QuillonDeleteObsolete.SQL", "QuillonGrants.SQL"})
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    CQNObject::SetCurrentClassFactory(&factory_);
    r_ = std::make_unique<ShippedRepository>();
    std::string why;
    if (!r_->Make(GetParam(), &why)) {
      // Skipping is allowed only when the PostgreSQL cluster is not running; with a running one a
      // failed Make fails the test. After a skip or a failure here the test body does not run but
      // TearDown does.
      if (GetParam() == Backend::kPostgreSQL && !pm::dbtest::ClusterRunning()) GTEST_SKIP() << why;
      FAIL() << why;
    }
    // The tests count on this user having the id 1, for example in the profile assignments they
    // insert, and on no object ids or sessions being used up yet.
    ASSERT_EQ(r_->Call("qn_User_New", {In(0), In(70), InText("typed"), OutN()}), "qn_User_New 0 1");
    // An ordinary user: the owner flag the first user of a new repository
    // gets is taken back.
    ASSERT_TRUE(r_->Run("UPDATE qnUser SET IsDBO = 0"));
  }
  void TearDown() override {
    // The repository goes first, because its destructor still closes and drops objects over the
    // live connection and needs the core that the base class resets at the end.
    r_.reset();
    folder_.reset();
    CQNObject::ServerClearMasterInfo();
    // An open fills static class and action numbers from this repository's tables. They would
    // outlive the repository and be seen by the next test.
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  TestRepository& Repo() { return *r_->repo_; }
  // The null arguments name no user and no data source, so the repository opens over the
  // connection that Make set up. The test of a typed user name calls Open with its own arguments
  // instead.
  TVRRC Open() { return Repo().Open(2, false, nullptr, nullptr, nullptr, nullptr, r_->Master()); }
  std::string Sessions() { return r_->Query("Repository Get Sessions"); }

  std::unique_ptr<ScopedQueryFolder> folder_;
  CQNClassFactory factory_;
  std::unique_ptr<ShippedRepository> r_;
};

TEST_P(ShippedRepositoryTest, OpenReadsTheMetadataAndQueriesTheServerHolds) {
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(CQNRepository::m_nRepositoryClass, 1);
  EXPECT_EQ(CQNRepository::m_nLibraryClass, 2);
  EXPECT_EQ(CQNRepository::m_nUserClass, 3);
  EXPECT_EQ(CQNRepository::m_nPermProfileClass, 4);
  EXPECT_EQ(CQNRepository::m_nReportDefClass, 5);
  EXPECT_EQ(CQNRepository::m_nDiagram_Class, 6);
  EXPECT_EQ(CQNRepository::m_nSubjectAreaClass, 7);
  EXPECT_EQ(Repo().GetActionId("Manage"), 12);
  // The number comes from this repository's Action table. NumberRecordKinds sets 8 for programs
  // without a repository, so code must read the static and not count on one fixed number.
  EXPECT_EQ(CQNRepository::m_nDoSetProfileAssignment, 10);
  EXPECT_STREQ(Repo().GetLockTypeName(4), "X");
  EXPECT_STREQ(Repo().GetTraceEventName(1), "Open Repository");
  EXPECT_TRUE(Repo().IsPermissionContextClass(2));
  EXPECT_NE(Repo().FindPermissionType(6, 2), 0u) << "Create Model";
  ASSERT_NE(Repo().GetLoggedInUser(), nullptr);
  EXPECT_EQ(Repo().GetLoggedInUser()->GetId(), 1u);
  EXPECT_EQ(std::string(Repo().ServerGetLoggedUserName()), r_->login_);
  EXPECT_NE(Repo().GetPermissions(), 0u);
  // PostgreSQL counts in a 64-bit type. The cast brings the result to a plain integer, so Number
  // reads the same kind of column on both backends.
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnTrace WHERE EventId = 1"), 1)
      << "the open is logged";
  // The session's lock list comes from the catalogue's query.
  CQNObject::SetCurrentRepository(&Repo());
  ASSERT_NE(Repo().GetLockManager().Lock(1, kLockU, kIsolationC).lockId, 0u);
  char holder[64] = {};
  // Answers with the session that holds the lock and writes the holder's name into the buffer. The
  // name is cut at 30 characters, so the login is cut the same way for the comparison.
  EXPECT_EQ(Repo().LockedBy(1, holder), Repo().GetSessionId());
  EXPECT_EQ(std::string(holder), r_->login_.substr(0, 30));
  EXPECT_EQ(Repo().Close(0), 0);
  // Nothing unlocks the object explicitly: closing the repository has to release the session's
  // locks.
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock"), 0);
}

TEST_P(ShippedRepositoryTest, ATypedUserNameNeverBecomesTheLogin) {
  if (GetParam() != Backend::kSQLite) GTEST_SKIP() << "a PostgreSQL login needs its password";
  // SQLite takes any user name: the login is still the system account.
  // Another name ends the connection (the layer frees it) and makes a new
  // one, which the test then owns.
  // The server checks that the login's user holds a profile.
  ASSERT_TRUE(
      r_->Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) "
              "VALUES (30, 4, 'Users', 1)"));
  // Object 0, user 1 and profile 30: an assignment on the whole repository and not on a single
  // library.
  ASSERT_TRUE(r_->Run("INSERT INTO qnProfileAssignment VALUES (0, 1, 30)"));
  // Open ends this connection and frees it, so ownership is given up first; otherwise proc_ would
  // free it a second time.
  CQNServerProc* given = r_->proc_.release();
  const TVRRC rc = Repo().Open(2, false, "somebody-else", "", given->GetDbmsSql(),
                               r_->db_.dataSource.c_str(), r_->Master());
  EXPECT_NE(CQNObject::m_CurrentServer, given);
  // Takes over the new connection before rc is checked, so that it is closed and freed even when
  // the assertion ends the test.
  r_->proc_.reset(CQNObject::m_CurrentServer);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(std::string(Repo().ServerGetLoggedUserName()), r_->login_);
  ASSERT_NE(Repo().GetLoggedInUser(), nullptr);
  EXPECT_EQ(std::string(Repo().GetLoggedInUser()->GetName()), r_->login_);
  EXPECT_NE(Sessions().find("|1|<login>|"), std::string::npos) << Sessions();
}

TEST_P(ShippedRepositoryTest, AnIdBlockReachesTheCallerAsConsecutiveIds) {
  // After the name and a null, ServerCall takes the number of parameters and then a type, an
  // address and a size for each. The array must have room for as many ids as count asks for: here
  // 4, which come back as 1 to 4.
  LONG count = 4;
  LONG ids[4] = {};
  ASSERT_EQ(CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&count),
                                  4, static_cast<int>(0xFFFFA001u), static_cast<void*>(ids), 4),
            0);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[3], 4);
  LONG first = 0;
  // This time the output is described as a plain integer, so only the first id of the block comes
  // back. The first block used 1 to 4 and this one takes 5 and 6, which is why the object made
  // below gets 7.
  count = 2;
  ASSERT_EQ(CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, pm::repocore::kParamInteger,
                                  static_cast<void*>(&count), 4,
                                  pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                                  static_cast<void*>(&first), 4),
            0);
  EXPECT_EQ(first, 5) << "blocks never overlap";
  // An object made without an id takes none of the reserved ones.
  EXPECT_EQ(r_->Call("qn_Object_New",
                     {In(0), In(0), In16(2), InText("L"), In(0), LongId(), OutN(), OutN()}),
            "qn_Object_New 0 7 1");
}

TEST_P(ShippedRepositoryTest, AnotherLoginsSessionAnswersOnlyToManage) {
  // The session and its lock are inserted directly, since the test has no second login that could
  // open them. User 9 is not the user of this login.
  ASSERT_TRUE(
      r_->Run("INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) "
              "VALUES (50, 9, 'other', 'App', CURRENT_TIMESTAMP)"));
  ASSERT_TRUE(r_->Run("INSERT INTO qnLock VALUES (500, 9, 50, 'X', 'C', NULL)"));
  const auto status = [this] {
    return r_->Call("qn_Session_GetStatus",
                    {In(50), OutN16(), OutTime(), OutTime(), OutN16(), OutN16(), OutN16()});
  };
  EXPECT_EQ(status(), "qn_Session_GetStatus 0 0 notime notime 0 0 0") << "unknown to this login";
  EXPECT_EQ(r_->Call("qn_Object_Unlock", {In(500), OutN16()}), "qn_Object_Unlock 0 0")
      << "the lock stays, and the release says so";
  // The call answers 0 although it changes nothing, so the two counts below are needed to show
  // that the lock and the open session are still there.
  EXPECT_EQ(r_->Call("qn_Session_Close", {In(50)}), "qn_Session_Close 0");
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE LockGroup = 500"), 1);
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionId = 50 "
                       "AND SessionEnd IS NULL"),
            1);
  // A session of its own opened before the grant manages nothing either.
  ASSERT_EQ(r_->Call("qn_Repository_Open", {InText("App"), OutN()}), "qn_Repository_Open 0 51");
  EXPECT_EQ(status(), "qn_Session_GetStatus 0 0 notime notime 0 0 0");
  // A profile granting "Manage Quillon" to the login's user: the next
  // session may manage.
  ASSERT_TRUE(
      r_->Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) "
              "VALUES (30, 4, 'Admins', 1)"));
  ASSERT_TRUE(
      r_->Run("INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) "
              "VALUES (30, 'Manage Quillon', 1)"));
  ASSERT_TRUE(r_->Run("INSERT INTO qnProfileAssignment VALUES (0, 1, 30)"));
  // The grant is in place but session 51 was opened before it, so the answer stays the same. The
  // right is settled when a session is opened, and session 52 is the first that has it.
  EXPECT_EQ(status(), "qn_Session_GetStatus 0 0 notime notime 0 0 0");
  ASSERT_EQ(r_->Call("qn_Repository_Open", {InText("App"), OutN()}), "qn_Repository_Open 0 52");
  EXPECT_EQ(status(), "qn_Session_GetStatus 0 1 time time 0 1 0");
  // The same release that answered 0 before now answers 1 and removes the lock, and closing
  // session 50 now really sets its end.
  EXPECT_EQ(r_->Call("qn_Object_Unlock", {In(500), OutN16()}), "qn_Object_Unlock 0 1");
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE LockGroup = 500"), 0);
  EXPECT_EQ(r_->Call("qn_Session_Close", {In(50)}), "qn_Session_Close 0");
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionId = 50 "
                       "AND SessionEnd IS NULL"),
            0);
}

TEST_P(ShippedRepositoryTest, AnOwnDeadSessionStaysUntilItsLockIsInTheWay) {
  // A second connection plays the program that dies: it opens session 1 and locks object 5 before
  // it goes away.
  std::unique_ptr<CQNServerProc> b = r_->Connect();
  ASSERT_NE(b, nullptr);
  CQNObject::m_CurrentServer = b.get();
  ASSERT_EQ(r_->Call("qn_Repository_Open", {InText("Peer"), OutN()}), "qn_Repository_Open 0 1");
  ASSERT_EQ(r_->Call("qn_Object_Lock",
                     {In(1), In(5), InText("X"), InText("C"), OutN16(), OutN(), OutN()}),
            "qn_Object_Lock 0 1 1 5");
  // Only the connection is closed and the session is not ended, so session 1 and its lock stay in
  // the tables as they would after a crash.
  b->Close();
  b.reset();
  CQNObject::m_CurrentServer = r_->proc_.get();
  ASSERT_EQ(r_->Call("qn_Repository_Open", {InText("App"), OutN()}), "qn_Repository_Open 0 2");
  // Object 6 is free, so this lock is granted with number 2 without a look at what session 1
  // holds. The two counts after it show that the dead session was left alone.
  EXPECT_EQ(r_->Call("qn_Object_Lock",
                     {In(2), In(6), InText("X"), InText("C"), OutN16(), OutN(), OutN()}),
            "qn_Object_Lock 0 1 2 6");
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionId = 1 "
                       "AND SessionEnd IS NULL"),
            1)
      << "the dead session stays for its user to resume";
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = 1"), 1);
  // Even a shared lock conflicts with the exclusive one of session 1. As that session's connection
  // is gone, it is ended, its lock is removed and the request is granted with number 3.
  EXPECT_EQ(r_->Call("qn_Object_Lock",
                     {In(2), In(5), InText("S"), InText("C"), OutN16(), OutN(), OutN()}),
            "qn_Object_Lock 0 1 3 5")
      << "its lock stood in the way: the session is ended";
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionId = 1 "
                       "AND SessionEnd IS NULL"),
            0);
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = 1"), 0);
}

TEST_P(ShippedRepositoryTest, AStoppedServerFailsTheCallsAndARestartedOneOpensAgain) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a PostgreSQL server is stopped";
  ASSERT_EQ(Open(), 0);
  ASSERT_TRUE(pm::dbtest::HaltCluster());
  CMessage::ClearEventLog();
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  // A procedure call on the connection fails with 69, the server's
  // message reaching the connection's error callback.
  ASSERT_EQ(r_->proc_->CallInit("qn_Session_GetStatus"), 0);
  // Preparing the call still succeeded with the server down; the loss shows only when the call is
  // carried out. CallEnd follows in spite of the error, so that the connection is not left inside
  // an unfinished call.
  EXPECT_EQ(r_->proc_->CallExecute(), 69);
  r_->proc_->CallEnd();
  EXPECT_EQ(Repo().IsOpen(), 0) << "the server answers no status";
  ASSERT_TRUE(pm::dbtest::ResumeCluster());
  // After the restart the connection logs on again and the repository
  // opens in a new session.
  Repo().Close(0);
  r_->proc_->Close();
  // The same connection object is used again, so it goes through all its steps anew: the handlers,
  // the logon and the move to the repository's schema, which a new PostgreSQL session does not
  // remember.
  ASSERT_EQ(r_->proc_->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
  ASSERT_EQ(r_->proc_->Connect(0, r_->db_.user.c_str(), r_->db_.password.c_str(),
                               r_->db_.dataSource.c_str()),
            kTvrOk);
  ASSERT_EQ(r_->proc_->OpenDatabase("Rep"), kTvrOk);
  CMessage::ClearEventLog();
  const TVRRC opened = Open();
  // The logged messages are added to the test's output only when the open failed, where they tell
  // why.
  for (CMessage* m : CMessage::m_EventLog)
    if (opened != 0 && m != nullptr) ADD_FAILURE() << m->GetMessageText();
  ASSERT_EQ(opened, 0);
  EXPECT_NE(Repo().IsOpen(), 0);
  EXPECT_EQ(Repo().GetSessionId(), 2u);
  // Session 1 was cut off without being ended and session 2 has just been opened, so two sessions
  // have no end.
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NULL"),
            2)
      << "the session the stop cut off stays for its user to resume; " << Sessions();
}

// Another connection holds a table the connect writes: the connect waits
// the connection's lock timeout, then says the repository is busy, and
// opens once the lock is gone.
TEST_P(ShippedRepositoryTest, AConnectKeptWaitingByAnotherConnectionsLockSaysTheRepositoryIsBusy) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a lock of another PostgreSQL session";
  std::unique_ptr<CQNServerProc> b = r_->Connect();
  ASSERT_NE(b, nullptr);
  // A PostgreSQL table lock lasts until its transaction ends, so the lock has to be taken inside
  // one. The rollback further down is what lets it go.
  b->StartTransaction();
  // This mode conflicts with each other lock mode, plain reading included, so whatever the connect
  // does with the table has to wait.
  ASSERT_EQ(b->ExecuteCommand("LOCK TABLE qnTraceTop IN ACCESS EXCLUSIVE MODE", 0, 0), kTvrOk);
  b->FlushResults();
  // The connection reports to the program's own handlers, as the
  // program's connect makes it.
  r_->proc_->Close();
  // The other tests use quiet handlers. Here the program's own must be installed, because the
  // message that the repository is busy is what the test looks for.
  ASSERT_EQ(r_->proc_->Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
  ASSERT_EQ(r_->proc_->Connect(0, r_->db_.user.c_str(), r_->db_.password.c_str(),
                               r_->db_.dataSource.c_str()),
            kTvrOk);
  ASSERT_EQ(r_->proc_->OpenDatabase("Rep"), kTvrOk);
  CQNObject::m_CurrentServer = r_->proc_.get();
  CMessage::ClearEventLog();
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(Open(), 0);
  const auto waited = std::chrono::steady_clock::now() - start;
  // Thirty seconds is only an upper bound to show that the connect gives up by itself; the length
  // of the lock timeout is not checked.
  EXPECT_LT(waited, std::chrono::seconds(30));
  // Counts the messages in the whole log, because the user should be told once and not for each
  // statement that ran into the lock.
  int busy = 0;
  for (CMessage* m : CMessage::m_EventLog)
    if (m != nullptr &&
        std::string(m->GetMessageText()).find("The Quillon 'Rep' is busy") != std::string::npos)
      ++busy;
  EXPECT_EQ(busy, 1) << LastLogged();
  b->Rollback();
  b->Close();
  CMessage::ClearEventLog();
  EXPECT_EQ(Open(), 0) << LastLogged();
}

TEST_P(ShippedRepositoryTest, ARepositoryMadeForAGranteeOpensForThatRole) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a second PostgreSQL role";
  // A role belongs to the whole cluster and not to one database, so it does not go away with the
  // fresh database. The test drops it by name at its end.
  const std::string role = "pmgrantee" + std::to_string(std::rand() % 100000);
  ASSERT_TRUE(r_->Run("CREATE ROLE " + role + " LOGIN PASSWORD 'grantee-pw'"));
  // The grants run again for the role the settings name: it becomes the
  // repository's group, with the master row readable to it.
  ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonGrants"), 0);
  {
    std::string named = role, master = "public";
    // One byte longer than the 128 given to the call, so the text ends with a zero even when the
    // name fills the whole space.
    char grantee[129] = {};
    ASSERT_EQ(
        CQNObject::ServerCall("qn_Repository_Grant", nullptr, 3, 0x2,
                              static_cast<void*>(named.data()), static_cast<int>(named.size()), 0x2,
                              static_cast<void*>(master.data()), static_cast<int>(master.size()),
                              static_cast<int>(0xFFFF8002u), static_cast<void*>(grantee), 128),
        0);
    EXPECT_EQ(std::string(grantee), role);
  }
  auto other = std::make_unique<CQNServerProc>(ServerTypeOfKind(200));
  // Closes the second connection however the test ends, a failed assertion included. It is
  // declared after other and therefore runs before other frees the connection.
  struct CloseAtEnd {
    CQNServerProc* proc;
    ~CloseAtEnd() { proc->Close(); }
  } closer{other.get()};
  ASSERT_EQ(other->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
  ASSERT_EQ(other->Connect(0, role.c_str(), "grantee-pw", r_->db_.dataSource.c_str()), kTvrOk);
  ASSERT_EQ(other->OpenDatabase("public"), kTvrOk);
  CQNObject::m_CurrentServer = other.get();
  char typed[] = "ignored";
  LONG zero = 0, loginId = 71, userId = 0;
  ASSERT_EQ(CQNObject::ServerCall("qn_User_New", nullptr, 4, pm::repocore::kParamInteger,
                                  static_cast<void*>(&zero), 4, pm::repocore::kParamInteger,
                                  static_cast<void*>(&loginId), 4, 0x2, static_cast<void*>(typed),
                                  7, pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                                  static_cast<void*>(&userId), 4),
            19)
      << "the search path is still the master's";
  // From here on the procedure is found in the repository's schema. The next call must still fail,
  // but now because a plain member may not add users and not because of the search path.
  ASSERT_EQ(other->OpenDatabase("Rep"), kTvrOk);
  // A member cannot make itself a user; the repository's owner adds the
  // login by its name.
  EXPECT_NE(CQNObject::ServerCall("qn_User_New", nullptr, 4, pm::repocore::kParamInteger,
                                  static_cast<void*>(&zero), 4, pm::repocore::kParamInteger,
                                  static_cast<void*>(&loginId), 4, 0x2, static_cast<void*>(typed),
                                  7, pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                                  static_cast<void*>(&userId), 4),
            0);
  CQNObject::m_CurrentServer = r_->proc_.get();
  // User 1 lost the owner flag in SetUp and needs it back, since adding a user for another login
  // is an owner's right.
  ASSERT_TRUE(r_->Run("UPDATE qnUser SET IsDBO = 1 WHERE UserId = 1"));
  std::string login = role;
  ASSERT_EQ(CQNObject::ServerCall("qn_User_New", nullptr, 4, pm::repocore::kParamInteger,
                                  static_cast<void*>(&zero), 4, pm::repocore::kParamInteger,
                                  static_cast<void*>(&loginId), 4, 0x2,
                                  static_cast<void*>(login.data()), static_cast<int>(login.size()),
                                  pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                                  static_cast<void*>(&userId), 4),
            0);
  EXPECT_EQ(userId, 2);
  CQNObject::m_CurrentServer = other.get();
  // The cached master information was read by the first login. Clearing it makes the open read the
  // master row as the new role, which proves that the role may read it.
  CQNObject::ServerClearMasterInfo();
  CMessage::ClearEventLog();
  const TVRRC opened = Open();
  for (CMessage* m : CMessage::m_EventLog)
    if (opened != 0 && m != nullptr) ADD_FAILURE() << m->GetMessageText();
  ASSERT_EQ(opened, 0);
  EXPECT_EQ(std::string(Repo().ServerGetLoggedUserName()), role);
  ASSERT_NE(Repo().GetLoggedInUser(), nullptr);
  EXPECT_EQ(Repo().GetLoggedInUser()->GetId(), 2u);
  EXPECT_EQ(Repo().Close(0), 0);
  CQNObject::m_CurrentServer = r_->proc_.get();
  // PostgreSQL refuses to drop a role that still has privileges or owns objects, so those are
  // removed first, over the owner's connection.
  r_->Run("DROP OWNED BY " + role);
  r_->Run("DROP ROLE " + role);
}

TEST_P(ShippedRepositoryTest, TheHostsOwnDefinitionRegistersARepositoryInTheMaster) {
  const std::string procedure = std::string(r_->Master()) + ".qn_RepositoryCreate";
  // Copies the name into a buffer that can be written to, because the parameters are passed as
  // void pointers, and gives its length without the terminating zero. The generation is the same
  // on each call, so two calls with one name differ in nothing.
  auto create = [&](const char* name) {
    char text[64] = {};
    std::strncpy(text, name, sizeof text - 1);
    LONG version = 400, generation = 4415;
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    return CQNObject::ServerCall(procedure.c_str(), nullptr, 3, 0x2, static_cast<void*>(text),
                                 static_cast<int>(std::strlen(text)), pm::repocore::kParamInteger,
                                 static_cast<void*>(&version), 4, pm::repocore::kParamInteger,
                                 static_cast<void*>(&generation), 4);
  };
  const std::string master = std::string(r_->Master()) + ".qnMaster";
  ASSERT_EQ(create("Second"), 0);
  ASSERT_EQ(create("Second"), 0) << "a second call makes no second row";
  // The schema name is the repository's name in lower case, and the client build starts at 0, as
  // the call does not supply one.
  EXPECT_EQ(r_->Text("SELECT RepositoryName || '|' || SchemaName || '|' || CAST(Version AS "
                     "VARCHAR(10)) || '|' || CAST(Generation AS VARCHAR(10)) || '|' || "
                     "CAST(ClientBuild AS VARCHAR(10)) FROM " +
                     master + " WHERE RepositoryName = 'Second'"),
            "Second|second|400|4415|0");
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM " + master), 2);
  // A quote or a semicolon in the name is refused with 19. The count after the two calls is still
  // 2, so neither of them left a row behind.
  EXPECT_EQ(create("bad'name"), 19) << "only a plain name";
  EXPECT_EQ(create("a;b"), 19);
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM " + master), 2);
  // On PostgreSQL the registration also makes the schema, under the lower-case name; SQLite has
  // none to look for.
  if (GetParam() == Backend::kPostgreSQL) {
    EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM information_schema.schemata "
                         "WHERE schema_name = 'second'"),
              1);
  }
}

TEST_P(ShippedRepositoryTest, AFullDatabaseFailsTheBulkCopyAndKeepsWhatWasCommitted) {
  if (GetParam() != Backend::kSQLite) GTEST_SKIP() << "a SQLite file is capped";
  ASSERT_TRUE(r_->Run("INSERT INTO qnObjectProperty VALUES (1, 1, 1, 1, NULL, 'kept', NULL)"));
  const LONG pages = r_->Number("SELECT CAST(page_count AS INTEGER) FROM pragma_page_count()");
  ASSERT_GT(pages, 0);
  // Leaves room for 400 more pages. With pages of 4096 bytes that is about 1.6 MB, while 20000
  // rows of 249 characters need about 5 MB, so the copy must run into the limit.
  ASSERT_TRUE(r_->Run("PRAGMA max_page_count = " + std::to_string(pages + 400)));
  CQNObject::SetCurrentRepository(&Repo());
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  Repo().StartBulkCopy(0);
  ASSERT_EQ(r_->proc_->BulkCopyInit("qnObjectProperty"), 0);
  // The columns are bound by address: each row sent takes what these variables hold at that
  // moment. They must outlive the copy, and counting object up is all the loop needs to make each
  // row a different one.
  LONG object = 0, property = 1;
  SHORT sequence = 1, count = 1;
  std::string piece(249, 'v');
  ASSERT_EQ(r_->proc_->BulkCopyBind(&object, 0, "ObjectId", 1, 0x1, 4), 0);
  ASSERT_EQ(r_->proc_->BulkCopyBind(&property, 0, "PropertyId", 2, 0x1, 4), 0);
  ASSERT_EQ(r_->proc_->BulkCopyBind(&sequence, 0, "SequenceNumber", 3, 0x1, 2), 0);
  ASSERT_EQ(r_->proc_->BulkCopyBind(&count, 0, "ValueSequenceCount", 4, 0x1, 2), 0);
  // The size includes the terminating zero: 249 characters are bound as 250 bytes.
  ASSERT_EQ(r_->proc_->BulkCopyBind(piece.data(), 1, "StringValue", 5, 0x2,
                                    static_cast<LONG>(piece.size() + 1)),
            0);
  TVRRC rc = 0;
  for (object = 100; object < 20100 && rc == 0; ++object) rc = Repo().BulkCopySendRow();
  // The copy is ended after a failed row as well. Its own result counts only when all rows were
  // accepted, since the limit may first be met when the last batch is written.
  const TVRRC ended = Repo().EndBulkCopy();
  if (rc == 0) rc = ended;
  EXPECT_TRUE(rc == 41 || rc == 69) << rc;
  CQNObject::SetCurrentRepository(nullptr);
  // The limit is raised again before the checks, so that they do not run against the full
  // database.
  ASSERT_TRUE(r_->Run("PRAGMA max_page_count = 1000000"));
  EXPECT_EQ(r_->Text("SELECT integrity_check FROM pragma_integrity_check()"), "ok");
  EXPECT_EQ(r_->Text("SELECT StringValue FROM qnObjectProperty WHERE ObjectId = 1"), "kept");
  const LONG rows = r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty");
  EXPECT_GT(rows, 1) << "batches before the full page were committed";
  EXPECT_LT(rows, 20001) << "the copy stopped";
  // Takes off the row 'kept' that was there before the copy. The rest must be a multiple of 3000,
  // for example 3001 or 6001 rows in all, because a batch that was cut short is rolled back as a
  // whole.
  EXPECT_EQ((rows - 1) % 3000, 0) << "only whole committed batches stay: " << rows;
}

TEST_P(ShippedRepositoryTest, TheObsoleteTablesGoAndTheRepositoryStays) {
  for (const char* table : {"tvr_Object", "tvr_Object_Feature", "tvr_Control", "tvr_Query"})
    ASSERT_TRUE(r_->Run(std::string("CREATE TABLE ") + table + " (Object_Id INTEGER)"));
  // Drops the cached master information, so that the next line reads it anew for this master
  // before the removal runs.
  CQNObject::ServerClearMasterInfo();
  CQNObject::ServerGetMasterInfo(r_->Master());
  EXPECT_EQ(CQNObject::ServerRemoveObsoleteTables("Rep"), 0);
  // Number gives -999 because the query fails on a table that no longer exists; an empty table
  // would give 0.
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM tvr_Object"), -999) << "gone";
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM tvr_Control"), -999);
  EXPECT_EQ(CQNObject::ServerRemoveObsoleteTables("Rep"), 0) << "a second run finds nothing";
  // The seven classes of the shipped metadata are still there, so only the old tables were
  // removed.
  EXPECT_EQ(r_->Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnClass"), 7);
}

// The permission check of a login that does not own the database: what its
// profiles grant, by type name or by action and classes, where they are
// assigned, and what a meta action stands for.
TEST_P(ShippedRepositoryTest, ThePermissionCheckGrantsWhatAProfileHoldsAndItsMetaActionsStandFor) {
  // Two libraries, 40 and 42, each with a model, 41 and 43, under the repository's object 1, and
  // the profile 30. The second pair is there for the case in which a grant must not reach another
  // library.
  for (const char* sql :
       {"INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (1, 1, 'Rep', 1)",
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (40, 2, 'Orders', 0, 0, 1)",
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (41, 6, 'Model', 40, 40, 1)",
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (42, 2, 'Plans', 0, 0, 1)",
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (43, 6, 'Other', 42, 42, 1)",
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (30, 4, 'Admins', "
        "1)"})
    ASSERT_TRUE(r_->Run(sql)) << sql;
  // An owner would not be judged by profiles, so the denied cases below would mean nothing for
  // one.
  ASSERT_EQ(r_->Number("SELECT IsDBO FROM qnUser WHERE UserId = 1"), 0);
  // A permission row can name its type, or give an action with its context and target class. Both
  // beginnings stop inside the values, and each case adds the rest, such as "'Update Library',
  // 1)".
  const std::string byName =
      "INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) VALUES (30, ";
  const std::string byAction =
      "INSERT INTO qnPermission (ProfileId, ActionId, ContextClassId, TargetClassId, Granted) "
      "VALUES (30, ";
  // One permission row, one assignment of profile 30 and one question. assignedUser and assignedOn
  // say who gets the profile and where; object, action and classId are what is asked; granted is
  // the answer as text.
  struct Case {
    const char* what;
    std::string permission;
    LONG assignedUser, assignedOn, object, action, classId;
    const char* granted;
  };
  // Update is action 11 and stands for the actions 2 to 8; Manage is 12 and stands for 9 and 10.
  // So an Update grant answers 1 for action 6 and 0 for action 12. It does not work backwards:
  // 'Edit Library' is action 6 and does not grant 11.
  const Case cases[] = {
      {"no permission", "", 1, 1, 40, 11, 2, "0"},
      {"Update Library on the repository, a library", byName + "'Update Library', 1)", 1, 1, 40, 11,
       2, "1"},
      {"Update stands for Create", byName + "'Update Library', 1)", 1, 1, 1, 2, 2, "1"},
      {"Update stands for Set Property", byName + "'Update Library', 1)", 1, 1, 40, 6, 2, "1"},
      {"Update is not Manage", byName + "'Update Library', 1)", 1, 1, 40, 12, 2, "0"},
      {"a denied Update", byName + "'Update Library', 0)", 1, 1, 40, 11, 2, "0"},
      {"another user's profile", byName + "'Update Library', 1)", 2, 1, 40, 11, 2, "0"},
      {"Update by action and classes", byAction + "11, 1, 2, 1)", 1, 1, 40, 11, 2, "1"},
      {"by action and classes, another class", byAction + "11, 1, 6, 1)", 1, 1, 40, 11, 2, "0"},
      {"a grouped action is not its meta action", byName + "'Edit Library', 1)", 1, 1, 40, 11, 2,
       "0"},
      {"Manage stands for Set Permission", byName + "'Manage Library', 1)", 1, 40, 40, 9, 2, "1"},
      {"Edit Model on a library, its model", byName + "'Edit Model', 1)", 1, 40, 41, 6, 6, "1"},
      {"Edit Model on a library, another library's model", byName + "'Edit Model', 1)", 1, 40, 43,
       6, 6, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both tables are emptied for each case, so that a grant from the case before cannot answer
    // for this one.
    ASSERT_TRUE(r_->Run("DELETE FROM qnPermission"));
    ASSERT_TRUE(r_->Run("DELETE FROM qnProfileAssignment"));
    if (!c.permission.empty()) {
      ASSERT_TRUE(r_->Run(c.permission));
    }
    // The columns are the object, the user and the profile, so assignedOn comes before
    // assignedUser here although the struct lists them the other way round.
    ASSERT_TRUE(r_->Run("INSERT INTO qnProfileAssignment VALUES (" + std::to_string(c.assignedOn) +
                        ", " + std::to_string(c.assignedUser) + ", 30)"));
    EXPECT_EQ(r_->Call("qn_Permission_Check",
                       {In(0), In(c.object), In16(c.action), In16(c.classId), OutN()}),
              std::string("qn_Permission_Check 0 ") + c.granted);
  }
}

// The procedures and queries the narrow interface and the model opening
// use, over a library, a model with an older version and a lock.
TEST_P(ShippedRepositoryTest, TheNarrowInterfaceProceduresAndQueriesAnswerAlike) {
  // Both are 40 digits, and "ff" is added wherever they are used, which makes the 42 digits of a
  // 21-byte id.
  const std::string lib(40, 'a'), model = std::string(38, 'b') + "01";
  // The rows 41, 42 and 43 are the versions 3, 2 and 1 of one model: they share the origin id and
  // the MasterId 41, and only 41 has no EndVersion. Model 44 has no origin id.
  for (const std::string& row : {"(40, 2, 'Lib', 0, 0, '" + lib + "ff', 1, 1, NULL, 40)",
                                 "(41, 6, 'Model', 40, 0, '" + model + "ff', 3, 1, NULL, 41)",
                                 "(42, 6, 'Model', 40, 0, '" + model + "ff', 2, 1, 2, 41)",
                                 "(43, 6, 'Model', 40, 0, '" + model + "ff', 1, 1, 1, 41)",
                                 std::string("(44, 6, 'Other', 40, 0, NULL, 1, 1, NULL, 44)")})
    ASSERT_TRUE(
        r_->Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, "
                "ContextId, OriginId, Version, StartVersion, EndVersion, MasterId) "
                "VALUES " +
                row));
  ASSERT_TRUE(r_->Run("INSERT INTO qnLock VALUES (1, 44, 7, 'U', 'C', NULL)"));
  // A user record: 50 alone, 41 also names an object (the object is told).
  ASSERT_TRUE(r_->Run("INSERT INTO qnUser VALUES (50, 'carol', 80, 'carol', 0, 0, 0)"));
  ASSERT_TRUE(r_->Run("INSERT INTO qnUser VALUES (41, 'dave', 81, 'dave', 0, 0, 0)"));
  ASSERT_TRUE(r_->Run("INSERT INTO qnLock VALUES (2, 50, 9, 'U', 'C', NULL)"));
  // Session 7 touched object 41 according to this trace row and object 44 according to its lock
  // above. Session Get Accessed must put both sources together and list 41 and 44.
  ASSERT_TRUE(
      r_->Run("INSERT INTO qnTrace (Sequence, TraceTime, EventId, SessionId, ObjectId) "
              "VALUES (90, CURRENT_TIMESTAMP, 6, 7, 41)"));
  ASSERT_TRUE(r_->Run("INSERT INTO qnClassHierarchy VALUES (6, 2)"));
  ASSERT_TRUE(r_->Run("INSERT INTO qnPropertyAssociation VALUES (6, 1, 0, 1)"));
  ASSERT_TRUE(r_->Run("INSERT INTO qnPropertyAssociation VALUES (2, 1, 0, 0)"));
  std::vector<std::string> lines;
  auto info = [&](LONG id) {
    return r_->Call("qn_Object_Info2",
                    {In(id), OutN(), OutN(), OutN16(), OutN16(), OutN(), OutN(), OutN(), OutText(),
                     OutLongId(), OutN16(), OutN16(), OutN16()});
  };
  // Of the last three flags the middle one is 1 for 44 and 50, which have a lock, and the last is
  // 1 for 42, whose EndVersion is set. The missing id 99 gives 19, and 50 is found as a user of
  // class 3 although no object has that id.
  for (LONG id : {41, 42, 44, 99, 50}) lines.push_back(info(id));
  // The three model rows share one origin id, and the search must return the current one, 41. An
  // id that nobody has gives 0 and no error.
  for (const std::string& id : {lib, model, std::string(40, 'c')})
    lines.push_back(r_->Call("qn_Object_Find", {LongIdOf(id + "ff"), OutN()}));
  // Starts from 43, the oldest version, to show that a version can be found from another member of
  // its family: version 1 is 43, version 2 is 42 and version 3 is 41. Version 9 does not exist and
  // gives 0.
  for (LONG version : {1, 2, 3, 9})
    lines.push_back(r_->Call("qn_Object_GetIdFromVersion", {In(43), In(version), OutN()}));
  // "Model" exists but is not a library, so it gives 0 just like a name that does not exist. The
  // diagram searches below turn this round with "Lib".
  for (const char* name : {"Lib", "Nothing", "Model"})
    lines.push_back(r_->Call("qn_Library_Find_ByName", {InText(name), In(0), OutN()}));
  for (const char* name : {"Model", "Other", "Lib"})
    lines.push_back(r_->Call("qn_Diagram_Find_ByName", {InText(name), In(40), In16(6), OutN()}));
  lines.push_back(r_->Call("qn_Diagram_Find_ByName", {InText("Model"), In(40), In16(7), OutN()}));
  lines.push_back(r_->Call("qn_PU_GetMasterName", {In(41), OutText()}));
  lines.push_back(r_->Call("qn_PU_GetMasterName", {In(99), OutText()}));
  lines.push_back(r_->Query("Session Get Accessed", {{"%SessionId", "7"}}));
  lines.push_back(r_->Query("Session Get Accessed", {{"%SessionId", "8"}}));
  lines.push_back(r_->Query("Get MetaProperty Associations"));
  // Kept out of the lines compared as a whole, because the superclass column has a different type
  // on the two backends. Only the start of the header, its last column and two rows are checked.
  const std::string metadata = r_->Query("Get Metadata");
  // Read by position as numbers: SQLite types the superclass as a long.
  EXPECT_EQ(metadata.rfind(
                "Get Metadata 0: ClassId/" + std::to_string(RTM_COL_SHORT) + " SuperClassId/", 0),
            0u)
      << metadata;
  EXPECT_NE(metadata.find(" ClassName/" + std::to_string(RTM_COL_STRING) + "\n"),
            std::string::npos);
  // Class 6 has the superclass 2 from the hierarchy row inserted above, and class 2, which has no
  // such row, must show 0.
  EXPECT_NE(metadata.find("\n 6|2|"), std::string::npos) << metadata;
  EXPECT_NE(metadata.find("\n 2|0|Library"), std::string::npos) << metadata;
  const std::vector<std::string> expected = {
      "qn_Object_Info2 0 40 0 6 0 3 1 41 'Model' id 1 0 0",
      "qn_Object_Info2 0 40 0 6 0 2 1 41 'Model' id 0 0 1",
      "qn_Object_Info2 0 40 0 6 0 1 1 44 'Other' zeros 1 1 0",
      "qn_Object_Info2 19 0 0 0 0 0 0 0 '' zeros 0 0 0",
      "qn_Object_Info2 0 0 0 3 0 1 1 50 'carol' zeros 1 1 0",
      "qn_Object_Find 0 40",
      "qn_Object_Find 0 41",
      "qn_Object_Find 0 0",
      "qn_Object_GetIdFromVersion 0 43",
      "qn_Object_GetIdFromVersion 0 42",
      "qn_Object_GetIdFromVersion 0 41",
      "qn_Object_GetIdFromVersion 0 0",
      "qn_Library_Find_ByName 0 40",
      "qn_Library_Find_ByName 0 0",
      "qn_Library_Find_ByName 0 0",
      "qn_Diagram_Find_ByName 0 41",
      "qn_Diagram_Find_ByName 0 44",
      "qn_Diagram_Find_ByName 0 0",
      "qn_Diagram_Find_ByName 0 0",
      "qn_PU_GetMasterName 0 'Model'",
      "qn_PU_GetMasterName 19 ''",
      "Session Get Accessed 0: Id/" + std::to_string(RTM_COL_LONG) + "\n 41\n 44",
      "Session Get Accessed 0: no table",
      "Get MetaProperty Associations 0: ClassId/" + std::to_string(RTM_COL_LONG) + " PropertyId/" +
          std::to_string(RTM_COL_LONG) + " ClientId/" + std::to_string(RTM_COL_SHORT) +
          " IsClientMaintained/" + std::to_string(RTM_COL_SHORT) + "\n 2|1|0|0\n 6|1|0|1",
  };
  EXPECT_EQ(lines, expected);
}

// Each test runs once per backend under the backend's name. A test that makes sense on only one of
// them skips itself in its first line.
INSTANTIATE_TEST_SUITE_P(Backends, ShippedRepositoryTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// A master that has nothing yet: the host's own definition makes its table
// and the row that the master information then reads.
class FreshMasterTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {};

TEST_P(FreshMasterTest, ACreatedRepositoryGivesTheMasterInformationItsFiveValues) {
  pm::dbtest::UsePrivateOdbcConfiguration();
  pm::dbtest::FreshDatabase db;
  std::string why;
  // Needs only an empty database, without scripts or catalogue, so a failure here means that the
  // backend is not available.
  if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db, &why)) GTEST_SKIP() << why;
  std::unique_ptr<CQNServerProc> proc = ConnectBackend(GetParam(), db);
  ASSERT_NE(proc, nullptr);
  CQNObject::m_CurrentServer = proc.get();
  const char* master = GetParam() == Backend::kSQLite ? "main" : "public";
  // Reading the master also caches this empty answer. It has to be cleared before the repository
  // is registered, or the second reading would still report an install type of 0.
  EXPECT_EQ(CQNObject::ServerGetMasterInfo(master)->GetInstallType(), 0) << "a fresh server";
  CQNObject::ServerClearMasterInfo();
  char name[] = "Rep";
  LONG version = 400, generation = 4415;
  const std::string procedure = std::string(master) + ".qn_RepositoryCreate";
  EXPECT_EQ(CQNObject::ServerCall(procedure.c_str(), nullptr, 3, 0x2, static_cast<void*>(name), 3,
                                  pm::repocore::kParamInteger, static_cast<void*>(&version), 4,
                                  pm::repocore::kParamInteger, static_cast<void*>(&generation), 4),
            0);
  // Reads the row that the call has just made: the name, the lower-case schema name, the version
  // and generation passed in, and a client build of 0.
  CQNMasterInfo* info = CQNObject::ServerGetMasterInfo(master);
  EXPECT_EQ(info->GetInstallType(), kInstallCurrentRow);
  EXPECT_EQ(info->GetRepositoryName(), "Rep");
  EXPECT_EQ(info->GetSecondValue(), "rep");
  EXPECT_EQ(info->GetThirdValue(), 400);
  EXPECT_EQ(info->GetFourthValue(), 4415);
  EXPECT_EQ(info->GetFifthValue(), 0);
  // The connection is a local of this test, so the cached information and the static pointer are
  // cleared before it is closed and freed.
  CQNObject::ServerClearMasterInfo();
  CQNObject::m_CurrentServer = nullptr;
  proc->Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, FreshMasterTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// The procedures of saving (QuillonUnits): script bookkeeping, the library
// scripts, the version guard and the subject areas, as one case table on
// both backends.
class SaveConformanceTest : public ConformanceTest {
 protected:
  void SetUp() override {
    // The shipped folder, before the scoped query folder stands in for it.
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    ConformanceTest::SetUp();
    // This script is not part of kScripts, so Make does not run it. Each test of this fixture runs
    // it after Make, while the connection that Make opened is current.
    std::filesystem::copy_file(shipped / "QuillonUnits.SQL",
                               folder_->Folder() / "QuillonUnits.SQL");
  }
  std::vector<std::string> SaveTranscript(ShippedRepository& r) {
    std::vector<std::string> lines;
    auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
    // Callers pass the statement from its FROM on, and the line holds just the number as text.
    auto count = [&r](const std::string& sql) {
      return r.Text("SELECT CAST(COUNT(*) AS INTEGER) " + sql);
    };
    add(r.Call("qn_User_New", {In(0), In(70), InText("typed"), OutN()}));
    add(r.Call("qn_Repository_Open", {InText("Conf"), OutN()}));
    add(r.Call("qn_Object_New",
               {In(1), In(0), In16(2), InText("Lib"), In(0), LongId(), OutN(), OutN()}));
    // The library has the id 1 and the model 2. The rest of the table uses these numbers directly.
    add(r.Call("qn_Object_New",
               {In(1), In(1), In16(6), InText("Model"), In(1), LongId(), OutN(), OutN()}));
    add(r.Call("qn_InitCachedId", {In(1), In(3)}));
    add(count("FROM qnCachedId WHERE SessionId = 1 AND ObjectCount = 3"));
    // A negative number of ids is refused with 19. The clearing call after it then removes the row
    // of the first call, so the count falls from 1 to 0.
    add(r.Call("qn_InitCachedId", {In(1), In(-1)}));
    add(r.Call("qn_ClearCachedId", {In(1)}));
    add(count("FROM qnCachedId"));
    add(r.Call("qn_Script_Start", {In(1)}));
    add(count("FROM qnScriptRun WHERE SessionId = 1"));
    add(r.Call("qn_Script_Close", {In(1)}));
    add(count("FROM qnScriptRun"));
    add(r.Call("tvr4_start_script", {In(0), In(1), OutN(), OutN()}));
    add(r.Call("tvr4_commit_script", {In(0), In(1), In(1)}));
    // Script 1 was committed by the case before, so a second commit finds nothing open and answers
    // 19. The script started next gets the number 2.
    add(r.Call("tvr4_commit_script", {In(0), In(1), In(1)}));
    add(r.Call("tvr4_start_script", {In(0), In(1), OutN(), OutN()}));
    add(r.Call("tvr4_rollback_script", {In(0), In(1), In(2)}));
    add(r.Call("tvr4_rollback_script", {In(0), In(2), In(2)}));
    // Joins the states of the two scripts into one line: "C" for the committed script 1 and "A"
    // for the rolled back script 2 give "CA".
    add(r.Text("SELECT State FROM qnLegacyScript WHERE ScriptId = 1") +
        r.Text("SELECT State FROM qnLegacyScript WHERE ScriptId = 2"));
    // The guard: this session read version 1, saves, reads again; another
    // save behind its back, then update and exclusive locks of others.
    add(r.Call("qn_Object_GetVersion", {In(2), OutN(), OutN16()}));
    // Asking for the version also records that this session has read it. The recorded 1 is what
    // the guard compares with when the session saves.
    add(r.Text("SELECT Version FROM qnSessionRead WHERE SessionId = 1 AND ObjectId = 2"));
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(2), In(0)}));
    // A successful save moves the recorded version along with the object, here to 2, so a session
    // can save again without reading in between.
    add(r.Text("SELECT Version FROM qnSessionRead WHERE SessionId = 1 AND ObjectId = 2"));
    // Stands for a save by someone else: the object is now at version 3 while the session's record
    // still says 2. The next increment must answer 19, and only after reading version 3 may the
    // session save again.
    r.Run("UPDATE qnObject SET Version = Version + 1 WHERE ObjectId = 2");
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(2), In(0)}));
    add(r.Call("qn_Object_GetVersion", {In(2), OutN(), OutN16()}));
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(2), In(0)}));
    // A lock of session 9 on the model. An update lock blocks the save with 19, and so does the
    // exclusive one that follows.
    r.Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType) VALUES (50, 2, 9, 'U')");
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(2), In(0)}));
    r.Run("UPDATE qnLock SET LockType = 'X' WHERE LockGroup = 50");
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(2), In(0)}));
    // A shared lock of another session does not stop the save, and neither does an exclusive lock
    // once it belongs to the saving session itself.
    r.Run("UPDATE qnLock SET LockType = 'S' WHERE LockGroup = 50");
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(2), In(0)}));
    r.Run("UPDATE qnLock SET SessionId = 1, LockType = 'X' WHERE LockGroup = 50");
    add(r.Call("qn_PU_IncrementVersion", {In(1), In(2), In(0)}));
    // The version went from 1 to 2 by the first save, to 3 by the direct update, to 4 after the
    // new reading, and to 5 and 6 by the last two saves. The refused saves added nothing.
    add(r.Text("SELECT Version FROM qnObject WHERE ObjectId = 2"));
    // Subject areas: area 10 in the model, member 11.
    r.Run(
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (10, 7, 'Area', 2, 2, 1)");
    r.Run(
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
        "VALUES (11, 6, 'Member', 2, 2, 1)");
    r.Run("INSERT INTO qnSubjectArea (SubjectAreaId) VALUES (10)");
    add(r.Call("tvr_subject_area_is_duplicate", {InText("Area"), In(2), OutN16()}));
    add(r.Call("tvr_subject_area_is_duplicate", {InText("Other"), In(2), OutN16()}));
    add(r.Call("tvr_subject_area_enroll", {In(0), In(10), In(11), In(0)}));
    // Enrolling the same member again succeeds but must not add a second row, which the count of 1
    // checks.
    add(r.Call("tvr_subject_area_enroll", {In(0), In(10), In(11), In(1)}));
    add(count("FROM tvr_Subject_Area_Member WHERE SubjectAreaId = 10"));
    // An unknown member and then an unknown area are both refused with 19.
    add(r.Call("tvr_subject_area_enroll", {In(0), In(10), In(99), In(0)}));
    add(r.Call("tvr_subject_area_enroll", {In(0), In(98), In(11), In(0)}));
    add(r.Call("tvr_subject_area_remove", {In(0), In(10), In(11)}));
    add(count("FROM tvr_Subject_Area_Member"));
    add(r.Call("tvr_subject_area_enroll", {In(0), In(10), In(11), In(0)}));
    // Deleting the area must take its member rows, its own row and its object with it. The three
    // counts are joined into "000", and deleting the area again answers 19.
    add(r.Call("tvr_subject_area_delete", {In(0), In(10), In(0)}));
    add(count("FROM tvr_Subject_Area_Member") + count("FROM qnSubjectArea") +
        count("FROM qnObject WHERE ObjectId = 10"));
    add(r.Call("tvr_subject_area_delete", {In(0), In(10), In(1)}));
    return lines;
  }
};

TEST_F(SaveConformanceTest, TheSaveProceduresAnswerAlikeOnBothBackends) {
  std::map<Backend, std::vector<std::string>> transcripts;
  for (Backend backend : {Backend::kSQLite, Backend::kPostgreSQL}) {
    SCOPED_TRACE(pm::dbtest::NameOf(backend));
    ShippedRepository r;
    std::string why;
    if (!r.Make(backend, &why)) {
      if (backend == Backend::kPostgreSQL && why.find("script") == std::string::npos &&
          why.find("catalogue") == std::string::npos)
        GTEST_SKIP() << why;
      FAIL() << why;
    }
    // Runs over the connection that Make left current, and before the transcript, since the
    // procedures of that table come from this script.
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonUnits"), 0);
    transcripts[backend] = SaveTranscript(r);
  }
  const std::vector<std::string>& lite = transcripts[Backend::kSQLite];
  const std::vector<std::string>& pg = transcripts[Backend::kPostgreSQL];
  ASSERT_EQ(lite.size(), pg.size());
  for (std::size_t i = 0; i < lite.size(); ++i) EXPECT_EQ(lite[i], pg[i]) << "case " << i;
  const std::vector<std::string> expected = {
      "qn_User_New 0 1",
      "qn_Repository_Open 0 1",
      "qn_Object_New 0 1 1",
      "qn_Object_New 0 2 1",
      "qn_InitCachedId 0",
      "1",
      "qn_InitCachedId 19",
      "qn_ClearCachedId 0",
      "0",
      "qn_Script_Start 0",
      "1",
      "qn_Script_Close 0",
      "0",
      "tvr4_start_script 0 1 0",
      "tvr4_commit_script 0",
      "tvr4_commit_script 19",
      "tvr4_start_script 0 2 0",
      "tvr4_rollback_script 0",
      "tvr4_rollback_script 19",
      "CA",
      "qn_Object_GetVersion 0 1 1",
      "1",
      "qn_PU_IncrementVersion 0",
      "2",
      "qn_PU_IncrementVersion 19",
      "qn_Object_GetVersion 0 3 1",
      "qn_PU_IncrementVersion 0",
      "qn_PU_IncrementVersion 19",
      "qn_PU_IncrementVersion 19",
      "qn_PU_IncrementVersion 0",
      "qn_PU_IncrementVersion 0",
      "6",
      "tvr_subject_area_is_duplicate 0 1",
      "tvr_subject_area_is_duplicate 0 0",
      "tvr_subject_area_enroll 0",
      "tvr_subject_area_enroll 0",
      "1",
      "tvr_subject_area_enroll 19",
      "tvr_subject_area_enroll 19",
      "tvr_subject_area_remove 0",
      "0",
      "tvr_subject_area_enroll 0",
      "tvr_subject_area_delete 0",
      "000",
      "tvr_subject_area_delete 19",
  };
  ASSERT_EQ(lite.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lite[i], expected[i]) << "case " << i;
}

// The catalogue queries that the repository map names, on both backends:
// which rows each lists (libraries, units and their versions; subject areas
// only for the containers' one) and, for the version queries, each row's
// archive flag and description.
TEST_F(SaveConformanceTest, TheRepositoryMapQueriesAnswerAlikeOnBothBackends) {
  // All five are compared by the same five columns, although they list different rows and leave
  // some columns null.
  const char* kQueries[] = {"Repository Map To Persistence Units", "Repository Map To Containers",
                            "Repository Map For Punit Diff", "Repository Map To Punit Versions",
                            "Repository Map To PUnits and Versions"};
  std::map<Backend, std::vector<std::string>> transcripts;
  for (Backend backend : {Backend::kSQLite, Backend::kPostgreSQL}) {
    SCOPED_TRACE(pm::dbtest::NameOf(backend));
    ShippedRepository r;
    std::string why;
    if (!r.Make(backend, &why)) {
      if (backend == Backend::kPostgreSQL && why.find("script") == std::string::npos &&
          why.find("catalogue") == std::string::npos)
        GTEST_SKIP() << why;
      FAIL() << why;
    }
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonUnits"), 0);
    // The repository's row, a library, a model with an earlier version, a
    // marked version and a subject area, a user; the library archived, the
    // model and the marked version described.
    for (const char* row :
         {"(1, 1, 'Rep', 0, 0, 1)", "(2, 2, 'Lib', 1, 0, 2)", "(5, 6, 'Model', 2, 2, 5)",
          "(6, 6, 'Model v1', 5, 5, 5)", "(7, 6, 'Marked', 5, 5, 5)", "(8, 7, 'Area', 5, 5, NULL)",
          "(9, 3, 'ann', 1, 0, NULL)"})
      ASSERT_TRUE(r.Run(std::string("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, "
                                    "ContainerId, ContextId, MasterId) VALUES ") +
                        row));
    // Gives archive flags to objects 2 and 7 only. In the version queries the version 6, which has
    // no row here, reads as archived with 1, while 7 keeps the 0 of its row.
    ASSERT_TRUE(
        r.Run("INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES "
              "(2, 'Lib', 1), (7, 'Marked', 0)"));
    ASSERT_TRUE(r.Run("INSERT INTO qnObjectProperty VALUES (5, 2, 0, 0, NULL, 'The model', NULL)"));
    ASSERT_TRUE(r.Run("INSERT INTO qnObjectProperty VALUES (7, 2, 1, 1, NULL, 'First cut', NULL)"));
    // A second piece of the same description. The expected row of object 7 holds only "First cut",
    // so the map queries show the first piece and do not join them.
    ASSERT_TRUE(r.Run("INSERT INTO qnObjectProperty VALUES (7, 2, 2, 1, NULL, 'later', NULL)"));
    std::vector<std::string>& lines = transcripts[backend];
    for (const char* name : kQueries) {
      std::string text =
          r.Text(std::string("SELECT Text FROM qnQuery WHERE Name = '") + name + "'");
      ASSERT_NE(text, "<none>") << name;
      HRTM t = 0;
      ASSERT_EQ(CQNObject::ServerExecuteQueryText(text.c_str(), name, &t, 0, nullptr, nullptr,
                                                  nullptr, 0),
                0)
          << name;
      ASSERT_NE(t, 0u) << name;
      std::string out = name;
      for (DWORD i = 0; i < rtm_get_nrows(t); ++i) {
        const HRTMROW row = rtm_nth_row(t, i);
        out += "\n";
        // The columns are looked up by name, so the queries may order them differently, but each
        // of the five must exist in each query.
        for (const char* column :
             {"Object Id", "Container Id", "Master Id", "Is Archive", "Description"}) {
          const int c = rtm_col_index(t, column);
          ASSERT_GE(c, 0) << name << " " << column;
          out += (std::strcmp(column, "Object Id") != 0 ? "|" : "") +
                 (rtm_is_null(c, row) ? std::string("null") : ShippedRepository::Cell(t, c, row));
        }
      }
      rtm_delete(t);
      lines.push_back(out);
    }
  }
  const std::vector<std::string>& lite = transcripts[Backend::kSQLite];
  const std::vector<std::string>& pg = transcripts[Backend::kPostgreSQL];
  // Compares the backends first, so that a difference between them is reported apart from a wrong
  // expectation.
  EXPECT_EQ(lite, pg);
  const std::string versions =
      "\n1|0|1|0|null\n2|1|2|1|null\n5|2|5|0|The model\n6|5|5|1|null\n7|5|5|0|First cut";
  // The trees of the open, save-as and library dialogs leave the versions
  // (6 and 7) out; the version maps list them below their model.
  const std::vector<std::string> expected = {
      "Repository Map To Persistence Units\n1|0|1|0|null\n2|1|2|1|null\n5|2|5|0|null",
      "Repository Map To Containers\n1|0|1|null|null\n2|1|2|null|null\n5|2|5|null|null"
      "\n8|5|null|null|null",
      "Repository Map For Punit Diff" + versions,
      "Repository Map To Punit Versions" + versions,
      "Repository Map To PUnits and Versions" + versions,
  };
  EXPECT_EQ(lite, expected);
}

// Each save of a model asks the repository map for its unit, and a unit's
// open and save read the unit's own objects: the map's queries find the
// libraries and units through the objects' index by class, the unit's
// queries its objects through the index by container. A plan that reads the
// whole object table would make each of them pay for every object of every
// other model in the repository.
TEST_F(SaveConformanceTest, TheMapAndUnitQueriesReadOnlyTheObjectsTheyList) {
  // Only SQLite is used, since the wording of the plans checked below is SQLite's own.
  ShippedRepository r;
  std::string why;
  ASSERT_TRUE(r.Make(Backend::kSQLite, &why)) << why;
  ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonUnits"), 0);
  // Pairs each query with the text its plan must contain. The "o" is the name the queries give to
  // the object table, so renaming it in a query also means changing it here.
  const struct {
    const char* query;
    const char* index;
  } kCases[] = {
      {"Repository Map To Persistence Units", "SEARCH o USING INDEX qnObjectByClass"},
      {"Repository Map To Containers", "SEARCH o USING INDEX qnObjectByClass"},
      {"Repository Map For Punit Diff", "SEARCH o USING INDEX qnObjectByClass"},
      {"Repository Map To Punit Versions", "SEARCH o USING INDEX qnObjectByClass"},
      {"Repository Map To PUnits and Versions", "SEARCH o USING INDEX qnObjectByClass"},
      {"Delta-Archive Punit Get Objects", "SEARCH o USING INDEX qnObjectByContainer"},
      {"Persistence Unit Get Objects Syncer", "SEARCH o USING INDEX qnObjectByContainer"},
      {"Object Get Physical Properties Using Plus", "SEARCH o USING INDEX qnObjectByContainer"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.query);
    std::string text =
        r.Text(std::string("SELECT Text FROM qnQuery WHERE Name = '") + c.query + "'");
    ASSERT_NE(text, "<none>");
    // The text must be valid SQL before it can be planned. The value 5 needs no matching object,
    // because EXPLAIN QUERY PLAN only reports the plan and does not run the query.
    for (std::size_t at = text.find("%ObjectId"); at != std::string::npos;
         at = text.find("%ObjectId"))
      text.replace(at, std::strlen("%ObjectId"), "5");
    HRTM t = 0;
    ASSERT_EQ(CQNObject::ServerExecuteQueryText(("EXPLAIN QUERY PLAN " + text).c_str(), "plan", &t,
                                                0, nullptr, nullptr, nullptr, 0),
              0);
    ASSERT_NE(t, 0u);
    const int detail = rtm_col_index(t, "detail");
    ASSERT_GE(detail, 0);
    std::string plan;
    // Each step ends with a line break, which the search for a full scan below relies on.
    for (DWORD i = 0; i < rtm_get_nrows(t); ++i)
      plan += ShippedRepository::Cell(t, detail, rtm_nth_row(t, i)) + "\n";
    rtm_delete(t);
    EXPECT_NE(plan.find(c.index), std::string::npos) << plan;
    // With the line break the text matches only a plain scan of the whole table. A step such as
    // "SCAN o USING INDEX" does not match, nor does a scan of a table whose name merely begins
    // with o.
    EXPECT_EQ(plan.find("SCAN o\n"), std::string::npos) << plan;
  }
}

}  // namespace
}  // namespace repocore_test
