// A model's reads held in memory answer what the single-row readers
// answer, on both backends: several rows of one property, null texts and
// integers, zero references, the process model's two-row values, texts
// stored in pieces, origins of masters, of ended and of copied objects and
// in bad stored forms, and objects or properties the model's reads do not
// hold.
#include <string>
#include <tuple>
#include <vector>

#include "repository/reposync/sync_reads.h"
#include "repository/reposync/sync_records.h"
#include "repository/reposync/tests/sync_backend_fixture.h"

namespace sync_test {
namespace {

using namespace pm::reposync;

constexpr const char* kOrigin = "1112131415161718191A1B1C1D1E1F202122232400";

class SyncReadsBackendTest : public SyncBackendTest {
 protected:
  // An object of the container; the origin and master cells as SQL.
  bool Object(long id, long container, const std::string& origin, const std::string& master,
              const std::string& endVersion = "NULL") {
    return Run(
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
        "OriginId, Version, EndVersion, MasterId) VALUES (" +
        std::to_string(id) + ", 310, 'O', " + std::to_string(container) + ", " +
        std::to_string(container) + ", " + origin + ", 1, " + endVersion + ", " + master + ")");
  }
  // One property row: sequence, piece, reference, text, integer as SQL.
  bool Row(long object, long property, int sequence, int piece, const char* reference,
           const char* text, const char* integer) {
    return Run("INSERT INTO qnObjectProperty VALUES (" + std::to_string(object) + ", " +
               std::to_string(property) + ", " + std::to_string(sequence) + ", " +
               std::to_string(piece) + ", " + reference + ", " + text + ", " + integer + ")");
  }
};

const std::string kQuoted = std::string("'") + kOrigin + "'";

TEST_P(SyncReadsBackendTest, HeldReadsAnswerAsTheSingleReaders) {
  // Objects of the process model P (43) and one elsewhere (of the library).
  ASSERT_TRUE(Object(500, kProcess, kQuoted, "500"));
  ASSERT_TRUE(Object(501, kProcess, kQuoted, "999"));       // a copy: no master
  ASSERT_TRUE(Object(502, kProcess, kQuoted, "502", "3"));  // ended
  ASSERT_TRUE(Object(503, kProcess, kQuoted, "503", "0"));  // current (end 0)
  ASSERT_TRUE(Object(504, kProcess, "NULL", "504"));
  ASSERT_TRUE(Object(505, kProcess, "'not an id'", "505"));
  ASSERT_TRUE(Object(506, kProcess, kQuoted, "506"));  // no property rows
  ASSERT_TRUE(Object(600, kLibrary, kQuoted, "600"));
  // Rows in index order. 500: the two-row name; a definition whose last
  // row is null; integers null, zero, then nonzero; references null, zero,
  // then two.
  for (const auto& r : std::vector<std::vector<const char*>>{
           {"500", "147", "0", "1", "NULL", "NULL", "256"},
           {"500", "147", "1", "1", "NULL", "'Order'", "NULL"},
           {"500", "838", "0", "1", "NULL", "'first'", "0"},
           {"500", "838", "1", "1", "NULL", "NULL", "NULL"},
           {"500", "798", "0", "1", "NULL", "NULL", "NULL"},
           {"500", "798", "1", "1", "NULL", "NULL", "0"},
           {"500", "798", "1", "2", "NULL", "NULL", "5"},
           {"500", "798", "2", "1", "NULL", "NULL", "7"},
           {"500", "1303", "0", "1", "NULL", "NULL", "NULL"},
           {"500", "1303", "1", "1", "0", "NULL", "NULL"},
           {"500", "1303", "2", "1", "77", "NULL", "NULL"},
           {"500", "1303", "3", "1", "78", "NULL", "NULL"},
           {"500", "999", "0", "1", "5", "'not read'", "5"},
           // 501: several name rows, the last one wins; a text empty.
           {"501", "147", "1", "1", "NULL", "'A'", "NULL"},
           {"501", "147", "1", "2", "NULL", "'B'", "NULL"},
           {"501", "147", "2", "1", "NULL", "'C'", "NULL"},
           {"501", "838", "1", "1", "NULL", "''", "NULL"},
           {"502", "859", "1", "1", "NULL", "NULL", "-3"},
           {"503", "861", "1", "1", "503", "NULL", "NULL"},
           // The model itself and objects elsewhere.
           {"43", "147", "1", "1", "NULL", "'P name'", "NULL"},
           {"600", "1312", "1", "1", "NULL", "'link text'", "NULL"},
           {"700", "147", "1", "1", "NULL", "'no object'", "NULL"}})
    ASSERT_TRUE(
        Row(std::atol(r[0]), std::atol(r[1]), std::atoi(r[2]), std::atoi(r[3]), r[4], r[5], r[6]));

  Connected([&] {
    const ModelReads reads(kProcess, {147, 838, 859, 798, 1303, 861, 1312});
    // Every pair against the single readers, in both text forms.
    for (long object : {43L, 500L, 501L, 502L, 503L, 504L, 505L, 506L, 600L, 700L, 800L})
      for (long property : {147L, 838L, 859L, 798L, 1303L, 861L, 1312L, 999L}) {
        SCOPED_TRACE(std::to_string(object) + "/" + std::to_string(property));
        for (SyncSide side : {SyncSide::kProcess, SyncSide::kData}) {
          EXPECT_EQ(reads.Text(side, object, property), ReadText(side, object, property));
          EXPECT_EQ(reads.Integer(side, object, property), ReadInteger(side, object, property));
        }
        EXPECT_EQ(reads.Reference(object, property), ReadReference(object, property));
      }
    for (long object : {0L, 43L, 500L, 501L, 502L, 503L, 504L, 505L, 506L, 600L, 800L}) {
      SCOPED_TRACE(object);
      SyncerRecord held(SyncSide::kProcess), single(SyncSide::kProcess);
      held.objectId = single.objectId = object;
      EXPECT_EQ(reads.Origin(held), LoadOrigin(single));
      EXPECT_EQ(held.originText, single.originText);
    }

    // What they answer, so that a fault shared with the single readers shows.
    EXPECT_EQ(reads.Text(SyncSide::kProcess, 500, 147), "Order");
    EXPECT_EQ(reads.Text(SyncSide::kProcess, 500, 838), "first");
    EXPECT_EQ(reads.Text(SyncSide::kData, 500, 838), std::nullopt);
    EXPECT_EQ(reads.Text(SyncSide::kProcess, 501, 147), "C");
    EXPECT_EQ(reads.Text(SyncSide::kData, 501, 838), "");
    EXPECT_EQ(reads.Text(SyncSide::kProcess, 43, 147), "P name");
    EXPECT_EQ(reads.Text(SyncSide::kProcess, 600, 1312), "link text");
    EXPECT_EQ(reads.Text(SyncSide::kProcess, 700, 147), "no object");
    EXPECT_EQ(reads.Text(SyncSide::kProcess, 506, 147), std::nullopt);
    EXPECT_EQ(reads.Integer(SyncSide::kProcess, 500, 798), 5);
    EXPECT_EQ(reads.Integer(SyncSide::kData, 502, 859), -3);
    EXPECT_EQ(reads.Reference(500, 1303), 77);
    EXPECT_EQ(reads.Reference(503, 861), 503);
    EXPECT_EQ(reads.Integer(SyncSide::kProcess, 500, 999), 5) << "a property not held is read";
    // Held: the model's objects (with or without rows) and the model, for
    // the properties asked for; not the others.
    for (const auto& [object, property, held] :
         std::vector<std::tuple<long, long, bool>>{{500, 147, true},
                                                   {506, 147, true},
                                                   {43, 838, true},
                                                   {502, 1312, true},
                                                   {500, 999, false},
                                                   {600, 1312, false},
                                                   {700, 147, false},
                                                   {500, 799, false}})
      EXPECT_EQ(reads.Holds(object, property), held) << object << "/" << property;
    SyncerRecord r(SyncSide::kProcess);
    r.objectId = 500;
    ASSERT_TRUE(reads.Origin(r));
    EXPECT_EQ(r.originText, std::string(kOrigin).substr(0, 40));
    for (long object : {501L, 502L, 504L, 505L}) {
      SyncerRecord none(SyncSide::kProcess);
      none.objectId = object;
      EXPECT_FALSE(reads.Origin(none)) << object;
      EXPECT_EQ(none.originText, "") << object;
    }
  });
}

// Rows stored out of their index order: "last" and "first" are by
// sequence and piece, not by the order the rows were stored in.
TEST_P(SyncReadsBackendTest, LastAndFirstFollowTheSequenceNotTheStoringOrder) {
  ASSERT_TRUE(Object(510, kProcess, kQuoted, "510"));
  ASSERT_TRUE(Row(510, 147, 2, 1, "NULL", "'late'", "NULL"));
  ASSERT_TRUE(Row(510, 147, 1, 1, "NULL", "'early'", "NULL"));
  ASSERT_TRUE(Row(510, 798, 2, 1, "NULL", "NULL", "9"));
  ASSERT_TRUE(Row(510, 798, 1, 1, "NULL", "NULL", "4"));
  ASSERT_TRUE(Row(510, 1303, 1, 2, "66", "NULL", "NULL"));
  ASSERT_TRUE(Row(510, 1303, 1, 1, "55", "NULL", "NULL"));
  Connected([&] {
    const ModelReads reads(kProcess, {147, 798, 1303});
    EXPECT_EQ(reads.Text(SyncSide::kProcess, 510, 147), "late");
    EXPECT_EQ(reads.Text(SyncSide::kData, 510, 147), "late");
    EXPECT_EQ(reads.Integer(SyncSide::kProcess, 510, 798), 4);
    EXPECT_EQ(reads.Reference(510, 1303), 55);
    // SQLite's single queries walk the same index.
    if (GetParam() == Backend::kSQLite) {
      EXPECT_EQ(ReadText(SyncSide::kProcess, 510, 147), "late");
      EXPECT_EQ(ReadInteger(SyncSide::kProcess, 510, 798), 4);
      EXPECT_EQ(ReadReference(510, 1303), 55);
    }
  });
}

// A text the program stored in pieces (same sequence, pieces 0, 1, ...) is
// read whole: the last value's pieces joined in piece order, whatever the
// order they were stored in, by the model's reads and the single readers
// on either side; an earlier value's pieces are not part of it.
TEST_P(SyncReadsBackendTest, ATextInPiecesIsItsLastValuesPiecesJoined) {
  const std::string head = "LongName" + std::string(242, 'x'), tail = "xxxxxxxxEND";
  ASSERT_TRUE(Object(520, kProcess, kQuoted, "520"));
  ASSERT_TRUE(Object(521, kProcess, kQuoted, "521"));
  ASSERT_TRUE(Row(520, 147, 0, 0, "NULL", "NULL", "256"));
  ASSERT_TRUE(Row(520, 147, 1, 1, "NULL", ("'" + tail + "'").c_str(), "NULL"));
  ASSERT_TRUE(Row(520, 147, 1, 0, "NULL", ("'" + head + "'").c_str(), "NULL"));
  // Accented letters on either side of the cut, a blank starting a piece.
  ASSERT_TRUE(Row(520, 838, 0, 0, "NULL", "'D\xE9'", "NULL"));
  ASSERT_TRUE(Row(520, 838, 0, 1, "NULL",
                  "' \xE8"
                  "f'",
                  "NULL"));
  ASSERT_TRUE(Row(521, 147, 1, 0, "NULL", "'old '", "NULL"));
  ASSERT_TRUE(Row(521, 147, 1, 1, "NULL", "'value'", "NULL"));
  ASSERT_TRUE(Row(521, 147, 2, 0, "NULL", "'new '", "NULL"));
  ASSERT_TRUE(Row(521, 147, 2, 1, "NULL", "'value'", "NULL"));
  Connected([&] {
    const ModelReads reads(kProcess, {147, 838});
    for (SyncSide side : {SyncSide::kProcess, SyncSide::kData}) {
      SCOPED_TRACE(side == SyncSide::kProcess ? "process" : "data");
      for (const auto& [object, property, text] :
           std::vector<std::tuple<long, long, std::string>>{{520, 147, head + tail},
                                                            {520, 838,
                                                             "D\xE9 \xE8"
                                                             "f"},
                                                            {521, 147, "new value"}}) {
        EXPECT_EQ(reads.Text(side, object, property), text) << object << "/" << property;
        EXPECT_EQ(ReadText(side, object, property), text) << object << "/" << property;
      }
    }
  });
}

// A model of more objects than one query reads: every object answers its
// own rows.
TEST_P(SyncReadsBackendTest, AModelOfManyObjectsIsReadWhole) {
  constexpr int kObjects = 1200;
  const std::string series =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
      "WHERE i < " +
      std::to_string(kObjects) + ") ";
  ASSERT_TRUE(
      Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
          "OriginId, Version, MasterId) " +
          series + "SELECT 2000 + i, 310, 'O', 43, 43, " + kQuoted + ", 1, 2000 + i FROM n"));
  ASSERT_TRUE(Run("INSERT INTO qnObjectProperty " + series +
                  "SELECT 2000 + i, 147, 1, 1, NULL, 'N' || CAST(i AS VARCHAR(10)), NULL FROM n"));
  ASSERT_TRUE(Run("INSERT INTO qnObjectProperty " + series +
                  "SELECT 2000 + i, 798, 1, 1, NULL, NULL, i FROM n"));
  Connected([&] {
    const ModelReads reads(kProcess, {147, 798});
    for (long i = 1; i <= kObjects; ++i) {
      const long object = 2000 + i;
      ASSERT_TRUE(reads.Holds(object, 147)) << object;
      ASSERT_EQ(reads.Text(SyncSide::kProcess, object, 147), "N" + std::to_string(i));
      ASSERT_EQ(reads.Integer(SyncSide::kProcess, object, 798), i);
      SyncerRecord r(SyncSide::kProcess);
      r.objectId = object;
      ASSERT_TRUE(reads.Origin(r)) << object;
    }
    for (long object : {2001L, 2499L, 2500L, 2501L, 2502L, 3000L, 3001L, 3200L})
      EXPECT_EQ(reads.Text(SyncSide::kData, object, 147), ReadText(SyncSide::kData, object, 147));
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, SyncReadsBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace sync_test
