// Permission and consistency checks of a script: security cancels by kind,
// the records kept without permission, dependants and duplicate names.
#include <gtest/gtest.h>

#include <optional>

#include "repository/repomodels/tests/handed_host.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace update_test {
namespace {

// An object whose permission and consistency answers the test chooses.
class Guarded : public Obj {
 public:
  using CQNObject::HasPermission;
  using Obj::Obj;
  int HasPermission(unsigned short, CQNUpdate*) override { return permitted; }
  TVRRC CheckDependentObjects() override { return dependants; }
  TVRRC CheckForDuplicateName() override { return duplicate; }
  int permitted = 1;
  int dependants = 0;
  int duplicate = 0;
};

using ChecksTest = UpdateTest;

std::vector<WORD> Statuses(CQNUpdateScript& script) {
  std::vector<WORD> out;
  for (POSITION p = script.GetHeadPosition(); p != nullptr;)
    out.push_back(script.GetNext(p)->GetStatus());
  return out;
}

TEST_F(ChecksTest, PermissionsCancelByKindAndOnlyOnce) {
  Guarded a("a"), b("b"), c("c");
  CQNUpdate* create = Create(&a);
  CQNUpdate* del = Delete(&b);
  CQNUpdate* prop = SetProp(&c);
  // Everything permitted: mask 0, nothing changes.
  const std::vector<WORD> before = Statuses(script);
  EXPECT_EQ(script.EnforcePermissions(), 0);
  EXPECT_EQ(Statuses(script), before);
  struct Case {
    Guarded* refused;
    CQNUpdate* record;
    WORD mask;
  } cases[] = {{&a, create, 0x1}, {&b, del, 0x2}, {&c, prop, 0x4}};
  for (const Case& k : cases) {
    k.refused->permitted = 0;
    EXPECT_EQ(script.EnforcePermissions(), k.mask);
    EXPECT_TRUE(k.record->IsCancelledBySecurity());
    // A second run neither counts nor cancels it again.
    EXPECT_EQ(script.EnforcePermissions(), 0);
  }
}

TEST_F(ChecksTest, ACreateInsideANewContainerIsKeptOnlyByTheContainersLiveCreate) {
  Guarded box("box", 1);
  Guarded item("item", 2, 10, &box);
  item.permitted = 0;
  CQNUpdate* boxCreate = Create(&box);
  CQNUpdate* itemCreate = Create(&item);
  script.LinkParentChild(boxCreate, itemCreate);
  EXPECT_EQ(script.EnforcePermissions(), 0);
  EXPECT_FALSE(itemCreate->IsCancelled());
  // A property change of the container as parent does not keep it.
  CQNUpdateScript other(nullptr);
  CQNUpdate* boxProp = factory.CreateDoSetProperty(&box, &box, "Name", &other);
  CQNUpdate* itemCreate2 = factory.CreateDoCreate(&item, &other);
  other.LinkParentChild(boxProp, itemCreate2);
  EXPECT_EQ(other.EnforcePermissions(), 0x1);
  EXPECT_TRUE(itemCreate2->IsCancelledBySecurity());
  // Nor does the container's create once it is cancelled.
  CQNUpdateScript third(nullptr);
  CQNUpdate* boxCreate3 = factory.CreateDoCreate(&box, &third);
  CQNUpdate* itemCreate3 = factory.CreateDoCreate(&item, &third);
  third.LinkParentChild(boxCreate3, itemCreate3);
  boxCreate3->SetStatusBits(kUpdUserCancel);
  EXPECT_EQ(third.EnforcePermissions(), 0x1);
}

TEST_F(ChecksTest, DependantsAndDuplicateNames) {
  Guarded gone("gone"), made("made"), plain("plain");
  CQNUpdate* del = Delete(&gone);
  CQNUpdate* create = Create(&made);
  Create(&plain);
  EXPECT_EQ(script.CheckDependentObjects(), 0);
  EXPECT_EQ(script.CheckForDuplicateName(), 0);
  gone.dependants = 1;
  made.duplicate = 1;
  EXPECT_EQ(script.CheckDependentObjects(), 1);
  EXPECT_TRUE(del->IsCancelledBySecurity());
  // Already cancelled: still found.
  EXPECT_EQ(script.CheckDependentObjects(), 1);
  EXPECT_EQ(script.CheckForDuplicateName(), 1);
  EXPECT_TRUE(create->IsCancelledBySecurity());
  EXPECT_EQ(script.EnforcePermissions(), 0) << "cancelled records are not checked again";
}

TEST_F(ChecksTest, PhysicalPropertiesKeptByMetadataOrReadOnly) {
  Guarded o("o", 1, 12);
  o.permitted = 0;
  auto* readOnly = factory.CreateDoSetPhysicalProp(&o, &o, 70u, &script);
  auto* clientKept = factory.CreateDoSetPhysicalProp(&o, &o, 71u, &script);
  auto* listed = factory.CreateDoSetPhysicalProp(&o, &o, 72u, &script);
  auto* plain = factory.CreateDoSetPhysicalProp(&o, &o, 73u, &script);
  readOnly->SetReadOnly(true);
  // No metadata: only the read-only record is kept.
  EXPECT_TRUE(readOnly->WillAHackOverrideTheCancel());
  EXPECT_FALSE(clientKept->WillAHackOverrideTheCancel());
  // Class 12: property 71 has a client row flagged 1, 72 one flagged 0 and
  // is listed for the class.
  class Metadata final : public pm::repomodels::PhysPropMetadataHost {
   public:
    std::optional<int> clientPropertyFlag(unsigned short cls, unsigned prop, int) override {
      if (cls != 12 || (prop != 71 && prop != 72)) return std::nullopt;
      return prop == 71 ? 1 : 0;
    }
    bool classListed(unsigned prop, unsigned short cls) override { return prop == 72 && cls == 12; }
  } metadata;
  const repomodels_test::Handed<&pm::repomodels::SetPhysPropMetadataHost> handed(&metadata);
  EXPECT_EQ(script.EnforcePermissions(), 0x4);
  EXPECT_FALSE(readOnly->IsCancelled());
  EXPECT_FALSE(clientKept->IsCancelled());
  EXPECT_FALSE(listed->IsCancelled());
  EXPECT_TRUE(plain->IsCancelledBySecurity());
}

}  // namespace
}  // namespace update_test
