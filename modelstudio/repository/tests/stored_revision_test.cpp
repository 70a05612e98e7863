// The stored revision of a model, read through the repository map and the
// bridge from a real SQLite repository.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/repository/xv_update_filters.h"
#include "procdata/core/model.h"
#include "procdata/core/ucid.h"
#include "repository/repobridge/tests/backend_fixture.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/tests/bare_base_app.h"

namespace xvtest {
namespace {

// The application whose current repository the revision is read from.
class RevisionApp : public repodialogs_test::BareBaseApp {
 public:
  RevisionApp() : BareBaseApp("repository_tests") {}
};

class StoredRevisionTest : public bridge_backend_test::BridgeBackendTest {};

PtUCObjectId Origin(BYTE first, DWORD number) {
  BYTE bytes[16] = {first, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return PtUCObjectId(bytes, number);
}

TEST(StoredRevisionKeyTest, KeyIsTheIdBytesThenFF) {
  PtUCObjectId id = Origin(0xA1, 0x01020304);
  sModel model{};
  model.qnid2 = &id;
  unsigned char key[XVStoredModelRevision::kKeySize] = {};
  XVStoredModelRevision::MakeKey(&model, key);
  BYTE bytes[PtUCId::kByteSize];
  id.ToBytes(bytes);
  for (std::size_t i = 0; i < PtUCId::kByteSize; ++i) EXPECT_EQ(key[i], bytes[i]) << i;
  EXPECT_EQ(key[0], 0xA1) << "the GUID first";
  EXPECT_EQ(key[20], 0xFF);
}

TEST_P(StoredRevisionTest, TheKeyIsTheStoredOriginIdAndUnfoundModelsGiveZero) {
  RevisionApp app;
  PtUCObjectId id = Origin(0x5A, 7);
  GVObject* root = Make(bridge_backend_test::kXVModelType);
  GVSPropertyRawAccessorT<PtUCObjectId> origin{id};
  ASSERT_EQ(root->SetProperty(bridge_test::kQuillonId, origin, 2), KWTTrue);
  const DWORD stored = FirstSave(root);
  ASSERT_NE(stored, 0u);
  const std::string version =
      One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(stored));
  ASSERT_NE(version, "none");

  sModel model{};
  model.qnid2 = &id;
  app.UseRepository(repo_->GetHandle());
  // The key is what the server holds as the model's origin id.
  unsigned char key[XVStoredModelRevision::kKeySize];
  XVStoredModelRevision::MakeKey(&model, key);
  std::string hex;
  for (unsigned char c : key) {
    static const char* digits = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  EXPECT_EQ(One("SELECT lower(OriginId) FROM qnObject WHERE ObjectId = " + std::to_string(stored)),
            hex);
  // The bridge reads the stored revision of the unit the map names.
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  EXPECT_EQ(std::to_string(factory->GetPersistenceUnitRevision(
                factory->GetQuillonClassCode("XVModel"), stored)),
            version);
  // The whole chain: the map finds the stored model by the origin id the
  // server keeps as text, and the revision is that unit's version.
  EXPECT_EQ(std::to_string(XVStoredModelRevision(&model).GetRevision()), version);

  PtUCObjectId never = Origin(0x6B, 7);
  sModel unstored{};
  unstored.qnid2 = &never;
  EXPECT_EQ(XVStoredModelRevision(&unstored).GetRevision(), 0u) << "never stored";
  sModel withoutId{};
  EXPECT_EQ(XVStoredModelRevision(&withoutId).GetRevision(), 0u) << "no repository id";
  EXPECT_EQ(XVStoredModelRevision(nullptr).GetRevision(), 0u);
  app.UseRepository(0);
  EXPECT_EQ(XVStoredModelRevision(&model).GetRevision(), 0u) << "no current repository";
  EXPECT_EQ(LastBoxText(), "") << "nothing reported";
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredRevisionTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace xvtest
