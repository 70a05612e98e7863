// The narrow interface without a server: the metadata file qualifier, the
// reading of origin-id texts, permission-set copies sharing their tables,
// the bypass set and the lookups of a repository whose metadata queries give
// nothing, the access mode a unit reports, and the singleton's reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/process.h"
#include "repository/repocore/message.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/tests/unit_client.h"
#include "repository/repomodels/update_records.h"

namespace {

TEST(MetadataFileQualifierTest, PrefixesTheProgramsFolderOrNothing) {
  struct Case {
    const char* program;
    const char* prefix;
  } const cases[] = {
      {"/opt/quillon/bin/modeller", "/opt/quillon/bin/"},
      {"/modeller", ""},  // no separator after the first character
      {"modeller", ""},
      {"", ""},
      {"bin/modeller", "bin/"},
      {"/opt/quillon/", "/opt/quillon/"},
  };
  for (const Case& c : cases) {
    const QNOMetadataFileQualifier qualifier(c.program);
    EXPECT_EQ(qualifier.Prefix(), c.prefix) << c.program;
    EXPECT_EQ(qualifier.Qualify("QNMD1_O.dat"), std::string(c.prefix) + "QNMD1_O.dat");
  }
  EXPECT_EQ(QNOMetadataFileQualifier(nullptr).Qualify("x"), "x");
  // The running program: its folder, with the separator.
  char path[4096] = {};
  ASSERT_GT(GetModuleFileName(nullptr, path, sizeof path), 0u);
  const std::string program = path;
  const QNOMetadataFileQualifier running;
  EXPECT_EQ(running.Prefix(), program.substr(0, program.rfind('/') + 1));
  EXPECT_EQ(running.Qualify("a.dat"), running.Prefix() + "a.dat");
}

TEST(OriginIdTextTest, OnlyFortyHexadecimalDigitsMakeAnId) {
  const std::string good = "00112233445566778899aabbccddeeffA0B1C2D3";
  QNOLongId id;
  ASSERT_TRUE(QNOQuillon::ReadOriginIdText(good, id));
  BYTE value[20];
  id.GetValue(value);
  EXPECT_EQ(value[0], 0x00);
  EXPECT_EQ(value[1], 0x11);
  EXPECT_EQ(value[15], 0xff);
  EXPECT_EQ(value[16], 0xa0);
  EXPECT_EQ(value[19], 0xd3);
  BYTE buffer[21];
  id.GetBuffer(buffer);
  EXPECT_EQ(buffer[20], QNOLongId::kMarker);
  std::string embedded = good;
  embedded[7] = '\0';
  for (const std::string& bad :
       {std::string(), good.substr(0, 39), good + "0", good.substr(0, 38) + "g0",
        good.substr(0, 38) + " 0", std::string("0x") + good.substr(2), embedded}) {
    QNOLongId other;
    EXPECT_FALSE(QNOQuillon::ReadOriginIdText(bad, other)) << bad;
    EXPECT_TRUE(other.IsNull());
  }
}

// A table of numbers.
HRTM Numbers(int columns, const std::vector<std::vector<long>>& rows) {
  const HRTM t = rtm_create("numbers", 0, columns);
  for (int c = 0; c < columns; ++c) rtm_col_add(t, RTM_COL_LONG, ("c" + std::to_string(c)).c_str());
  for (const auto& values : rows) {
    const HRTMROW row = rtm_row_add(t);
    for (std::size_t i = 0; i < values.size(); ++i)
      rtm_row_set(t, row, static_cast<int>(i), RtmValue::Number(values[i]));
  }
  return t;
}

// A set of user 5: object 100 in container 1; class 10 takes permissions;
// action 2 on 100 granted.
QNOPermissionSet* NewSet() {
  return new QNOPermissionSet(5, Numbers(2, {{100, 1}}), Numbers(2, {{2, 10}}),
                              Numbers(4, {{100, 2, 10, 1}, {1, 3, 10, 0}}));
}

using Action = QNOPermissionSetI::Action;

class PermissionSetCopyTest : public repocore_test::RepoCoreTest,
                              public ::testing::WithParamInterface<bool> {};

// Under AddressSanitizer a table freed twice, or read after its free, fails.
TEST_P(PermissionSetCopyTest, CopiesShareTheTablesAndTheLastFreesThem) {
  const bool originalFirst = GetParam();
  QNOPermissionSet* original = NewSet();
  original->AddReference();
  auto* copy = new QNOPermissionSet(*original);
  EXPECT_EQ(copy->User(), 5u);
  EXPECT_EQ(copy->GetReferenceCount(), 2) << "the count is copied as it is";
  QNOPermissionSet* assigned = new QNOPermissionSet(9, 0, 0, 0);
  EXPECT_FALSE(assigned->IsPermissible(static_cast<Action>(2), 100, 10));
  *assigned = *original;
  *assigned = *assigned;
  EXPECT_EQ(assigned->User(), 5u);
  QNOPermissionSet* first = originalFirst ? original : copy;
  QNOPermissionSet* second = originalFirst ? copy : original;
  delete first;
  EXPECT_TRUE(second->IsPermissible(static_cast<Action>(2), 100, 10));
  EXPECT_FALSE(second->IsPermissible(static_cast<Action>(3), 1, 10));
  delete second;
  EXPECT_TRUE(assigned->IsPermissible(static_cast<Action>(2), 100, 10));
  assigned->RemoveReference();
  assigned->RemoveReference();
}

INSTANTIATE_TEST_SUITE_P(Orders, PermissionSetCopyTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "OriginalFirst" : "CopyFirst";
});

// A repository that fills the bypass set with two pairs, counting its
// fillings.
class BypassRepository : public repocore_test::TestRepository {
 public:
  void PopulateBypassSet() override {
    ++fillings;
    QNOMetadataI* metadata = QNOQuillon::Instance()->Metadata(this);
    metadata->AddBypass(60, 7);
    metadata->AddBypass(61, 7);
    metadata->AddBypass(60, 7);
  }
  int fillings = 0;
};

class QuillonTest : public repocore_test::RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // No server: the metadata queries fail quietly.
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    repo = new BypassRepository();
    repo->SetNoQueryConnection(true);
    CQNObject::SetCurrentRepository(repo);
  }
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    repo->Drop();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  BypassRepository* repo = nullptr;
};

TEST_F(QuillonTest, ARepositoryWithoutMetadataRowsAnswersZeroAndFillsTheBypassSetOnce) {
  QNOMetadataI* metadata = Quillon()->Metadata(nullptr);
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(Quillon()->Metadata(repo), metadata) << "the same repository keeps its object";
  EXPECT_EQ(metadata->SuperClassId(60), 0);
  EXPECT_EQ(metadata->ClassIdFromName("Library"), 0);
  EXPECT_FALSE(metadata->IsClientMaintained(60, 1, 0));
  EXPECT_EQ(repo->fillings, 0);
  EXPECT_FALSE(metadata->IsNotBypassed(60, 7));
  EXPECT_FALSE(metadata->IsNotBypassed(61, 7));
  EXPECT_TRUE(metadata->IsNotBypassed(62, 7));
  EXPECT_TRUE(metadata->IsNotBypassed(60, 8)) << "a key without values";
  EXPECT_EQ(repo->fillings, 1);
  // One pair added twice is one entry.
  auto* kept = dynamic_cast<QNOMetadata*>(metadata);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->BypassCount(7), 2u) << "60 was added twice while filling";
  metadata->AddBypass(62, 7);
  metadata->AddBypass(62, 7);
  EXPECT_EQ(kept->BypassCount(7), 3u);
  EXPECT_FALSE(metadata->IsNotBypassed(62, 7));
  EXPECT_EQ(repo->fillings, 1) << "filled once only";

  // The permission check of a physical-property record asks the bypass set.
  auto* object = new unit_client::ClientObject(60, nullptr, "o", nullptr, 3);
  {
    CQNDoSetPhysicalProp bypassed(object, nullptr, 7, 0, 0);
    CQNDoSetPhysicalProp checked(object, nullptr, 8, 0, 0);
    EXPECT_TRUE(bypassed.WillAHackOverrideTheCancel());
    EXPECT_FALSE(checked.WillAHackOverrideTheCancel());
  }
  object->Drop();

  // Another repository gets its own object.
  auto* other = new BypassRepository();
  other->SetNoQueryConnection(true);
  QNOMetadataI* second = Quillon()->Metadata(other);
  EXPECT_NE(second, nullptr);
  EXPECT_FALSE(second->IsNotBypassed(61, 7));
  EXPECT_TRUE(second->IsNotBypassed(62, 7)) << "added to the first repository's set only";
  EXPECT_EQ(other->fillings, 1);
  other->Drop();
}

TEST_F(QuillonTest, TheResetEndsTheSingletonAndItsMetadata) {
  QNOQuillon* first = Quillon();
  EXPECT_EQ(QNOQuillon::Instance(), first);
  EXPECT_EQ(QuillonId(), 0);
  QNOMetadataI* metadata = first->Metadata(nullptr);
  metadata->AddReference();  // a client keeps it past the reset
  metadata->IsNotBypassed(1, 1);
  pm::repocore::ResetRepositoryCore();
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  CQNObject::SetCurrentRepository(repo);
  EXPECT_FALSE(metadata->IsNotBypassed(60, 7)) << "the kept object lives on";
  metadata->RemoveReference();
  QNOMetadataI* fresh = Quillon()->Metadata(nullptr);
  EXPECT_TRUE(fresh->IsNotBypassed(0, 0));
  EXPECT_EQ(repo->fillings, 2) << "a new object fills its set anew";
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(Quillon()->Metadata(nullptr), nullptr) << "no repository, no metadata";
  EXPECT_FALSE(Quillon()->IsConnected());
  CQNObject::SetCurrentRepository(repo);
}

TEST_F(QuillonTest, TheAccessModeKeepsFourBitsAndAnUnknownObjectClearsTheRecord) {
  unsigned long mode = 7;
  EXPECT_FALSE(Quillon()->GetPersistenceUnitAccessMode(nullptr, mode));
  EXPECT_EQ(mode, 0u);
  CQNFactoryContext made(unit_client::kUnitClass, "m", 4);
  auto* owned = new unit_client::ClientUnit(&made, "m", nullptr, 4);
  unit_client::ClientUnit& unit = *owned;
  for (const auto& [stored, reported] : std::vector<std::pair<WORD, unsigned long>>{
           {0x0002, 0x2}, {0x2011, 0x2001}, {0xFFFF, 0x2043}}) {
    static_cast<CQNPersistenceUnit&>(unit).SetAccessMode(stored);
    EXPECT_TRUE(Quillon()->GetPersistenceUnitAccessMode(&unit, mode));
    EXPECT_EQ(mode, reported) << stored;
  }
  EXPECT_EQ(Quillon()->PersistenceUnitPath(nullptr), "");
  // No server: the call fails and the record is cleared.
  QNOQuillonObjectInfo info;
  info.m_nObjectId = 9;
  info.m_strName = "old";
  info.m_bFlag2 = true;
  EXPECT_FALSE(Quillon()->GetObjectInfo(12, info));
  EXPECT_EQ(info.m_nObjectId, 0u);
  EXPECT_EQ(info.m_strName, "");
  EXPECT_FALSE(info.m_bFlag2);
  EXPECT_TRUE(info.m_OriginId.IsNull());
  owned->Drop();
}

// A unit that is the submodel of a subject area (its sub-object id).
class SubmodelUnit : public unit_client::ClientUnit {
 public:
  using ClientUnit::ClientUnit;
  DWORD GetSubObjectId() override { return 55; }
  using ClientUnit::GetSubObjectId;
};

TEST_F(QuillonTest, TheSubmodelOfASubjectAreaCarriesOneSubmodelId) {
  auto* library = new unit_client::ClientObject(40, nullptr, "Lib", nullptr, 7);
  BYTE libraryOrigin[20];
  for (int b = 0; b < 20; ++b) libraryOrigin[b] = static_cast<BYTE>(0xa0 + b);
  library->SetOriginId(libraryOrigin);
  CQNFactoryContext made(unit_client::kUnitClass, "Model", 9);
  auto* unit = new SubmodelUnit(&made, "Model", library, 9);
  unit->SetVersion(4);
  auto* area = new unit_client::ClientObject(70, nullptr, "Area", unit, 56);
  area->SetMasterId(55);
  BYTE areaOrigin[20];
  for (int b = 0; b < 20; ++b) areaOrigin[b] = static_cast<BYTE>(b + 1);
  area->SetOriginId(areaOrigin);
  const CString path = Quillon()->PersistenceUnitPath(unit);
  EXPECT_NE(path.find("/Lib/Model"), std::string::npos) << path;
  EXPECT_NE(path.find("lid=" + QNOPath::GetHexStr(libraryOrigin)), std::string::npos) << path;
  EXPECT_NE(path.find("smid=" + QNOPath::GetHexStr(areaOrigin)), std::string::npos) << path;
  EXPECT_EQ(path.find("smid="), path.rfind("smid=")) << "one submodel";
  EXPECT_EQ(path.find(','), std::string::npos) << path;
  EXPECT_NE(path.find("ver=4"), std::string::npos) << path;
  area->Drop();
  unit->Drop();
  library->Drop();
}

}  // namespace
