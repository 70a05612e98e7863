/*
 * Loads one model's objects, origins and chosen properties into memory and answers reads from
 * there. The constructor first fills the object map, then folds the property rows into one Answer
 * per object and property. Text, Integer and Reference ask Holds first and go to the single-row
 * readers for whatever was not loaded; Origin does the same by looking up the object itself. A
 * failed query leaves the object map empty, so the same fallback covers it.
 */
#include "repository/reposync/sync_reads.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "repository/repocore/long_id.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace pm::reposync {
namespace {

// The table of a query text on the current repository, freed on the way out.
struct QueryTable {
  explicit QueryTable(const std::string& text) {
    // With no current repository the handle stays 0, which the constructor treats like a failed
    // query.
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    if (repository != nullptr)
      handle = QNQueryExecuteText(repository->GetHandle(), nullptr, text.c_str(), nullptr);
  }
  ~QueryTable() {
    if (handle != 0) rtm_delete(handle);
  }
  QueryTable(const QueryTable&) = delete;
  QueryTable& operator=(const QueryTable&) = delete;
  HRTM handle = 0;
};

constexpr std::size_t kIdsPerQuery = 500;

long LongCell(int column, HRTMROW row) {
  return rtm_is_null(column, row) ? 0 : rtm_row_val(column, row).AsLong();
}

}  // namespace

bool OriginOfCell(HRTM table, int column, HRTMROW row, BYTE* value) {
  if (rtm_is_null(column, row)) return false;
  QNOLongId id;
  if (rtm_col_type(table, column) == RTM_COL_BYTES) {
    // The 20 bytes are copied without a further length check, so a shorter block has to be refused
    // here.
    if (rtm_row_val_size(column, row) < 20) return false;
    id.SetValue(rtm_row_val(column, row).AsBytes());
  } else {
    const char* text = rtm_row_val(column, row).AsText();
    id.ConvertFromStorageFormat(0, text != nullptr ? text : "");
    // Only the text form is tested for a null id; the byte form is taken as it is.
    if (id.IsNull()) return false;
  }
  id.GetValue(value);
  return true;
}

ModelReads::ModelReads(long modelId, std::initializer_list<long> propertyIds)
    : properties_(propertyIds) {
  char text[512];
  // The objects of the model and the model itself; an origin counts, as
  // LoadOrigin's query has it, only on the current master row.
  std::snprintf(text, sizeof text,
                "SELECT mo.ObjectId, mo.OriginId, CASE WHEN mo.MasterId = mo.ObjectId AND "
                "(mo.EndVersion IS NULL OR mo.EndVersion = 0) THEN 1 ELSE 0 END FROM qnObject mo "
                "WHERE mo.ContainerId = %d OR mo.ObjectId = %d",
                static_cast<int>(modelId), static_cast<int>(modelId));
  {
    const QueryTable t(text);
    // The object map is still empty here, so Holds is false for every object and each read runs
    // its own query.
    if (t.handle == 0) return;
    const DWORD rows = rtm_get_nrows(t.handle);
    objects_.reserve(rows);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(t.handle, i);
      ObjectRow& o = objects_[LongCell(0, row)];
      BYTE id[20];
      // OriginOfCell is asked only for a current master row. A current row with an unusable origin
      // is also stored as not current, so Origin returns false for it.
      o.current = LongCell(2, row) == 1 && OriginOfCell(t.handle, 1, row, id);
      if (o.current) std::memcpy(o.id.data(), id, 20);
    }
  }

  // The rows by the objects' ids, some hundreds a query: a join with the
  // objects' table would leave the plan to the server's statistics, and
  // stale ones after a large run make it walk one table per row of the
  // other.
  std::vector<long> ids;
  ids.reserve(objects_.size());
  for (const auto& [id, row] : objects_) ids.push_back(id);
  // Sorting gives each query a run of ascending ids; the hash map has no useful order.
  std::sort(ids.begin(), ids.end());
  std::string properties;
  for (long p : propertyIds) properties += (properties.empty() ? "" : ", ") + std::to_string(p);
  for (std::size_t first = 0; first < ids.size(); first += kIdsPerQuery) {
    std::string query =
        "SELECT mop.ObjectId, mop.PropertyId, mop.StringValue, mop.IntValue, "
        "mop.ValueObjectId, mop.SequenceNumber FROM qnObjectProperty mop WHERE mop.PropertyId "
        "IN (" +
        properties + ") AND mop.ObjectId IN (";
    // With 1200 objects the queries take 500, 500 and 200 ids; min keeps the last one inside the
    // list.
    const std::size_t end = std::min(ids.size(), first + kIdsPerQuery);
    for (std::size_t i = first; i < end; ++i)
      query += (i != first ? ", " : "") + std::to_string(ids[i]);
    // The folding below relies on this order: pieces of one value must arrive together and in
    // piece order, and the highest sequence must come last.
    query += ") ORDER BY mop.ObjectId, mop.PropertyId, mop.SequenceNumber, mop.ValueSequenceCount";
    const QueryTable t(query);
    if (t.handle == 0) {
      // Without every row nothing is answered from memory.
      objects_.clear();
      answers_.clear();
      return;
    }
    const DWORD rows = rtm_get_nrows(t.handle);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(t.handle, i);
      Answer& a = answers_[Key(LongCell(0, row), LongCell(1, row))];
      const long sequence = LongCell(5, row);
      const char* cell = rtm_is_null(2, row) ? nullptr : rtm_row_val(2, row).AsText();
      // A text is the pieces of its last value, joined in piece order.
      if (cell != nullptr) {
        // Rows (1, "ab"), (1, "cd"), (2, null) leave lastText at "abcd", because a null never
        // replaces it, while lastRow ends empty because sequence 2 is the last value.
        if (a.lastText && a.textSequence == sequence)
          *a.lastText += cell;
        else
          a.lastText = cell;
        a.textSequence = sequence;
      }
      // A new sequence starts lastRow afresh, even with a null. The anyRow test is needed because
      // rowSequence starts at 0, which is also a valid sequence.
      if (!a.anyRow || a.rowSequence != sequence) {
        a.lastRow = cell != nullptr ? std::optional<std::string>(cell) : std::nullopt;
      } else if (cell != nullptr) {
        a.lastRow = a.lastRow.value_or(std::string()) + cell;
      }
      a.anyRow = true;
      a.rowSequence = sequence;
      // Zero doubles as "not found yet", so null and zero cells are passed over and the first
      // other value stays.
      if (a.firstInteger == 0) a.firstInteger = LongCell(3, row);
      if (a.firstReference == 0) a.firstReference = LongCell(4, row);
    }
  }
}

bool ModelReads::Holds(long objectId, long propertyId) const {
  return properties_.count(propertyId) != 0 && objects_.count(objectId) != 0;
}

const ModelReads::Answer* ModelReads::Find(long objectId, long propertyId) const {
  // For a held pair, finding no rows is a final answer: no text, integer 0, reference 0. The
  // shared empty Answer avoids a query and a null check in the callers.
  static const Answer kNoRows;
  const auto found = answers_.find(Key(objectId, propertyId));
  return found != answers_.end() ? &found->second : &kNoRows;
}

std::optional<std::string> ModelReads::Text(SyncSide side, long objectId, long propertyId) const {
  if (!Holds(objectId, propertyId)) return ReadText(side, objectId, propertyId);
  const Answer* a = Find(objectId, propertyId);
  return side == SyncSide::kProcess ? a->lastText : a->lastRow;
}

long ModelReads::Integer(SyncSide side, long objectId, long propertyId) const {
  if (!Holds(objectId, propertyId)) return ReadInteger(side, objectId, propertyId);
  return Find(objectId, propertyId)->firstInteger;
}

long ModelReads::Reference(long objectId, long propertyId) const {
  if (!Holds(objectId, propertyId)) return ReadReference(objectId, propertyId);
  return Find(objectId, propertyId)->firstReference;
}

bool ModelReads::Origin(SyncerRecord& record) const {
  if (record.objectId == 0) return false;
  const auto found = objects_.find(record.objectId);
  if (found == objects_.end()) return LoadOrigin(record);
  // The object was loaded and has no current origin, so the answer is known without asking the
  // repository again.
  if (!found->second.current) return false;
  record.SetOrigin(found->second.id.data());
  return true;
}

}  // namespace pm::reposync
