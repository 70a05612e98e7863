// Repository paths: building, emitting and parsing, equality and the
// service test; origin ids in hexadecimal and display form; the server of
// the current connection on a recording DB-Library double and on SQLite.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/registry.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/dbaccess/testing/virtual_dblib.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repomodels/qn_path.h"

namespace repocore_test {
namespace {

std::string Hex(char digit) { return std::string(40, digit); }

const std::string kLid = "0123456789abcdef0123456789abcdef01234567";
const std::string kMid = "fedcba9876543210fedcba9876543210fedcba98";

class PathTest : public RepoCoreTest {};

TEST_F(PathTest, ABuiltPathEmitsItsTextAndParsesBackIntoTheSameParts) {
  CArray<CString> submodels;
  submodels.Add(Hex('a'));
  submodels.Add(Hex('b'));
  QNOPath built("srv", "Lib", "Mod", kLid, kMid, "3", &submodels);
  const std::string text = "Quillon://srv/Lib/Mod?lid=" + kLid + "&mid=" + kMid +
                           "&smid=" + Hex('a') + "," + Hex('b') + "&ver=3";
  EXPECT_EQ(built.EmitPath(0), text);
  EXPECT_EQ(built.ServiceType(), QNOPath::kUnknownService);
  EXPECT_EQ(built.Object(),
            "/srv/Lib/Mod?lid=" + kLid + "&mid=" + kMid + "&smid=" + Hex('a') + "," + Hex('b'));

  QNOPath parsed(text);
  EXPECT_EQ(parsed.Service(), "Quillon");
  EXPECT_EQ(parsed.Server(), "srv");
  EXPECT_EQ(parsed.Library(), "Lib");
  EXPECT_EQ(parsed.Model(), "Mod");
  EXPECT_EQ(parsed.LibraryId(false), kLid);
  EXPECT_EQ(parsed.ModelId(false), kMid);
  ASSERT_EQ(parsed.SubmodelCount(), 2);
  EXPECT_EQ(parsed.SubmodelId(0, false), Hex('a'));
  EXPECT_EQ(parsed.SubmodelId(1, false), Hex('b'));
  EXPECT_EQ(parsed.Version(), "3");
  EXPECT_EQ(parsed.ServiceType(), QNOPath::kUnknownService);
  EXPECT_EQ(parsed.EmitPath(0), text);
}

TEST_F(PathTest, EmitFlagsLeaveOutTheirParts) {
  CArray<CString> submodels;
  submodels.Add("s1");
  QNOPath path("srv", "Lib", "Mod", "L", "M", "3", &submodels);
  struct Case {
    unsigned long flags;
    const char* expected;
  };
  const Case cases[] = {
      {0x0, "Quillon://srv/Lib/Mod?lid=L&mid=M&smid=s1&ver=3"},
      {0x1, "//srv/Lib/Mod?lid=L&mid=M&smid=s1&ver=3"},
      {0x2, "Quillon://srv/Lib/Mod?ver=3"},
      {0x4, "Quillon://.../Lib/Mod?lid=L&mid=M&smid=s1&ver=3"},
      {0x8, "Quillon://srv/Lib/Mod?lid=L&mid=M&smid=s1"},
      {0xF, "//.../Lib/Mod"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(path.EmitPath(c.flags), c.expected);
  }
}

TEST_F(PathTest, TheQueryHoldsWhatThePathHas) {
  struct Case {
    const char* lid;
    const char* mid;
    const char* version;
    const char* expected;
  };
  const Case cases[] = {
      {"L", "M", "", "Quillon://s/A/B?lid=L&mid=M"},
      {"", "M", "", "Quillon://s/A/B?lid=&mid=M"},
      {"L", "", "", "Quillon://s/A/B?lid=L"},
      {"", "", "", "Quillon://s/A/B"},
      // A version without ids opens the query itself, so that it reads back.
      {"", "", "7", "Quillon://s/A/B?ver=7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    QNOPath path("s", "A", "B", c.lid, c.mid, c.version, nullptr);
    EXPECT_EQ(path.EmitPath(0), c.expected);
    QNOPath back(path.EmitPath(0));
    EXPECT_EQ(back.Version(), c.version);
    EXPECT_EQ(back.LibraryId(false), c.lid);
    EXPECT_EQ(back.ModelId(false), c.mid);
  }
}

TEST_F(PathTest, SubmodelIdsOutsideTheListAreEmpty) {
  CArray<CString> submodels;
  submodels.Add(Hex('c'));
  QNOPath path("s", "A", "B", kLid, kMid, "", &submodels);
  EXPECT_EQ(path.SubmodelId(-1, false), "");
  EXPECT_EQ(path.SubmodelId(path.SubmodelCount(), false), "");
  EXPECT_EQ(path.SubmodelId(path.SubmodelCount(), true), "");
  EXPECT_EQ(path.SubmodelId(0, false), Hex('c'));
}

TEST_F(PathTest, PathsThatDifferOnlyInTheirServerAreEqual) {
  const std::string tail = "/Lib/Mod?lid=" + kLid + "&mid=" + kMid;
  QNOPath a("Quillon://one" + tail);
  QNOPath b("quillon://two" + tail);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  QNOPath otherModel("Quillon://one/Lib/Other?lid=" + kLid);
  EXPECT_FALSE(a == otherModel);
  QNOPath otherService("http://one" + tail);
  EXPECT_FALSE(a == otherService);
  QNOPath otherPort("Quillon://one:99" + tail);
  EXPECT_FALSE(a == otherPort);
  QNOPath caseOfObject("Quillon://one" + std::string("/LIB/MOD?LID=") + kLid + "&MID=" + kMid);
  EXPECT_TRUE(a == caseOfObject);
}

TEST_F(PathTest, TheStaticServiceTestWantsTheExactNameSlashesAndMore) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"Quillon://x", true}, {"quillon://x", true}, {"QUILLON://x", false},  {"Quillon:/x", false},
      {"Quillon://", false}, {"Quillon", false},    {"xQuillon://x", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QNOPath::IsQuillonService(c.text), c.expected);
  }
  EXPECT_FALSE(QNOPath::IsQuillonService(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(QNOPath("QUILLON://x/a/b").IsQuillonService());  // the member ignores case
  EXPECT_FALSE(QNOPath("http://x/a/b").IsQuillonService());
}

TEST_F(PathTest, AParseOverAPathKeepsWhatTheTextLacksAndAppendsSubmodels) {
  QNOPath path("Quillon://s/Lib/Mod?lid=L&mid=M&smid=a&ver=2");
  path = CString("Quillon://t/Lib2/Mod2?lid=L2&mid=M2&smid=b,c");
  EXPECT_EQ(path.Server(), "t");
  EXPECT_EQ(path.Library(), "Lib2");
  EXPECT_EQ(path.LibraryId(false), "L2");
  EXPECT_EQ(path.Version(), "2");  // the text has none
  ASSERT_EQ(path.SubmodelCount(), 3);
  EXPECT_EQ(path.SubmodelId(0, false), "a");
  EXPECT_EQ(path.SubmodelId(2, false), "c");
  // A copy assignment replaces the list.
  QNOPath copy("Quillon://s/L/M?lid=&mid=&smid=x");
  copy = path;
  EXPECT_EQ(copy.SubmodelCount(), 3);
}

TEST_F(PathTest, ParsingFollowsTheUrlParts) {
  QNOPath path("Quillon://user:secret@host:8080/Lib/Mod?lid=L");
  EXPECT_EQ(path.Server(), "host");
  EXPECT_EQ(path.Port(), 8080);
  EXPECT_EQ(path.Object(), "/Lib/Mod?lid=L");
  EXPECT_EQ(path.EmitPath(0).find("secret"), std::string::npos);
  // Without a second "/" the model is the object text with its "/".
  QNOPath flat("Quillon://host/Mod?mid=M");
  EXPECT_EQ(flat.Library(), "");
  EXPECT_EQ(flat.Model(), "/Mod");
  EXPECT_EQ(flat.ModelId(false), "M");
  // Keys are read whole: "mid=" is not taken out of "smid=".
  QNOPath order("Quillon://h/L/M?lid=a&smid=s1&mid=m");
  EXPECT_EQ(order.ModelId(false), "m");
  ASSERT_EQ(order.SubmodelCount(), 1);
  // Nothing is decoded.
  QNOPath escaped("Quillon://h/L%20x/M+y");
  EXPECT_EQ(escaped.Library(), "L%20x");
  EXPECT_EQ(escaped.Model(), "M+y");
  QNOPath web("http://h/a/b");
  EXPECT_EQ(web.ServiceType(), 3u);
  EXPECT_EQ(web.Service(), "http");
}

TEST_F(PathTest, SetNullEmptiesEverythingAndZeroesTheServiceType) {
  QNOPath path("Quillon://s/Lib/Mod?lid=L&mid=M&smid=a&ver=2");
  path.SetNull();
  EXPECT_EQ(path.ServiceType(), 0u);
  EXPECT_EQ(path.EmitPath(0), ":////");
  EXPECT_EQ(path.SubmodelCount(), 0);
  EXPECT_EQ(path.Port(), 0);
  EXPECT_EQ(QNOPath().ServiceType(), QNOPath::kUnknownService);
}

// --- Origin ids ---

TEST_F(PathTest, HexTextsOfOriginIds) {
  BYTE zero[20] = {};
  EXPECT_EQ(QNOPath::GetHexStr(nullptr), Hex('0'));
  EXPECT_EQ(QNOPath::GetHexStr(zero), Hex('0'));
  BYTE last[20] = {};
  last[19] = 0xAB;
  EXPECT_EQ(QNOPath::GetHexStr(last), std::string(38, '0') + "ab");
  BYTE all[20];
  for (int i = 0; i < 20; ++i) all[i] = static_cast<BYTE>(i * 13);
  EXPECT_EQ(QNOPath::GetHexStr(all), "000d1a2734414e5b6875828f9ca9b6c3d0ddeaf7");
}

TEST_F(PathTest, ObjectsKeepTheirOriginIdInTwentyBytes) {
  auto* o = new TestObject(5, "o");
  TestObject& object = *o;
  EXPECT_TRUE(object.IsOriginIdNull());
  BYTE id[20];
  for (int i = 0; i < 20; ++i) id[i] = static_cast<BYTE>(0xA0 + i);
  EXPECT_EQ(object.SetOriginId(id), object.GetOriginIdPtr());
  EXPECT_FALSE(object.IsOriginIdNull());
  EXPECT_EQ(std::memcmp(object.GetOriginIdPtr(), id, 20), 0);
  EXPECT_EQ(QNOPath::GetHexStr(object.GetOriginIdPtr()),
            "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3");
  EXPECT_EQ(object.SetOriginId(nullptr), nullptr);
  EXPECT_TRUE(object.IsOriginIdNull());
  EXPECT_EQ(QNOPath::GetHexStr(object.GetOriginIdPtr()), Hex('0'));
  o->Drop();
}

TEST_F(PathTest, TheDisplayFormOfAnIdIsItsGuidAndNumber) {
  // GUID bytes 00 11 22 ... ff, then the number 0x00000102 (bytes 02 01 00 00).
  const std::string id = "00112233445566778899aabbccddeeff02010000";
  QNOPath path("s", "Lib", "Mod", id, "not an id", "", nullptr);
  EXPECT_EQ(path.LibraryId(true), "00112233-4455-6677-8899-aabbccddeeff:258");
  EXPECT_EQ(path.LibraryId(false), id);
  // Anything but 40 hexadecimal digits is shown as it is.
  EXPECT_EQ(path.ModelId(true), "not an id");
  const std::string cases[] = {"", id.substr(0, 39), id + "0", std::string(39, 'a') + "g"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    QNOPath other("s", "L", "M", text, "", "", nullptr);
    EXPECT_EQ(other.LibraryId(true), text);
  }
  CArray<CString> submodels;
  submodels.Add("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
  QNOPath sub("s", "L", "M", "", "", "", &submodels);
  EXPECT_EQ(sub.SubmodelId(0, true), "ffffffff-ffff-ffff-ffff-ffffffffffff:4294967295");
}

// --- The server of the current connection ---

AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

class CurrentServerTest : public PathTest {
 protected:
  void TearDown() override {
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    pm::dbtest::RemoveVirtualDblib();
    PathTest::TearDown();
  }
  // A connected SQL Server connection of the virtual DB-Library, current.
  void SqlServer() {
    pm::dbtest::InstallVirtualDblib(&lib_);
    proc_ = std::make_unique<CQNServerProc>(TypeOfKind(172));
    ASSERT_EQ(proc_->Init(&Quiet, &Quiet), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, "sa", "secret", "dbhost"), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
  }
  pm::dbtest::VirtualDblib lib_;
  std::unique_ptr<CQNServerProc> proc_;
  pm::platform::AppProfile profile_{"RepoPathTest"};
};

TEST_F(CurrentServerTest, OnSqlServerItIsTheApplicationsSettingAfterTheSecondSemicolon) {
  SqlServer();
  EXPECT_EQ(proc_->GetDbmsType(), 172);
  profile_.WriteProfileString("ujm", "qn1", "a;b;srv");
  EXPECT_EQ(QNOPath::CurrentServer(), "");  // no application object
  pm::repocore::SetApplicationProfile(&profile_);
  EXPECT_EQ(QNOPath::CurrentServer(), "srv");
  QNOPath built("", "Lib", "Mod", kLid, kMid, "", nullptr);
  EXPECT_EQ(built.Server(), "srv");
  EXPECT_EQ(built.Object(), "/srv/Lib/Mod?lid=" + kLid + "&mid=" + kMid);
  const std::pair<const char*, const char*> values[] = {
      {"a;b", "a;b"}, {"plain", "plain"}, {"a;b;c;d", "c;d"}, {";;", ""}, {"", ""}};
  for (const auto& [value, expected] : values) {
    SCOPED_TRACE(value);
    profile_.WriteProfileString("ujm", "qn1", value);
    EXPECT_EQ(QNOPath::CurrentServer(), expected);
  }
}

TEST_F(CurrentServerTest, OnOtherKindsItIsTheConnectionsCurrentDatabase) {
  EXPECT_EQ(QNOPath::CurrentServer(), "");  // no connection
  pm::dbtest::UsePrivateOdbcConfiguration();
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kSQLite, &db, &why)) GTEST_SKIP() << why;
  proc_ = std::make_unique<CQNServerProc>(
      TypeOfKind(pm::dbtest::DbmsKindOf(pm::dbtest::Backend::kSQLite)));
  ASSERT_EQ(proc_->Init(&Quiet, &Quiet), kTvrOk);
  ASSERT_EQ(proc_->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()), kTvrOk);
  ASSERT_EQ(proc_->OpenDatabase("main"), kTvrOk);
  CQNObject::m_CurrentServer = proc_.get();
  profile_.WriteProfileString("ujm", "qn1", "a;b;srv");
  pm::repocore::SetApplicationProfile(&profile_);  // not read on this kind
  ASSERT_NE(proc_->GetDatabase(), nullptr);
  EXPECT_EQ(QNOPath::CurrentServer(), proc_->GetDatabase());
  EXPECT_EQ(QNOPath::CurrentServer(), "main");
  QNOPath built("", "Lib", "Mod", kLid, kMid, "1", nullptr);
  EXPECT_EQ(built.Server(), "main");
}

}  // namespace
}  // namespace repocore_test
