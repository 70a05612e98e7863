/*
 * Checks that a KWTReference object counts its holders and deletes itself when the last one goes.
 * KWTReferenceUser takes a reference when built and gives it back when destroyed or reassigned,
 * and Counted reports the deletion through an int of the test. Counted objects given to holders
 * have to come from new and are not deleted by the test.
 */
#include "framework/coretools/kwt_reference.h"

#include <gtest/gtest.h>

namespace {

// Counts its own deletions, so a test sees exactly when the object ends.
class Counted : public KWTReference {
 public:
  explicit Counted(int* deleted) : deleted_(deleted) {}
  // Copies the pointer, so source and copy report to the same int.
  Counted(const Counted& other) = default;
  ~Counted() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST(KWTReferenceCount, LastHolderDeletes) {
  int deleted = 0;
  auto* object = new Counted(&deleted);
  EXPECT_EQ(object->GetReferenceCount(), 0);
  {
    KWTReferenceUser first(object);
    {
      KWTReferenceUser second(*object);
      EXPECT_EQ(object->GetReferenceCount(), 2);
    }
    EXPECT_EQ(object->GetReferenceCount(), 1);
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1);
}

TEST(KWTReferenceCount, CopyStartsUnreferencedAndAssignmentKeepsCount) {
  int deleted = 0;
  auto* source = new Counted(&deleted);
  KWTReferenceUser a(source), b(source);
  auto* copy = new Counted(*source);
  EXPECT_EQ(copy->GetReferenceCount(), 0);
  KWTReferenceUser c(copy);
  *copy = *source;
  // The count belongs to the object and not to its value: copying the 2 over the 1 would keep copy
  // alive after c, its only holder, is gone.
  EXPECT_EQ(copy->GetReferenceCount(), 1);
  EXPECT_EQ(source->GetReferenceCount(), 2);
}

TEST(KWTReferenceCount, UnreferencedObjectEndsInOneRelease) {
  int deleted = 0;
  auto* object = new Counted(&deleted);
  object->RemoveReference();
  EXPECT_EQ(deleted, 1);
}

TEST(KWTReferenceUserTest, SelfAssignmentKeepsObjectAliveAndCountUnchanged) {
  int deleted = 0;
  auto* object = new Counted(&deleted);
  KWTReferenceUser holder(object);
  // Giving up the old reference before taking the new one would drop the count to 0 and delete the
  // object still being assigned.
  holder = *object;
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(object->GetReferenceCount(), 1);
  const KWTReferenceUser& same = holder;
  holder = same;
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(object->GetReferenceCount(), 1);
  EXPECT_EQ(holder(), object);
}

TEST(KWTReferenceUserTest, NullHolderHoldsNothingAndReassignmentMovesTheReference) {
  int deleted = 0;
  {
    KWTReferenceUser empty;
    EXPECT_EQ(empty(), nullptr);
    KWTReferenceUser copy(empty);
    EXPECT_EQ(copy(), nullptr);
  }
  auto* a = new Counted(&deleted);
  auto* b = new Counted(&deleted);
  KWTReferenceUser keepB(b);
  KWTReferenceUser holder(a);
  holder = keepB;
  EXPECT_EQ(deleted, 1);  // a had no other holder
  EXPECT_EQ(b->GetReferenceCount(), 2);
}

TEST(KWTools, VersionIsOnePointZero) {
  KWTools::Initialize();
  EXPECT_EQ(KWTools::GetVersion(), 1.0);
}

}  // namespace
