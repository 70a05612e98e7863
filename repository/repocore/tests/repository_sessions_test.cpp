// The repository's sessions: which calls ending, checking and closing all
// sessions make, and what the server's answers leave in the repository.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "repository/repocore/library.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// One call as the gate saw it. Every parameter leaves its kind in kinds, but only input parameters
// leave a text in inputs, so the two lists can differ in length.
struct GateCall {
  std::string procedure;
  std::vector<std::string> inputs;
  std::vector<int> kinds;
};

// The fixture is itself the host of the server operations: SetUp registers it, and from then on
// the repository's calls land in call(), which records them and answers from the fields below. A
// test sets those fields before it acts and reads calls afterwards.
class SessionTest : public RepoCoreTest, public pm::repocore::BuiltServerOperations {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_ = new TestRepository("Rep");
    CQNObject::SetCurrentRepository(repo_);
    pm::repocore::SetServerOperationHost(this);
  }
  // The server's answers to the gate.
  TVRRC call(const char* procedure, int*,
             std::vector<pm::repocore::ServerCallParam>& params) override {
    GateCall seen{procedure, {}, {}};
    for (auto& p : params) {
      seen.kinds.push_back(p.kind);
      // An output parameter holds nothing to read before the answer, so only its kind is kept.
      if ((p.kind & pm::repocore::kParamOutput) != 0) continue;
      // Kind 2 is text given by address and length. Other inputs are read as four-byte integers
      // and kept in decimal, so session 6 is recorded as "6".
      if (p.kind == 2) {
        seen.inputs.emplace_back(static_cast<const char*>(p.address),
                                 static_cast<std::size_t>(p.length));
      } else {
        std::int32_t v = 0;
        std::memcpy(&v, p.address, 4);
        seen.inputs.push_back(std::to_string(v));
      }
    }
    calls.push_back(seen);
    // Only the status query has outputs to fill. The size check keeps the indexes up to 5 inside
    // the list.
    if (seen.procedure == "qn_Session_GetStatus" && params.size() == 7) {
      std::memcpy(params[1].address, &status, 2);
      // Nine 32-bit fields, zero except the day at index 3. The caller's buffer must hold all 36
      // bytes.
      std::int32_t alive[9] = {};
      alive[3] = aliveDay;
      std::memcpy(params[3].address, alive, sizeof alive);
      std::memcpy(params[5].address, &userOpen, 2);
    }
    // The same answer goes to every procedure, so a test that sets an error code must set it back
    // before it expects success again.
    return answer;
  }
  // The repository stops being the current one and loses its session number before Drop, so no
  // test's leftover session is still set when it ends.
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    repo_->SetSessionId(0);
    repo_->Drop();
    RepoCoreTest::TearDown();
  }

  TestRepository* repo_ = nullptr;
  std::vector<GateCall> calls;
  TVRRC answer = 0;
  std::int16_t status = 1;
  std::int32_t aliveDay = 0;
  std::int16_t userOpen = 0;
};

TEST_F(SessionTest, EndingSessionsCallsTheServerOnlyForOtherSessions) {
  // Session 0 means no session: success, with nothing sent.
  EXPECT_EQ(repo_->EndSession(0), 0);
  EXPECT_TRUE(calls.empty());
  // With 5 as the repository's own session, 6 belongs to someone else and is closed by a direct
  // server call.
  repo_->SetSessionId(5);
  EXPECT_EQ(repo_->EndSession(6), 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].procedure, "qn_Session_Close");
  EXPECT_EQ(calls[0].inputs, std::vector<std::string>{"6"});
  // The server's code comes back to the caller unchanged.
  answer = 69;
  EXPECT_EQ(repo_->EndSession(6), 69);
  answer = 0;

  calls.clear();
  EXPECT_EQ(repo_->EndAllSessions(12), 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].procedure, "qn_Session_CloseAllForApp");
  EXPECT_EQ(calls[0].inputs, (std::vector<std::string>{"12", "Quillon"}));
  // Kind 1 is the number 12, kind 2 the text "Quillon". Both are inputs, so both also appear in
  // inputs.
  EXPECT_EQ(calls[0].kinds, (std::vector<int>{1, 2}));

  // The own session closes the repository instead.
  calls.clear();
  repo_->MarkOpen(0);
  repo_->SetSessionId(0);  // the close's own status check makes no call
  repo_->SetSessionId(5);
  EXPECT_EQ(repo_->EndSession(5), 0);
  // Closing may make other calls first, so the test only rules out a plain session close and pins
  // the last call.
  for (const GateCall& c : calls) EXPECT_NE(c.procedure, "qn_Session_Close");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().procedure, "qn_Repository_Close");
  EXPECT_EQ(calls.back().inputs, std::vector<std::string>{"5"});
  EXPECT_EQ(repo_->GetSessionId(), 0u);
  EXPECT_EQ(CQNObject::GetCurrentRepository(), nullptr) << "the repository closed";
}

TEST_F(SessionTest, IsOpenAsksTheServerAndMirrorsItsAnswer) {
  EXPECT_EQ(repo_->IsOpen(), 0) << "no session";
  EXPECT_TRUE(calls.empty());
  repo_->SetSessionId(8);
  repo_->MarkOpen(0);
  aliveDay = 29;
  userOpen = 1;
  // Drops whatever the preparation sent, so that the count below covers IsOpen alone.
  calls.clear();
  EXPECT_EQ(repo_->IsOpen(), 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].procedure, "qn_Session_GetStatus");
  EXPECT_EQ(calls[0].inputs, std::vector<std::string>{"8"});
  // Seven parameters, of which only the first is an input. The others carry the output bit, which
  // is why inputs holds just "8".
  EXPECT_EQ(calls[0].kinds, (std::vector<int>{1, 0x8001, 0x8004, 0x8004, 0x8001, 0x8001, 0x8001}));
  // 0x18 covers two flags, 0x08 and 0x10. Both are set after an answer with a nonzero alive day
  // and an open user.
  EXPECT_EQ(repo_->GetStateFlags() & 0x18, 0x18);
  // An ended session (alive day 0) and a closed user clear the flags.
  aliveDay = 0;
  userOpen = 0;
  // The result still is 1 with both flags cleared: it follows the status, not the day or the user.
  EXPECT_EQ(repo_->IsOpen(), 1);
  EXPECT_EQ(repo_->GetStateFlags() & 0x18, 0);
  // The server no longer knows the session: an open repository forgets it.
  status = 0;
  EXPECT_EQ(repo_->IsOpen(), 0);
  EXPECT_EQ(repo_->GetSessionId(), 0u);
  // A failed call on a repository that is not open keeps the session.
  repo_->MarkClosed();
  repo_->SetSessionId(8);
  status = 1;
  // The gate still writes status 1 into the output, yet IsOpen answers 0: a failed return code
  // outweighs what the outputs say.
  answer = 69;
  EXPECT_EQ(repo_->IsOpen(), 0);
  EXPECT_EQ(repo_->GetSessionId(), 8u);
}

TEST_F(SessionTest, CloseRefusesWhileALibraryIsOpenAndEndsTheSessionOtherwise) {
  CQNRepository::m_nLibraryClass = 2;
  repo_->SetSessionId(5);
  auto* library = new CQNLibrary("Lib", repo_, 3);
  library->MarkOpen(0);
  ExpectBoxes(1);
  EXPECT_EQ(repo_->Close(0), 35);
  EXPECT_EQ(LastBoxText(), "Attempt to close repository Rep while libraries remain open");
  EXPECT_EQ(repo_->GetSessionId(), 5u) << "the session stays";
  EXPECT_EQ(CQNObject::GetCurrentRepository(), repo_);
  // The open library is found before anything is sent, so a refused close leaves the server's
  // session untouched as well.
  EXPECT_TRUE(calls.empty());
  library->MarkClosed();
  calls.clear();
  EXPECT_EQ(repo_->Close(0), 0);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().procedure, "qn_Repository_Close");
  EXPECT_EQ(calls.back().inputs, std::vector<std::string>{"5"});
  EXPECT_EQ(repo_->GetSessionId(), 0u);
  EXPECT_EQ(CQNObject::GetCurrentRepository(), nullptr);
  // The library was made with repo_ as its context, so it goes before TearDown drops the
  // repository.
  library->DropFromContextChain();
  // The class number is static and would otherwise carry over into later tests.
  CQNRepository::m_nLibraryClass = 0;
}

TEST_F(SessionTest, OpenShortCutsALiveSessionAndRefusesNamesThatCannotStandInSql) {
  // Flag 0x08 and a session the server still knows: open at once.
  repo_->SetSessionId(9);
  repo_->MarkOpen(0);
  status = 1;
  aliveDay = 3;
  // Called for its effect: it takes alive day 3 into the state flags, which the short cut in Open
  // depends on.
  repo_->IsOpen();
  calls.clear();
  EXPECT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  // One status query and no call to open anything: the live session is reused.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].procedure, "qn_Session_GetStatus");
  repo_->MarkClosed();

  // The name's parts go into SQL: a part that is no plain name is refused
  // before anything is sent.
  struct Case {
    const char* name;
    const char* object;
    const char* tablespace;
    const char* grantee;
    bool valid;
  };
  // The first two semicolons split the name into object, tablespace and grantee, and the rest
  // stays in the third part. "Rep;IDX;a;b" thus gives the grantee "a;b", which is refused for its
  // semicolon. A missing tablespace is empty and a missing grantee becomes PUBLIC.
  for (const Case& c : std::vector<Case>{{"Rep;IDX;ROLE", "Rep", "IDX", "ROLE", true},
                                         {"Rep;IDX", "Rep", "IDX", "PUBLIC", true},
                                         {"Rep", "Rep", "", "PUBLIC", true},
                                         {"Re'p", "Re'p", "", "PUBLIC", false},
                                         {"Rep;I--X", "Rep", "I--X", "PUBLIC", false},
                                         {"Rep;IDX;R/*", "Rep", "IDX", "R/*", false},
                                         {"Rep;IDX;a;b", "Rep", "IDX", "a;b", false},
                                         {"Re\np", "Re\np", "", "PUBLIC", false}}) {
    std::string name = c.name;
    for (std::size_t at; (at = name.find("\\n")) != std::string::npos;) name.replace(at, 2, "\n");
    std::string object = c.object;
    for (std::size_t at; (at = object.find("\\n")) != std::string::npos;)
      object.replace(at, 2, "\n");
    auto* r = new CQNRepository(name.c_str(), nullptr);
    EXPECT_EQ(std::string(r->GetName()), object);
    EXPECT_EQ(r->GetIndexTablespace(), c.tablespace);
    EXPECT_EQ(r->GetRoleName(), c.grantee);
    EXPECT_EQ(r->HasValidNameParts(), c.valid) << c.name;
    if (!c.valid) {
      calls.clear();
      ExpectBoxes(1);
      // Refusal answers 8 with one message box, even though user and password are given.
      EXPECT_EQ(r->Open(2, false, "u", "p", nullptr, "s", nullptr), 8);
      EXPECT_TRUE(calls.empty());
    }
    r->Drop();
  }
  // Whatever the loop's repositories did to the current one, repo_ stands there again for
  // TearDown.
  CQNObject::SetCurrentRepository(repo_);
}

TEST_F(SessionTest, AQueryConnectionIsRefusedWithFlag2OrWithoutAConnection) {
  // This refusal is silent. The one below gives the same code 9 but also shows a box.
  repo_->SetNoQueryConnection(true);
  EXPECT_EQ(repo_->ConnectForQuery(), 9);
  EXPECT_EQ(repo_->GetQueryServer(), nullptr) << "none is made";
  repo_->SetNoQueryConnection(false);
  ExpectBoxes(1);
  EXPECT_EQ(repo_->ConnectForQuery(), 9) << "no main connection to copy";
  EXPECT_EQ(LastBoxText(), "Unable to open query connection to repository Rep");
  // Disconnecting with no query connection held counts as success.
  EXPECT_EQ(repo_->DisconnectForQuery(), 0);
}

}  // namespace
}  // namespace repocore_test
