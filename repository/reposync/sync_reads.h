#pragma once
// The loading reads of one model in a few queries: every row of the
// properties the loader asks for, of the objects the model contains (and
// of the model itself), and the objects' origins, read once and answered
// from memory. The answers are those of the single-row readers of
// sync_records.h; an object or a property the reads do not hold goes to
// those readers. The reads are a snapshot: keep them only while nothing is
// written.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/reposync/sync_records.h"

namespace pm::reposync {

// The 20 bytes of the origin id an OriginId cell holds, in either stored
// form (bytes as they are, text as its hexadecimal digits); false for a
// null cell, a short byte block or text that is no id.
bool OriginOfCell(HRTM table, int column, HRTMROW row, BYTE* value);

class ModelReads {
 public:
  // Reads the rows of the properties of the objects whose container is the
  // model, and their origins, on the current repository.
  ModelReads(long modelId, std::initializer_list<long> propertyIds);

  // As ReadText, ReadInteger, ReadReference and LoadOrigin.
  std::optional<std::string> Text(SyncSide side, long objectId, long propertyId) const;
  long Integer(SyncSide side, long objectId, long propertyId) const;
  long Reference(long objectId, long propertyId) const;
  bool Origin(SyncerRecord& record) const;

  // Whether the object's property is answered from memory.
  bool Holds(long objectId, long propertyId) const;

 private:
  // What the single readers answer for one object's property, from its rows
  // in index order (sequence, then piece).
  struct Answer {
    // The pieces of the last value with a text, joined (process side).
    std::optional<std::string> lastText;
    long textSequence = 0;
    // The pieces of the last value, joined; none when none has a text
    // (data side).
    std::optional<std::string> lastRow;
    long rowSequence = 0;
    bool anyRow = false;
    long firstInteger = 0;    // the first nonzero integer
    long firstReference = 0;  // the first nonzero reference
  };
  struct ObjectRow {
    bool current = false;  // a current master row with an id
    std::array<BYTE, 20> id{};
  };
  static std::uint64_t Key(long objectId, long propertyId) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(objectId)) << 32) |
           static_cast<std::uint32_t>(propertyId);
  }
  const Answer* Find(long objectId, long propertyId) const;

  std::unordered_set<long> properties_;
  std::unordered_map<long, ObjectRow> objects_;
  std::unordered_map<std::uint64_t, Answer> answers_;
};

}  // namespace pm::reposync
