// The built-in profiles' population against client doubles: every bulk-copy
// failure ends the copy first and answers 57 with its own text, and on
// Oracle the open transaction is committed before any bulk copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/virtual_dblib.h"
#include "repository/dbaccess/testing/virtual_oracle.h"
#include "repository/repocore/tests/population_support.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// Holds both client doubles as members and installs one of them per test before connecting. The
// repository, the operation host and the current server are reached through statics, so TearDown
// has to take each of them back before the members go away.
class MetadataDoublesTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_ = MakeRepository("Rep");
    repo_->UseQuery("Server Get Permission Profiles", "SELECT ProfileId, ProfileName FROM p");
    CQNObject::SetCurrentRepository(repo_.get());
    pm::repocore::SetServerOperationHost(&ids_);
  }
  void TearDown() override {
    pm::repocore::SetServerOperationHost(nullptr);
    CQNObject::SetCurrentRepository(nullptr);
    repo_.reset();
    CQNObject::m_CurrentServer = nullptr;
    // The close still goes through the installed double, so the connection ends before the doubles
    // are removed.
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    pm::dbtest::RemoveVirtualDblib();
    pm::dbtest::RemoveVirtualOracle();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  // Call this after the double is installed, because Init and Connect already go through the
  // client library. Kind 172 is used with the DB-Library double, 174 with the Oracle one.
  void Connect(int kind) {
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(kind));
    ASSERT_EQ(proc_->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, "sa", "secret", "dbhost"), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
  }

  RepositoryPtr repo_;
  IdServer ids_;
  pm::dbtest::VirtualDblib lib_;
  pm::dbtest::VirtualOci8 oci_;
  std::unique_ptr<CQNServerProc> proc_;
};

// Three cases make a named library call fail. In the fourth no call fails, but the final count
// comes out one row short, which must count as a failure too.
TEST_F(MetadataDoublesTest, EachBulkCopyFailureEndsTheCopyAndAnswersAFailedMetadataSave) {
  struct Case {
    const char* fails;
    int shortfall;
    const char* text;
  } const cases[] = {
      {"bcp_init", 0, "Error initializing bulk-copy for saving new Quillon Rep"},
      {"bcp_bind", 0, "Error binding column variable for bulk-save of new Quillon Rep"},
      {"bcp_sendrow", 0, "Error sending row during bulk-save of new Quillon Rep"},
      {"", 1, "Incomplete bulk-save of new Quillon Rep."},
  };
  for (const Case& c : cases) {
    // A fresh double per case clears the recorded calls, so the search for bcp_done cannot find an
    // earlier case's entry.
    lib_ = pm::dbtest::VirtualDblib();
    lib_.bcpFails = c.fails;
    lib_.doneShortfall = c.shortfall;
    pm::dbtest::InstallVirtualDblib(&lib_);
    Connect(172);
    ExpectBoxes(1);
    EXPECT_EQ(repo_->ServerPopulateMetadata(true, true), 57) << c.fails;
    EXPECT_EQ(LastBoxText(), c.text);
    EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 57u);
    // The copy was ended before the message (none after an init failure).
    const auto done = std::find(lib_.calls.begin(), lib_.calls.end(), "bcp_done");
    // The two sides must agree: bcp_done is expected after a failed bind, a failed row or a short
    // count, and must be absent when bcp_init itself failed.
    EXPECT_EQ(done != lib_.calls.end(), std::string(c.fails) != "bcp_init") << c.fails;
    EXPECT_EQ(lib_.Starting("bcp_init").size(), 1u)
        << "the first table's failure stops the population";
    // Closed before the next round overwrites lib_, which this connection is still using.
    proc_->Close();
    proc_.reset();
  }
}

TEST_F(MetadataDoublesTest, OracleCommitsTheOpenTransactionBeforeAnyBulkCopy) {
  pm::dbtest::InstallVirtualOci8(&oci_);
  Connect(174);
  ASSERT_EQ(proc_->StartTransaction(), kTvrOk);
  // Drops the calls made while connecting and opening the transaction, so that the commit can be
  // checked as the first thing recorded.
  oci_.calls.clear();
  // The answer is left unchecked, since this test is about the order of the calls.
  repo_->ServerPopulateMetadata(true, true);
  EXPECT_EQ(proc_->isTransaction(), 0);
  const auto commit = std::find_if(oci_.calls.begin(), oci_.calls.end(), [](const std::string& c) {
    return c.find("Commit") != std::string::npos;
  });
  // Has to stop the test on failure, because commit is the end of the range counted below.
  ASSERT_NE(commit, oci_.calls.end());
  // Starts at the number of prepared statements, which stands for "no INSERT found" if the loop
  // ends without a hit.
  std::size_t firstInsert = oci_.prepared.size();
  for (std::size_t i = 0; i < oci_.prepared.size(); ++i) {
    if (oci_.prepared[i].find("INSERT") != std::string::npos) {
      firstInsert = i;
      break;
    }
  }
  // Nothing was prepared before the commit but the profile query.
  const std::size_t preparedBefore = static_cast<std::size_t>(std::count_if(
      oci_.calls.begin(), commit, [](const std::string& c) { return c.find("Prepare") == 0; }));
  // Counts the records starting with "Prepare" ahead of the commit. They may not reach past the
  // first INSERT, and the next check narrows the count to zero.
  EXPECT_LE(preparedBefore, firstInsert);
  EXPECT_EQ(preparedBefore, 0u) << "the commit is the first thing sent";
}

}  // namespace
}  // namespace repocore_test
