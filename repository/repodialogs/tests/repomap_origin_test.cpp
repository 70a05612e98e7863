// Finding models by origin id in the map of a real repository, where the
// server keeps each object's origin id as the hex text of its bytes.
#include <cctype>
#include <cstring>
#include <string>

#include "repository/repocore/long_id.h"
#include "repository/repodialogs/repo_paths.h"
#include "repository/repodialogs/repository_map.h"
#include "repository/repodialogs/tests/libraries_fixture.h"
#include "repository/repomodels/qn_path.h"

namespace libraries_test {
namespace {

// Stores origin ids with plain SQL, loads the repository into a map and looks the objects up again
// by the raw bytes of their ids. The helpers form a chain: Origin builds an id, Stored gives its
// database text and SetOrigin writes that text to an object. All ids must be written before
// Attach, which reads the rows. The last part takes the same ids through a repository path and
// ParseServerPath, which has to arrive at the same objects.
class RepositoryMapOriginTest : public LibrariesTest {
 protected:
  // A 20-byte origin id (GUID then number) and the text the server stores.
  static QNOLongId Origin(BYTE first, DWORD number) {
    BYTE value[QNOLongId::kValueBytes] = {first, 2,  3,  4,  5,  6,  7,  8,
                                          9,     10, 11, 12, 13, 14, 15, 16};
    // The number fills the last four bytes in the machine's own byte order, behind the sixteen
    // bytes listed above.
    std::memcpy(value + 16, &number, sizeof number);
    return QNOLongId(value);
  }
  static std::string Stored(const QNOLongId& id) {
    std::string text;
    id.ConvertToStorageFormat(0, text);
    return text;
  }
  void SetOrigin(DWORD object, const std::string& text) {
    ASSERT_TRUE(Sql("UPDATE qnObject SET OriginId = '" + text +
                    "' WHERE ObjectId = " + std::to_string(object)));
  }
};

TEST_P(RepositoryMapOriginTest, AStoredModelIsFoundByItsOriginIdInBothMapQueries) {
  const DWORD library = AddObject(1001, libraryClass_, "Lib", kRepositoryId);
  const DWORD model = AddObject(1002, modelClass_, "Model", library);
  AddObject(1003, modelClass_, "No id", library);
  const DWORD other = AddObject(1004, modelClass_, "Other", library);
  // These two differ in the number alone, 7 against 8, so a search that compared just the first
  // sixteen bytes could return the wrong model.
  const QNOLongId modelId = Origin(0x5A, 7), otherId = Origin(0x5A, 8);
  const QNOLongId libraryId = Origin(0xC3, 1);
  SetOrigin(model, Stored(modelId));
  SetOrigin(other, Stored(otherId));
  // Either case of the digits is the same id.
  std::string upper = Stored(libraryId);
  // The cast is needed because toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  SetOrigin(library, upper);
  // A text too short for the id names nothing.
  SetOrigin(1003, Stored(Origin(0x77, 9)).substr(0, 38));

  for (const char* query : {CRepositoryMap::kDefaultQuery, "Repository Map To Diagrams"}) {
    SCOPED_TRACE(query);
    CRepositoryMap map;
    // The query has to be set before Attach, which runs it.
    map.SetQuery(query);
    ASSERT_NE(map.Attach(repo_->GetHandle()), 0);
    struct Case {
      const QNOLongId* id;
      LONG object;
    } cases[] = {{&modelId, 1002}, {&otherId, 1004}, {&libraryId, 1001}};
    for (const Case& c : cases) {
      BYTE value[QNOLongId::kValueBytes];
      c.id->GetValue(value);
      const HRTMROW row = map.FindModelObjectID(value);
      ASSERT_NE(row, 0u) << c.object;
      EXPECT_EQ(map.Id(row), c.object);
      // Cleared first, so that the comparison cannot pass on bytes left from the round before.
      BYTE read[QNOLongId::kValueBytes] = {};
      map.GetOriginId(read, row);
      EXPECT_EQ(std::memcmp(read, value, sizeof read), 0) << c.object;
    }
    BYTE value[QNOLongId::kValueBytes];
    Origin(0x77, 9).GetValue(value);
    EXPECT_EQ(map.FindModelObjectID(value), 0u) << "a cut-short id matches nothing";
    // Shares its first sixteen bytes with two stored ids and differs only in the number, so a near
    // match must not count.
    Origin(0x5A, 9).GetValue(value);
    EXPECT_EQ(map.FindModelObjectID(value), 0u) << "an id the repository does not hold";
    EXPECT_EQ(map.FindModelObjectID(nullptr), 0u);
  }

  // A repository path finds the library and the model by their ids.
  BYTE libraryValue[QNOLongId::kValueBytes], modelValue[QNOLongId::kValueBytes];
  libraryId.GetValue(libraryValue);
  modelId.GetValue(modelValue);
  // The library's id was stored in upper case, and the path must find it all the same.
  const std::string path = QNOPath("srv", "Lib", "Model", QNOPath::GetHexStr(libraryValue),
                                   QNOPath::GetHexStr(modelValue), "", nullptr)
                               .EmitPath(0);
  CString object, server, libraryName, modelName, fifth;
  DWORD foundLibrary = 0, foundModel = 0, submodels = 0;
  DWORD* submodelIds = nullptr;
  EXPECT_EQ(ParseServerPath(path.c_str(), object, server, libraryName, modelName, fifth,
                            foundLibrary, foundModel, &submodelIds, submodels, repo_->GetHandle()),
            1);
  // The array belongs to the caller once the call has returned.
  delete[] submodelIds;
  EXPECT_EQ(foundLibrary, library);
  EXPECT_EQ(foundModel, model);
}

INSTANTIATE_TEST_SUITE_P(Backends, RepositoryMapOriginTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace libraries_test
