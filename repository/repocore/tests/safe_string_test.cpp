// Length-limited strings and names, reference guards, and the current
// repository through its narrow interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "repository/repocore/qn_repository.h"
#include "repository/repocore/reference_counted.h"
#include "repository/repocore/safe_string.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

TEST(SafeString, EveryConstructorAssignmentAndAppendCutsToTheMaximum) {
  CQNSafeString s(5);
  s = "abcdefgh";
  EXPECT_EQ(s, "abcde");
  s += 'x';
  EXPECT_EQ(s, "abcde");
  s += "yz";
  EXPECT_EQ(s, "abcde");
  s += CString("more");
  EXPECT_EQ(s, "abcde");
  s = CString("12");
  // Two characters are held and three fit, so "3456" gives only "345": an append is cut, not
  // refused as a whole.
  s += "3456";
  EXPECT_EQ(s, "12345");

  struct Case {
    const char* what;
    CQNSafeString value;
    // Null means that only the length is checked, for the text too long to write out.
    const char* expected;
  };
  const unsigned char bytes[] = "unsigned text";
  // The first argument is the maximum, and 0 or less means no limit. Wide text is converted to
  // code page 1252 and then cut: six characters of the wide case end with the e acute, byte 0xE9.
  // A character the code page lacks becomes a question mark.
  std::vector<Case> cases = {
      {"text", CQNSafeString(4, "abcdef"), "abcd"},
      {"string", CQNSafeString(4, CString("abcdef")), "abcd"},
      {"repeat", CQNSafeString(3, 'z', 10), "zzz"},
      {"negative repeat", CQNSafeString(3, 'z', -2), ""},
      {"wide", CQNSafeString(6, L"wide \u00e9t\u20ac"), "wide \xe9"},
      {"wide not in 1252", CQNSafeString(0, L"a\u4e00b"), "a?b"},
      {"text and length", CQNSafeString(10, "abcdef", 3), "abc"},
      {"length past the terminator", CQNSafeString(10, "ab", 50), "ab"},
      {"unsigned", CQNSafeString(8, bytes), "unsigned"},
      {"null text", CQNSafeString(8, static_cast<const char*>(nullptr)), ""},
      {"no limit", CQNSafeString(0, std::string(5000, 'k').c_str()), nullptr},
      {"negative limit", CQNSafeString(-1, "abcdefgh"), "abcdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.expected == nullptr) {
      EXPECT_EQ(c.value.size(), 5000u);
    } else {
      EXPECT_EQ(c.value, c.expected);
    }
  }
  // Without a limit, assignment and append both keep everything: 3000 and 3000 make 6000.
  CQNSafeString unlimited(0);
  unlimited = std::string(3000, 'q').c_str();
  unlimited += std::string(3000, 'r').c_str();
  EXPECT_EQ(unlimited.size(), 6000u);
}

TEST(SafeString, CopiesKeepTheMaximum) {
  CQNSafeString a(3, "abc");
  CQNSafeString b(a);
  // The append shows that the maximum came along with the text: without it the copy would read
  // "abcd".
  b += "d";
  EXPECT_EQ(b, "abc");
  CQNSafeString c(10);
  c = a;  // copies the text and the maximum
  // Under its former maximum of 10 the string would now be "abcdef".
  c += "def";
  EXPECT_EQ(c, "abc");
  EXPECT_EQ(c.GetMaxLength(), 3);
}

TEST(SafeString, TrimRemovesWhiteSpaceOnTheSidesAskedFor) {
  struct Case {
    int left, right;
    const char* expected;
  };
  const Case cases[] = {
      {1, 0, "abc \t\n"},
      {0, 1, " \t abc"},
      {1, 1, "abc"},
      {0, 0, " \t abc \t\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.right));
    CQNSafeString s(0, " \t abc \t\n");
    s.Trim(c.left, c.right);
    EXPECT_EQ(s, c.expected);
  }
  CQNSafeString blanks(0, "   ");
  blanks.Trim(1, 1);
  EXPECT_EQ(blanks, "");
  // Bytes above 127 do not count as white space, whatever the locale.
  CQNSafeString high(0, "\xa0x\xa0");
  high.Trim(1, 1);
  EXPECT_EQ(high, "\xa0x\xa0");
}

TEST(SafeString, ANameKeeps128Characters) {
  CQNName name(std::string(200, 'n').c_str());
  EXPECT_EQ(name.size(), 128u);
  EXPECT_EQ(name.GetMaxLength(), 128);
  CQNName other;
  // The name's limit holds for assignment too: 300 characters become 128, and the append then
  // finds no room.
  other = std::string(300, 'm');
  other += "more";
  EXPECT_EQ(other, std::string(128, 'm'));
}

// --- Reference guards ---

class Counted : public QNReferenceCountedI {
 public:
  void AddReference() override {
    ++adds;
    ++count;
  }
  void RemoveReference() override {
    ++removes;
    --count;
    EXPECT_GE(count, 0) << "released more often than referenced";
  }
  // Starts at 1 for the creator's own reference, so a guard that adds one brings it to 2 and back
  // to 1.
  int count = 1;
  int adds = 0;
  int removes = 0;
};

TEST(ReferenceGuard, HoldsOneReferenceForItsScope) {
  Counted target;
  {
    QNReferenceCountedSafety guard(&target, true);
    EXPECT_EQ(target.adds, 1);
    EXPECT_EQ(guard.Target(), &target);
  }
  EXPECT_EQ(target.removes, 1);
  EXPECT_EQ(target.count, 1);
  {
    QNReferenceCountedSafety taken(&target, false);  // takes over the caller's reference
    EXPECT_EQ(target.adds, 1);
  }
  EXPECT_EQ(target.removes, 2);
  // The guard released a reference it never added, which was the creator's. Counted does not
  // delete itself, so it can still be read at 0.
  EXPECT_EQ(target.count, 0);
}

TEST(ReferenceGuard, DetachForgetsWithoutReleasing) {
  Counted target;
  {
    QNReferenceCountedSafety guard(&target, true);
    // The added reference stays counted, and releasing it is now up to whoever detached it.
    guard.Detach();
    EXPECT_EQ(guard.Target(), nullptr);
  }
  EXPECT_EQ(target.adds, 1);
  EXPECT_EQ(target.removes, 0);
  QNReferenceCountedSafety empty;
  EXPECT_EQ(empty.Target(), nullptr);
}

// An object that deletes itself with its last reference, and records
// whether it was touched after that.
class SelfDeleting : public QNReferenceCountedI {
 public:
  // The log belongs to the test and outlives the object, so the last "remove" can still be read
  // after the deletion.
  explicit SelfDeleting(std::vector<std::string>* log) : log_(log) {}
  void AddReference() override {
    log_->push_back("add");
    ++count_;
  }
  void RemoveReference() override {
    log_->push_back("remove");
    // Must stay the last statement, since no member may be touched once the object is gone.
    if (--count_ == 0) delete this;
  }

 private:
  std::vector<std::string>* log_;
  int count_ = 1;
};

TEST(ReferenceGuard, SetTargetOfTheHeldObjectKeepsItsCount) {
  Counted target;
  QNReferenceCountedSafety guard(&target, true);
  // The result tells whether a target was held before the call. The count goes from 2 to 3 and
  // back to 2.
  EXPECT_TRUE(guard.SetTarget(&target, true));
  EXPECT_EQ(target.count, 2);  // one release, one addition
  EXPECT_EQ(target.adds, 2);
  EXPECT_EQ(target.removes, 1);

  Counted other;
  // The old target loses the guard's reference, while the new one is taken over with the reference
  // it already had, so nothing is added.
  EXPECT_TRUE(guard.SetTarget(&other, false));
  EXPECT_EQ(target.count, 1);
  EXPECT_EQ(other.adds, 0);
  EXPECT_TRUE(guard.SetTarget(nullptr, true));
  EXPECT_EQ(other.count, 0);
  EXPECT_FALSE(guard.SetTarget(nullptr, true));  // nothing was held

  // The guard holds the last reference: setting the same object again must
  // not destroy it in between (under ASan a use after free would show).
  std::vector<std::string> log;
  auto* alone = new SelfDeleting(&log);
  {
    QNReferenceCountedSafety last(alone, false);
    EXPECT_TRUE(last.SetTarget(alone, true));
  }
  // The count runs 1, 2, 1, then 0 when the guard ends. With the release first, it would reach 0
  // inside SetTarget and the addition would touch a deleted object.
  EXPECT_EQ(log, (std::vector<std::string>{"add", "remove", "remove"}));
}

// --- The current repository ---

class NarrowRepository : public BareRepository {
 public:
  NarrowRepository() { m_nClientId = 7; }
};

using CurrentRepositoryTest = RepoCoreTest;

TEST_F(CurrentRepositoryTest, AnswersTheCurrentRepositoryThroughItsInterface) {
  EXPECT_EQ(CurrentRepository(), nullptr);
  auto* narrow = new NarrowRepository;
  CQNObject::SetCurrentRepository(narrow);
  ASSERT_EQ(CurrentRepository(), static_cast<QNORepositoryI*>(narrow));
  EXPECT_EQ(CurrentRepository()->ClientId(), 7);
  // Compares addresses: the interface must hand out the repository's own lock manager, not another
  // one.
  EXPECT_EQ(&CurrentRepository()->GetLockManager(), &narrow->GetLockManager());
  EXPECT_EQ(CurrentRepository()->GetLockManager().GetRepository(), narrow);
  EXPECT_EQ(CurrentRepository()->CreateConsistencyChecker(true), nullptr);
  // Cleared before Drop, so that the current repository never points at a dropped object.
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(CurrentRepository(), nullptr);
  narrow->Drop();
}

}  // namespace
}  // namespace repocore_test
