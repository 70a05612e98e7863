// Identifiers and repository paths: the identifier rule, and paths read
// against the origin ids of a repository map (found ids, an unknown
// library, a path without submodels, ids not in the map, other services).
#include <gtest/gtest.h>

#include <memory>

#include "repository/repodialogs/repo_paths.h"
#include "repository/repodialogs/tests/repo_paths_support.h"

namespace repopaths_test {
namespace {

// Checks the two text rules, for identifiers and for server paths, and then how the ids in a path
// are turned into object ids. ParseTest does the latter without a repository: SetUp fills a fixed
// map, an index is built from its origin ids, Path writes a path and Parse reads it back against
// the index. The last tests compare maps that keep origin ids as text and as bytes, and call
// ParseServerPath with no repository handle.
TEST(RepoPaths, IsValidIdentifier) {
  struct Case {
    const char* text;
    int valid;
  };
  for (const Case& c :
       {Case{"_a1", 1}, Case{"a$b", 1}, Case{"$a", 0}, Case{"1abc", 0}, Case{"a-b", 0}, Case{"", 0},
        Case{"\xe5\x90\x8d\xe5\x89\x8d", 1}, Case{"a b", 0}, Case{"Z9_", 1}, Case{"_", 1}})
    EXPECT_EQ(IsValidIdentifier(c.text), c.valid) << c.text;
  EXPECT_EQ(IsValidIdentifier(nullptr), 0);
}

// The scheme decides, in either case of its letters; another scheme, a bare path or null gives 0.
TEST(RepoPaths, IsServerPath) {
  EXPECT_EQ(IsServerPath("Quillon://srv/Lib/M"), 1);
  EXPECT_EQ(IsServerPath("quillon://srv/Lib/M"), 1);
  EXPECT_EQ(IsServerPath("http://srv/Lib/M"), 0);
  EXPECT_EQ(IsServerPath("Lib/M"), 0);
  EXPECT_EQ(IsServerPath(nullptr), 0);
}

class ParseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillMap(map_);
    // Built from the map's rows, so the map has to be filled first.
    index_ = pm::repodialogs::IndexOriginIds(map_);
  }
  // The odd starting values show what the parser writes: a count still at 99 was never touched,
  // while an id of 0 was set.
  struct Result {
    int answer = -1;
    CString object, server, library, model, fifth = "kept";
    DWORD libraryId = 99, modelId = 99, count = 99;
    std::unique_ptr<DWORD[]> submodels;
  };
  Result Parse(const std::string& path) {
    Result r;
    DWORD* ids = nullptr;
    r.answer =
        pm::repodialogs::ParseServerPathIn(index_, path.c_str(), r.object, r.server, r.library,
                                           r.model, r.libraryId, r.modelId, &ids, r.count);
    // The parser hands over an array made with new[]; the unique_ptr takes it, so each test frees
    // it whatever its checks do.
    r.submodels.reset(ids);
    return r;
  }
  // An empty `smids` is passed on as a null list, which gives a path without submodels.
  static std::string Path(const CString& lid, const CString& mid, std::vector<CString> smids) {
    CArray<CString> list;
    for (const CString& s : smids) list.Add(s);
    return QNOPath("srv", "Lib", "M", lid, mid, "", smids.empty() ? nullptr : &list).EmitPath(0);
  }
  FixedMap map_;
  pm::repodialogs::OriginIndex index_;
};

TEST_F(ParseTest, APathOfAModelWithTwoSubjectAreasGivesTheirIds) {
  // Rows without an origin id are not in the index; the first of equal ones wins.
  EXPECT_EQ(index_.size(), 4u);
  // Ids come back in the order of the path: 0x33 is row 13 and 0x44 is row 14.
  const Result r =
      Parse(Path(OriginText(0x11), OriginText(0x22), {OriginText(0x33), OriginText(0x44)}));
  EXPECT_EQ(r.answer, 1);
  EXPECT_EQ(r.library, "Lib");
  EXPECT_EQ(r.model, "M");
  EXPECT_EQ(r.server, "srv");
  EXPECT_EQ(r.fifth, "kept");
  EXPECT_EQ(r.libraryId, 7u);
  EXPECT_EQ(r.modelId, 12u);
  ASSERT_EQ(r.count, 2u);
  EXPECT_EQ(r.submodels[0], 13u);
  EXPECT_EQ(r.submodels[1], 14u);
}

TEST_F(ParseTest, AnUnknownLibraryGivesLibraryIdZeroAndAnUnknownSubmodelZero) {
  // No row has 0x55 or 0x66. Only the model has to be found for an answer of 1; the unknown
  // submodel keeps its place in the array as 0, so the count still matches the path.
  const Result r = Parse(Path(OriginText(0x55), OriginText(0x22), {OriginText(0x66)}));
  EXPECT_EQ(r.answer, 1);
  EXPECT_EQ(r.libraryId, 0u);
  EXPECT_EQ(r.modelId, 12u);
  ASSERT_EQ(r.count, 1u);
  EXPECT_EQ(r.submodels[0], 0u);
}

TEST_F(ParseTest, WithoutSubmodelsTheCountIsZeroAndTheArrayEmpty) {
  const Result r = Parse(Path(OriginText(0x11), OriginText(0x22), {}));
  EXPECT_EQ(r.answer, 1);
  EXPECT_EQ(r.count, 0u);
  // Success gives an array even for no submodels, whereas a model that is not found leaves the
  // pointer null.
  EXPECT_NE(r.submodels, nullptr);
}

TEST_F(ParseTest, AModelNotInTheRepositoryAnswersZeroAndWritesNoSubmodels) {
  for (const std::string& path :
       {Path(OriginText(0x11), OriginText(0x77), {OriginText(0x33)}),
        Path(OriginText(0x11), "", {}), std::string("Quillon://srv/Lib/M"), std::string(""),
        // Case matters: ids are compared as written.
        Path(OriginText(0x11), CString(40, 'A'), {})}) {
    const Result r = Parse(path);
    EXPECT_EQ(r.answer, 0) << path;
    EXPECT_EQ(r.modelId, 0u) << path;
    // The model id is set to 0, but count and array are left as the caller had them, so they mean
    // something only after an answer of 1.
    EXPECT_EQ(r.count, 99u) << path;
    EXPECT_EQ(r.submodels, nullptr) << path;
  }
  // The texts are written all the same.
  const Result r = Parse(Path(OriginText(0x11), OriginText(0x77), {}));
  EXPECT_EQ(r.library, "Lib");
  // The library is looked up even though the model fails.
  EXPECT_EQ(r.libraryId, 7u);
}

TEST(RepoPaths, OriginIdsKeptAsTextAreFoundAsTheirBytes) {
  FixedMap bytesMap, textMap;
  FillMap(bytesMap);
  FillMap(textMap, true);
  // The text rows end in an extra "ff" after the forty digits, which must not become part of the
  // key.
  EXPECT_EQ(pm::repodialogs::IndexOriginIds(textMap), pm::repodialogs::IndexOriginIds(bytesMap));
  struct Case {
    BYTE fill;
    LONG id;
  } cases[] = {{0x11, 7}, {0x22, 12}, {0x33, 13}, {0x44, 14}};
  for (const Case& c : cases) {
    BYTE id[20], read[20];
    Origin(id, c.fill);
    // The search takes raw bytes for both kinds of map, and row 0 stands for not found.
    const HRTMROW row = textMap.FindModelObjectID(id);
    ASSERT_NE(row, 0u) << c.id;
    EXPECT_EQ(textMap.Id(row), c.id);
    textMap.GetOriginId(read, row);
    EXPECT_EQ(std::memcmp(read, id, 20), 0) << c.id;
  }
  BYTE unknown[20];
  Origin(unknown, 0x55);
  EXPECT_EQ(textMap.FindModelObjectID(unknown), 0u);
}

TEST(RepoPaths, ARepositoryThatCannotBeMappedGivesZero) {
  CString object, server, library, model, fifth;
  // Started at 5, so the zeros below must have been written by the call.
  DWORD libraryId = 5, modelId = 5, count = 5;
  DWORD* ids = nullptr;
  EXPECT_EQ(ParseServerPath("Quillon://srv/Lib/M?lid=11&mid=22", object, server, library, model,
                            fifth, libraryId, modelId, &ids, count, 0),
            0);
  EXPECT_EQ(libraryId, 0u);
  EXPECT_EQ(modelId, 0u);
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(library, "Lib");
}

}  // namespace
}  // namespace repopaths_test
